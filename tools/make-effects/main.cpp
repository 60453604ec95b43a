// SPDX-License-Identifier: MIT
// Writes the program's effect sounds EFFECT1.WAV ... EFFECT9.WAV (16-bit PCM
// mono) into the folder named on the command line.
#include "Effects.h"

#include <cstdio>
#include <filesystem>
#include <sndfile.h>
#include <string>
#include <system_error>

namespace {

// Renders each effect in turn and stores it as a 16-bit mono WAV file. WriteWav reports success
// only if all samples were written and the file also closed without error. main stops at the first
// failure with exit code 1, keeping the effects already finished; a wrong argument count gives 2.
bool WriteWav(const std::filesystem::path &path, const std::vector<float> &samples)
{
    SF_INFO info{};
    info.samplerate = kEffectRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    // Makes libsndfile clip floats beyond full scale instead of letting them wrap round in the
    // 16-bit conversion.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const auto frames = sf_count_t(samples.size());
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-effects OUTPUT-FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (int n = 1; n <= kEffectCount; ++n) {
        const std::filesystem::path target = folder / ("EFFECT" + std::to_string(n) + ".WAV");
        // Writing under a .part name and renaming afterwards means a failed write leaves no broken
        // file under the final name.
        std::filesystem::path partial = target;
        partial += ".part";
        if (!WriteWav(partial, MakeEffect(n))) {
            std::fprintf(stderr, "make-effects: cannot write %s\n", partial.c_str());
            return 1;
        }
        std::filesystem::rename(partial, target, error);
        if (error) {
            std::fprintf(stderr, "make-effects: cannot write %s: %s\n", target.c_str(), error.message().c_str());
            return 1;
        }
    }
    return 0;
}
