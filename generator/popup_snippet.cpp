#include "popup_snippet.h"

#include "popup_settings.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Words that cannot name a function, and names the snippet assigns or calls
// or that a page cannot redeclare.
constexpr std::string_view kRefusedNames[] = {"break", "case", "catch", "class", "const", "continue", "debugger",
    "default", "delete", "do", "else", "enum", "export", "extends", "false", "finally", "for", "function", "if",
    "import", "in", "instanceof", "new", "null", "return", "super", "switch", "this", "throw", "true", "try", "typeof",
    "var", "void", "while", "with", "so", "eval", "open", "window", "screen", "width", "height", "document", "location",
    "top", "undefined", "NaN", "Infinity"};

bool isAsciiIdentifierStart(UChar32 c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$';
}

bool isIdentifierStart(UChar32 c)
{
    if (c < 0x80)
        return isAsciiIdentifierStart(c);
    return u_hasBinaryProperty(c, UCHAR_ID_START) != 0;
}

bool isIdentifierPart(UChar32 c)
{
    if (c < 0x80)
        return isAsciiIdentifierStart(c) || (c >= '0' && c <= '9');
    return c == 0x200C || c == 0x200D || u_hasBinaryProperty(c, UCHAR_ID_CONTINUE) != 0;
}

bool isIdentifier(std::string_view name)
{
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(name.data());
    const auto length = static_cast<std::int32_t>(name.size());
    if (length == 0 || name.size() != static_cast<std::size_t>(length))
        return false;
    std::int32_t pos = 0;
    while (pos < length) {
        const bool first = pos == 0;
        UChar32 c = 0;
        U8_NEXT(bytes, pos, length, c);
        if (c < 0 || !(first ? isIdentifierStart(c) : isIdentifierPart(c)))
            return false;
    }
    return true;
}

bool isRefusedName(std::string_view name)
{
    return std::find(std::begin(kRefusedNames), std::end(kRefusedNames), name) != std::end(kRefusedNames);
}

// Bytes the body tag cannot carry as typed: those that could end the script's
// string (percent-encoded), and '&', which the HTML parser would read as the
// start of a character reference before any script runs.
bool needsEscape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '\'' || c == '"' || c == '\\' || c == '&'; }

#if defined(__x86_64__)
// Marks the bytes of a 16-byte chunk that need an escape.
__m128i escapeHits(const char *at)
{
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    __m128i hits = _mm_cmpeq_epi8(_mm_min_epu8(chunk, _mm_set1_epi8(0x1F)), chunk);
    hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, _mm_set1_epi8(0x7F)));
    hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\'')));
    hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')));
    hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, _mm_set1_epi8('&')));
    return _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\')));
}

#if !defined(VELMORA_SSE2_ONLY) // lets a build test the path of processors without AVX2
// The same for 32 bytes, by nibble lookup: a byte needs an escape when the
// classes of its low and its high nibble share a bit (1: control bytes,
// 2: quote and apostrophe, 4: backslash, 8: DEL, 16: ampersand).
__attribute__((target("avx2"))) __m256i escapeHitsAvx2(const char *at)
{
    const __m256i lowClasses = _mm256_setr_epi8(
        1, 1, 3, 1, 1, 1, 17, 3, 1, 1, 1, 1, 5, 1, 1, 9, 1, 1, 3, 1, 1, 1, 17, 3, 1, 1, 1, 1, 5, 1, 1, 9);
    const __m256i highClasses = _mm256_setr_epi8(
        1, 1, 18, 0, 0, 4, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 18, 0, 0, 4, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
    const __m256i low = _mm256_shuffle_epi8(lowClasses, _mm256_and_si256(chunk, nibble));
    const __m256i high = _mm256_shuffle_epi8(highClasses, _mm256_and_si256(_mm256_srli_epi16(chunk, 4), nibble));
    return _mm256_and_si256(low, high);
}

// Skips clean 64-byte stretches; returns where a byte to escape may start.
__attribute__((target("avx2"))) std::size_t skipCleanAvx2(std::string_view text, std::size_t pos)
{
    for (; pos + 64 <= text.size(); pos += 64) {
        const __m256i any = _mm256_or_si256(escapeHitsAvx2(text.data() + pos), escapeHitsAvx2(text.data() + pos + 32));
        if (!_mm256_testz_si256(any, any))
            break;
    }
    return pos;
}
#endif

std::size_t skipCleanSse2(std::string_view text, std::size_t pos)
{
    for (; pos + 64 <= text.size(); pos += 64) {
        const __m128i any =
            _mm_or_si128(_mm_or_si128(escapeHits(text.data() + pos), escapeHits(text.data() + pos + 16)),
                _mm_or_si128(escapeHits(text.data() + pos + 32), escapeHits(text.data() + pos + 48)));
        if (_mm_movemask_epi8(any))
            break;
    }
    return pos;
}
#endif

// Position of the first byte at or after pos that needs an escape.
// Addresses can be megabytes long, so clean stretches are skipped 64 bytes
// at a time, with AVX2 where the processor has it.
std::size_t findEscape(std::string_view text, std::size_t pos)
{
#if defined(__x86_64__)
#if defined(VELMORA_SSE2_ONLY)
    pos = skipCleanSse2(text, pos);
#else
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    pos = hasAvx2 ? skipCleanAvx2(text, pos) : skipCleanSse2(text, pos);
#endif
    for (; pos + 16 <= text.size(); pos += 16) {
        if (const int mask = _mm_movemask_epi8(escapeHits(text.data() + pos)))
            return pos + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; pos < text.size(); ++pos) {
        if (needsEscape(static_cast<unsigned char>(text[pos])))
            return pos;
    }
    return text.size();
}

void appendEscape(std::string &out, unsigned char c)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    if (c == '&') {
        out.append("&amp;");
        return;
    }
    const char escape[] = {'%', kHex[c >> 4], kHex[c & 0xF]};
    out.append(escape, sizeof escape);
}

