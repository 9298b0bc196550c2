#include "snippet_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The script joins page into source text that eval parses a second time, so a quote or backslash
// in the address would end or alter the inner string. That is why addresses are percent-encoded.
const std::string kOpenPrefix = "so=eval(\"window.open('\"+page+\"','so','";

// Gives the twelve lines for the default sizes, 600 by 300, with all features off; only the body
// tag, the last line, varies.
SnippetLines workedExample(const std::string &bodyTag)
{
    return {
        "<!-- --Step 1-- Cut And paste this code into the HEAD of your HTML doc. -->",
        "",
        "<SCRIPT LANGUAGE=\"JavaScript\">",
        "function popUp(page) {",
        kOpenPrefix + "toolbar=0,scrollbars=0,location=0,status=0,menubar=0,resizable=0,width=600,height=300')\")",
        "}",
        "</SCRIPT>",
        "",
        "",
        "<!-- --Step 2-- Add this part of the code to the body tag of your document. -->",
        "",
        bodyTag,
    };
}

TEST(Snippet, DefaultsGiveTheWorkedExample)
{
    SnippetInput in;
    in.url = "A";
    EXPECT_EQ(runGenerator(in), workedExample("<BODY onUnload=\"popUp('A')\">"));
}

TEST(Snippet, CentringAddsThreeLinesBeforeTheClosingBrace)
{
    SnippetInput in;
    in.url = "A";
    in.centerWindow = true;
    SnippetLines expected = workedExample("<BODY onUnload=\"popUp('A')\">");
    // Index 5 is the function's closing brace, so the new lines land inside the function, after
    // the window is opened. The offsets are half of 600 and half of 300.
    expected.insert(expected.begin() + 5,
        {"width=(screen.width/2)-300", "height=(screen.height/2)-150", "so.window.moveTo(width,height)"});
    EXPECT_EQ(runGenerator(in), expected);
}

TEST(Snippet, FeaturesOnLoadAndSizesAsTyped)
{
    SnippetInput in;
    in.url = "A";
    in.functionName = "open2";
    for (bool &feature : in.features)
        feature = true;
    in.openOnLoad = true;
    in.widthText = "  +0601";
    in.heightText = "-5";
    in.centerWindow = true;
    PopupSettings s;
    const SnippetLines lines = runGenerator(in, s);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[3], "function open2(page) {");
    EXPECT_EQ(lines[4],
        kOpenPrefix + "toolbar=1,scrollbars=1,location=1,status=1,menubar=1,resizable=1,width=  +0601,height=-5')\")");
    // The features string keeps "  +0601" as typed, while the offset comes from its converted
    // value: 601 / 2 gives 300.
    EXPECT_EQ(lines[5], "width=(screen.width/2)-300");
    // The half of -5 is -2, and the parentheses keep JavaScript from reading "--" as its decrement
    // operator.
    EXPECT_EQ(lines[6], "height=(screen.height/2)-(-2)") << "mend: no two minus signs in a row";
    EXPECT_EQ(lines[14], "<BODY onLoad=\"open2('A')\">");
    EXPECT_EQ(s.bodyTag, lines[14]);
}

TEST(Snippet, EachFeatureBoxLandsOnItsOwnFeature)
{
    // Names stand in the order of the input's boxes, which differs from the order written: box 1
    // is location, yet location comes third in the line.
    const char *names[6] = {"toolbar", "location", "scrollbars", "resizable", "menubar", "status"};
    for (int i = 0; i < 6; ++i) {
        SnippetInput in;
        in.features[i] = true;
        const std::string line = runGenerator(in)[4];
        EXPECT_NE(line.find(std::string(names[i]) + "=1"), std::string::npos) << line;
        // The first and last "=1" coincide only if a single feature is on; the default sizes, 600
        // and 300, add no match of their own.
        EXPECT_EQ(line.find("=1"), line.rfind("=1")) << line;
    }
}

