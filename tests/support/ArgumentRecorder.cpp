// SPDX-License-Identifier: MIT
// A stand-in editor for the tests: writes the arguments it was started with
// to the file named by KIVO_RECORDED_ARGUMENTS, each followed by a zero
// byte, and ends. The file appears whole (written beside it, then renamed),
// so a test that sees it can read it at once.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    const char *out = std::getenv("KIVO_RECORDED_ARGUMENTS");
    if (!out)
        return 2;
    const std::string partial = std::string(out) + ".part";
    std::FILE *file = std::fopen(partial.c_str(), "wb");
    if (!file)
        return 1;
    for (int i = 1; i < argc; ++i) {
        std::fwrite(argv[i], 1, std::strlen(argv[i]), file);
        std::fputc('\0', file);
    }
    if (std::fclose(file) != 0)
        return 1;
    return std::rename(partial.c_str(), out) == 0 ? 0 : 1;
}