void appendEncodedAddress(std::string &out, std::string_view url)
{
    std::size_t pos = 0;
    while (pos < url.size()) {
        const std::size_t hit = findEscape(url, pos);
        out.append(url.substr(pos, hit - pos));
        // A run of bytes to escape is written without scanning again.
        for (pos = hit; pos < url.size() && needsEscape(static_cast<unsigned char>(url[pos])); ++pos)
            appendEscape(out, static_cast<unsigned char>(url[pos]));
    }
}

// A decimal size text stays as typed; a hexadecimal one is written as the
// value it converts to, since browsers read only decimal feature values.
std::string featureSize(const std::string &text, std::int32_t value)
{
    return isHexSizeText(text) ? std::to_string(value) : text;
}

// "-300" for 300, "-(-2)" for -2: never two minus signs in a row.
std::string minusOffset(std::int32_t value)
{
    std::string offset = value < 0 ? "-(" : "-";
    offset += std::to_string(value);
    if (value < 0)
        offset += ')';
    return offset;
}

std::string windowOpeningLine(const PopupSettings &s)
{
    std::string line = "so=eval(\"window.open('\"+page+\"','so','toolbar=";
    line += s.toolbar;
    line += ",scrollbars=" + s.scrollbars;
    line += ",location=" + s.location;
    line += ",status=" + s.status;
    line += ",menubar=" + s.menubar;
    line += ",resizable=" + s.resizable;
    line += ",width=" + featureSize(s.widthText, s.width);
    line += ",height=" + featureSize(s.heightText, s.height);
    line += "')\")";
    return line;
}

} // namespace

void checkFunctionName(std::string_view name)
{
    if (isIdentifier(name) && !isRefusedName(name))
        return;
    std::string message;
    message.reserve(name.size() + 40);
    message.append("'").append(name).append("' is not a valid function name");
    throw EInvalidFunctionName(message);
}

std::string encodeAddress(std::string_view url)
{
    std::string out;
    out.reserve(url.size());
    appendEncodedAddress(out, url);
    return out;
}

void buildBodyTag(PopupSettings &settings)
{
    const std::string_view opening = settings.openOnLoad ? "<BODY onLoad=\"" : "<BODY onUnload=\"";
    constexpr std::string_view call = "('", closing = "')\">";
    // Rebuilt in place: a large address then reuses the previous run's buffer,
    // and one with nothing to escape is written once, at its exact length.
    std::string &tag = settings.bodyTag;
    tag.clear();
    tag.reserve(opening.size() + settings.functionName.size() + call.size() + settings.url.size() + closing.size());
    tag.append(opening);
    tag.append(settings.functionName);
    tag.append(call);
    appendEncodedAddress(tag, settings.url);
    tag.append(closing);
}

SnippetLines generatePopupSnippet(PopupSettings &settings)
{
    SnippetLines lines;
    lines.reserve(15);
    lines.emplace_back("<!-- --Step 1-- Cut And paste this code into the HEAD of your HTML doc. -->");
    lines.emplace_back();
    lines.emplace_back("<SCRIPT LANGUAGE=\"JavaScript\">");
    lines.push_back("function " + settings.functionName + "(page) {");
    lines.push_back(windowOpeningLine(settings));
    if (settings.centerWindow) {
        lines.push_back("width=(screen.width/2)" + minusOffset(settings.halfWidth));
        lines.push_back("height=(screen.height/2)" + minusOffset(settings.halfHeight));
        lines.emplace_back("so.window.moveTo(width,height)");
    }
    lines.emplace_back("}");
    lines.emplace_back("</SCRIPT>");
    lines.emplace_back();
    lines.emplace_back();
    lines.emplace_back("<!-- --Step 2-- Add this part of the code to the body tag of your document. -->");
    lines.emplace_back();
    lines.push_back(settings.bodyTag);
    return lines;
}
