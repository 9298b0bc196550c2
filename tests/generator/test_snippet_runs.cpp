// Runs generated snippets in Node.js with a stubbed browser and checks what
// the pop-up is asked for.
#include "snippet_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct RunCase {
    const char *label;
    SnippetInput input;
    std::string expectedCalls; // what the harness prints
};

const std::string kClosed = "toolbar=0,scrollbars=0,location=0,status=0,menubar=0,resizable=0";

SnippetInput withUrl(std::string url)
{
    SnippetInput in;
    in.url = std::move(url);
    return in;
}

SnippetInput centred(std::string width, std::string height)
{
    SnippetInput in;
    in.widthText = std::move(width);
    in.heightText = std::move(height);
    in.centerWindow = true;
    return in;
}

SnippetInput everythingOn()
{
    SnippetInput in = centred("640", "480");
    for (bool &feature : in.features)
        feature = true;
    in.openOnLoad = true;
    in.functionName = "öffnen_$1";
    return in;
}

// Builds one line of the harness's output: the call's name, then its three arguments, separated by
// tabs. The "so" is the window name from the generated script.
std::string openCall(const std::string &url, const std::string &features)
{
    return "open\t" + url + "\tso\t" + features + "\n";
}

// Must stay above kCases, which uses it: objects at namespace scope in one source file are
// initialised in the order of their definitions.
const std::string kDefaultUrl = SnippetInput().url;

// The move values follow from half screen sizes of 960 and 540. For "-601" and "-5" the halves are
// -300 and -2, so the window moves to 960 + 300 = 1260 and 540 + 2 = 542. Ampersands are expected
// back as typed, since the "&amp;" in the body tag is decoded before the script runs.
const RunCase kCases[] = {
    {"defaults", SnippetInput(), openCall(kDefaultUrl, kClosed + ",width=600,height=300")},
    {"every box", everythingOn(),
        openCall(kDefaultUrl, "toolbar=1,scrollbars=1,location=1,status=1,menubar=1,resizable=1,width=640,height=480") +
            "move\t640\t300\n"},
    {"apostrophe", withUrl("http://h/it's.html"), openCall("http://h/it%27s.html", kClosed + ",width=600,height=300")},
    {"quote backslash controls", withUrl("http://h/\"a\"\\b\n\tc\x7f"),
        openCall("http://h/%22a%22%5Cb%0A%09c%7F", kClosed + ",width=600,height=300")},
    {"non-ASCII, percent, query", withUrl("http://h/größe 50%25.html?a=1&b=<2>"),
        openCall("http://h/größe 50%25.html?a=1&b=<2>", kClosed + ",width=600,height=300")},
    {"empty address", withUrl(""), openCall("", kClosed + ",width=600,height=300")},
    {"negative halves", centred("-601", "-5"),
        openCall(kDefaultUrl, kClosed + ",width=-601,height=-5") + "move\t1260\t542\n"},
    {"hexadecimal sizes", centred("$258", " -0X12C"),
        openCall(kDefaultUrl, kClosed + ",width=600,height=-300") + "move\t660\t690\n"},
    {"decimal forms as typed", centred("  +0600", "0300"),
        openCall(kDefaultUrl, kClosed + ",width=  +0600,height=0300") + "move\t660\t390\n"},
    {"32-bit limits", centred("-2147483648", "$7FFFFFFF"),
        openCall(kDefaultUrl, kClosed + ",width=-2147483648,height=2147483647") + "move\t1073742784\t-1073741283\n"},
};

// Failure messages show the label instead of a dump of the structure's bytes.
void PrintTo(const RunCase &c, std::ostream *os) { *os << c.label; }

class SnippetRuns : public ::testing::TestWithParam<RunCase> {};

std::string runInNode(const SnippetLines &lines)
{
    // The process id keeps test processes running side by side from overwriting each other's page.
    const auto file =
        std::filesystem::temp_directory_path() / ("velmora-snippet-" + std::to_string(::getpid()) + ".html");
    {
        // The inner block closes the stream, so the page is fully written before Node.js reads it.
        std::ofstream out(file, std::ios::binary);
        for (std::size_t i = 0; i < lines.size(); ++i)
            out << (i ? "\n" : "") << lines[i];
    }
    // Both macros must be string literals, since they are joined to their neighbours at compile
    // time; the single quotes let the shell accept paths with spaces.
    const std::string command = std::string("'" NODE_EXECUTABLE "' '" SNIPPET_HARNESS "' '") + file.string() + "'";
    std::string output;
    if (FILE *pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        const int status = ::pclose(pipe);
        // The marker makes the comparison fail even when the output before it was right. If popen
        // itself fails, the result stays empty, which matches no case because each expects at
        // least an open line.
        if (status != 0)
            output += "[harness failed]";
    }
    std::filesystem::remove(file);
    return output;
}

TEST_P(SnippetRuns, OpensWhatTheSettingsAskFor)
{
    EXPECT_EQ(runInNode(runGenerator(GetParam().input)), GetParam().expectedCalls);
}

INSTANTIATE_TEST_SUITE_P(Table, SnippetRuns, ::testing::ValuesIn(kCases), [](const auto &info) {
    // No index is added here, so labels must still differ once characters other than letters and
    // digits have become '_'.
    std::string name;
    for (const char *c = info.param.label; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

} // namespace
