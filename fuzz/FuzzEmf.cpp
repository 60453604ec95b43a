// SPDX-License-Identifier: MIT
#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startFuzzApplication(argc, argv);
    return 0;
}

// Each input is played as it is and again as the records after a fixed
// EMF header, so that mutations of records are played even when the
// header they came with is broken.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    playMetafile(input);
    playMetafile(emfHeader() + input);
    return 0;
}