TEST(Snippet, HexadecimalSizesAreWrittenInDecimal)
{
    SnippetInput in;
    in.widthText = " $258";
    in.heightText = "-x1";
    in.centerWindow = true;
    const SnippetLines lines = runGenerator(in);
    EXPECT_EQ(lines[4],
        kOpenPrefix + "toolbar=0,scrollbars=0,location=0,status=0,menubar=0,resizable=0,width=600,height=-1')\")");
    EXPECT_EQ(lines[5], "width=(screen.width/2)-300");
    // Half of -1 is 0, which needs no parentheses, unlike a negative half.
    EXPECT_EQ(lines[6], "height=(screen.height/2)-0");
}

// The address inside the body tag: what could end the script's string is
// percent-encoded, then every '&' is written as "&amp;", since the page's
// HTML parser decodes character references in the attribute before the
// script sees it. Nothing else changes.
TEST(Snippet, AddressIsWrittenSoThatTheBrowserReadsItAsTyped)
{
    // A '%' stays as typed, so "%25" is not encoded twice, while a typed "&amp;" gains another
    // "amp;" because it is taken literally. The case with control characters gives its length, 13,
    // to keep the NUL, and splits its literal so that the 'f' is not read as part of "\x1f".
    struct Case {
        std::string typed, written;
    } cases[] = {
        {"http://h/it's.html", "http://h/it%27s.html"},
        {"http://h/say\"hi\".html", "http://h/say%22hi%22.html"},
        {"http://h/a\\b", "http://h/a%5Cb"},
        {std::string("a\0b\tc\nd\re\x1f"
                     "f\x7fg",
             13),
            "a%00b%09c%0Ad%0De%1Ff%7Fg"},
        {"http://h/50%25 off ö&x=<1>", "http://h/50%25 off ö&amp;x=<1>"},
        {"", ""},
        {"http://www.example.com/popup.html", "http://www.example.com/popup.html"},
        {"it&#39;s.html", "it&amp;#39;s.html"},
        {"a&apos;b.html", "a&amp;apos;b.html"},
        {"c&#x27;d.html", "c&amp;#x27;d.html"},
        {"z.html&#39;);document.title=&#39;X&#39;;//", "z.html&amp;#39;);document.title=&amp;#39;X&amp;#39;;//"},
        {"q.html?a=1&amp;b=2", "q.html?a=1&amp;amp;b=2"},
        {"x&copy.html", "x&amp;copy.html"},
        {"q.html?a=1&b=2&copy=3#top", "q.html?a=1&amp;b=2&amp;copy=3#top"},
        {"&", "&amp;"},
        {"&&&", "&amp;&amp;&amp;"},
        {"page.html&#", "page.html&amp;#"},
        {"it's&\"", "it%27s&amp;%22"},
        {"http://host/abcdefghijklmno'pqrstuvwxyz0123456789\"abcdefghijklmnopqrstuvwxyz\\",
            "http://host/abcdefghijklmno%27pqrstuvwxyz0123456789%22abcdefghijklmnopqrstuvwxyz%5C"},
    };
    for (const Case &c : cases) {
        SnippetInput in;
        in.url = c.typed;
        PopupSettings s;
        const SnippetLines lines = runGenerator(in, s);
        EXPECT_EQ(lines.back(), "<BODY onUnload=\"popUp('" + c.written + "')\">");
        EXPECT_EQ(s.url, c.typed) << "the record keeps the address as typed";
        if (c.typed == c.written) {
            // A string grown piece by piece often ends with much spare capacity; this bound
            // expects the tag to be sized before it is filled.
            EXPECT_LE(s.bodyTag.capacity(), s.bodyTag.size() + 16) << "with nothing to escape, written at its length";
        }
    }
}

