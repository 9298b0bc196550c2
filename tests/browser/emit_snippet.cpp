// Prints the snippet for the settings given on the command line, one line a
// line, as the output window would hold it. For tests that run it elsewhere.
//   emit_snippet [--url U] [--name N] [--width W] [--height H]
//                [--features TLSRMS] [--center] [--onload]
// --features takes six 0/1 digits: toolbar, location, scrollbars, resizable,
// menubar, status. Exits 2 with the generator's message on bad settings.
#include "snippet_fixture.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

bool parseArguments(int argc, char *argv[], SnippetInput &in)
{
    for (int i = 1; i < argc; ++i) {
        const char *flag = argv[i];
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(flag, "--center")) {
            in.centerWindow = true;
        } else if (!std::strcmp(flag, "--onload")) {
            in.openOnLoad = true;
        } else if (hasValue && !std::strcmp(flag, "--url")) {
            in.url = argv[++i];
        } else if (hasValue && !std::strcmp(flag, "--name")) {
            in.functionName = argv[++i];
        } else if (hasValue && !std::strcmp(flag, "--width")) {
            in.widthText = argv[++i];
        } else if (hasValue && !std::strcmp(flag, "--height")) {
            in.heightText = argv[++i];
        } else if (hasValue && !std::strcmp(flag, "--features") && std::strlen(argv[i + 1]) == 6) {
            const char *digits = argv[++i];
            for (int f = 0; f < 6; ++f)
                in.features[f] = digits[f] == '1';
        } else {
            std::fprintf(stderr, "emit_snippet: bad argument %s\n", flag);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    SnippetInput in;
    if (!parseArguments(argc, argv, in))
        return 2;
    try {
        const SnippetLines lines = runGenerator(in);
        for (const std::string &line : lines)
            std::printf("%s\n", line.c_str());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    return 0;
}