TEST(Snippet, EveryEscapeIsFoundAtEveryPosition)
{
    // Long enough to cross the scanner's 16-, 32- and 64-byte blocks.
    const std::string clean(131, 'a');
    const struct {
        char byte;
        const char *escape;
    } escapes[] = {
        {'\'', "%27"}, {'"', "%22"}, {'\\', "%5C"}, {'\0', "%00"}, {'\x1f', "%1F"}, {'\x7f', "%7F"}, {'&', "&amp;"}};
    for (const auto &e : escapes) {
        for (std::size_t at = 0; at < clean.size(); ++at) {
            std::string typed = clean;
            typed[at] = e.byte;
            // A second escape at the end checks that scanning goes on correctly after the first.
            typed.back() = e.byte;
            // At the last position, 130, the count wraps to a huge value, but substr(131) starts
            // exactly at the end and yields an empty string, and the condition below leaves out
            // the second escape.
            std::string expected = clean.substr(0, at) + e.escape + clean.substr(at + 1, clean.size() - at - 2);
            if (at + 1 < clean.size())
                expected += e.escape;
            ASSERT_EQ(encodeAddress(typed), expected) << "byte " << int(e.byte) << " at " << at;
        }
    }
    // Bytes from 0x80 up must pass unchanged; compared as signed chars they would look smaller
    // than a space and be taken for control characters.
    EXPECT_EQ(encodeAddress("\x80\xff ~!#$%()*+,-./:;<=>?@[]^_`{|}"), "\x80\xff ~!#$%()*+,-./:;<=>?@[]^_`{|}");
}

TEST(Snippet, LongAddressIsInsertedWhole)
{
    SnippetInput in;
    in.url = std::string(1 << 20, 'a') + "'";
    const std::string tag = runGenerator(in).back();
    // The apostrophe becomes "%27", hence the 3 on top of the 1048576 letters.
    EXPECT_EQ(tag.size(), std::string("<BODY onUnload=\"popUp('')\">").size() + (1u << 20) + 3);
    EXPECT_EQ(tag.substr(tag.size() - 8), "a%27')\">");
}

TEST(Snippet, AddressOfAmpersandsOnlyIsWrittenWhole)
{
    SnippetInput in;
    // Each '&' grows to five bytes, the longest replacement, so the 2097152 typed bytes become
    // 10485760.
    in.url = std::string(2 << 20, '&');
    const std::string tag = runGenerator(in).back();
    std::string expected;
    for (std::size_t i = 0; i < in.url.size(); ++i)
        expected += "&amp;";
    EXPECT_EQ(tag, "<BODY onUnload=\"popUp('" + expected + "')\">");
}

TEST(FunctionName, AcceptsJavaScriptIdentifiers)
{
    // Joiners and combining marks are allowed after the first character but refused as the first
    // one in the next test. Case matters: "OPEN" passes where "open" does not.
    for (const char *name : {"popUp", "_", "$", "a1", "$open_2", "öffnen", "Ωmega", "日本", "a\u200Cb", "a\u200Db",
             "x\u0301", "Let", "let", "opener", "self", "OPEN"})
        EXPECT_NO_THROW(checkFunctionName(name)) << name;
}

TEST(FunctionName, RefusesWhatCannotBeDeclaredAndQuotesItAsTyped)
{
    // Besides malformed names and reserved words, this refuses names the generated script relies
    // on: a function called eval would replace the one popUp calls, and one called width would be
    // overwritten by the centring line. The last four entries are not valid UTF-8.
    for (const std::string &name :
        std::initializer_list<std::string>{"", "my popup", " popUp", "popUp ", "1abc", "a-b", "a.b", "€", "a\u00A0b",
            "a\u2028b", "\u200Cab", "\u0301x", "a\nb", "popUp()", "a'b", "function", "typeof", "with", "enum", "true",
            "null", "so", "eval", "open", "window", "screen", "width", "height", "document", "location", "top",
            "undefined", "NaN", "Infinity", "\xC3", "\xC3\x28", "\xED\xA0\x80x", "\xF4\x90\x80\x80"}) {
        try {
            checkFunctionName(name);
            // Unlike FAIL, this records the failure and lets the loop go on to the remaining
            // names.
            ADD_FAILURE() << "accepted '" << name << "'";
        } catch (const EInvalidFunctionName &error) {
            EXPECT_EQ(std::string(error.what()), "'" + name + "' is not a valid function name");
        }
    }
    // The explicit length keeps the NUL; without it the name would be just "a", which is valid.
    EXPECT_THROW(checkFunctionName(std::string("a\0b", 3)), EInvalidFunctionName);
}

TEST(FunctionName, IsCheckedBeforeTheSizes)
{
    SnippetInput in;
    in.functionName = "my popup";
    // The width is bad as well, so the type of the exception shows which check ran first.
    in.widthText = "abc";
    EXPECT_THROW(runGenerator(in), EInvalidFunctionName);
}

} // namespace
