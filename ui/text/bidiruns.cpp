// BidiRuns on ICU's bidi algorithm, with the explicit levels a line of one
// direction needs where ICU gives every character the paragraph's.

#include "bidiruns.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <memory>
#include <vector>

namespace {

struct BidiDeleter {
    void operator()(UBiDi *bidi) const { ubidi_close(bidi); }
};

bool isDirectional(char32_t c)
{
    switch (u_charDirection(UChar32(c))) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_ARABIC_NUMBER:
    case U_LEFT_TO_RIGHT_EMBEDDING:
    case U_LEFT_TO_RIGHT_OVERRIDE:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_POP_DIRECTIONAL_FORMAT:
    case U_LEFT_TO_RIGHT_ISOLATE:
    case U_RIGHT_TO_LEFT_ISOLATE:
    case U_FIRST_STRONG_ISOLATE:
    case U_POP_DIRECTIONAL_ISOLATE:
        return true;
    default:
        return false;
    }
}

// The levels of a line whose characters all read in one direction once its
// explicit embeddings, overrides and isolates are followed (rules X1 to X8
// and L1 of the algorithm): ICU then gives every character the paragraph's
// level, as the order is the same, but a piece of the line laid out alone
// must know what the controls around it opened.
std::vector<UBiDiLevel> explicitLevels(QStringView text, UBiDiLevel paragraph)
{
    struct Entry {
        UBiDiLevel level;
        bool isolate;
    };
    constexpr UBiDiLevel deepest = 125;
    std::vector<Entry> stack{{paragraph, false}};
    int overflowIsolates = 0, overflowEmbeddings = 0, validIsolates = 0;
    std::vector<UBiDiLevel> levels(size_t(text.size()), paragraph);
    enum class Opens { Embedding, Isolate };
    const auto opened = [&](Qt::LayoutDirection direction, Opens kind) {
        const bool rightToLeft = direction == Qt::RightToLeft, isolate = kind == Opens::Isolate;
        const UBiDiLevel level = stack.back().level;
        const UBiDiLevel next = rightToLeft ? UBiDiLevel((level + 1) | 1) : UBiDiLevel((level + 2) & ~1);
        if (next <= deepest && overflowIsolates == 0 && overflowEmbeddings == 0) {
            stack.push_back({next, isolate});
            validIsolates += isolate;
        } else if (isolate) {
            ++overflowIsolates;
        } else if (overflowIsolates == 0) {
            ++overflowEmbeddings;
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        levels[size_t(i)] = stack.back().level;
        switch (c) {
        case 0x202a: // LRE
        case 0x202d: // LRO
            opened(Qt::LeftToRight, Opens::Embedding);
            break;
        case 0x202b: // RLE
        case 0x202e: // RLO
            opened(Qt::RightToLeft, Opens::Embedding);
            break;
        case 0x2066: // LRI
            opened(Qt::LeftToRight, Opens::Isolate);
            break;
        case 0x2067: // RLI
            opened(Qt::RightToLeft, Opens::Isolate);
            break;
        case 0x2068: // FSI: the line reads in one direction, the paragraph's
            opened(paragraph % 2 == 1 ? Qt::RightToLeft : Qt::LeftToRight, Opens::Isolate);
            break;
        case 0x2069: // PDI
            if (overflowIsolates > 0) {
                --overflowIsolates;
            } else if (validIsolates > 0) {
                overflowEmbeddings = 0;
                while (!stack.back().isolate)
                    stack.pop_back();
                stack.pop_back();
                --validIsolates;
            }
            levels[size_t(i)] = stack.back().level;
            break;
        case 0x202c: // PDF
            if (overflowIsolates > 0) {
            } else if (overflowEmbeddings > 0) {
                --overflowEmbeddings;
            } else if (!stack.back().isolate && stack.size() >= 2) {
                stack.pop_back();
            }
            break;
        default:
            break;
        }
    }
    // Rule L1: separators, and the blanks and isolates before them or at
    // the line's end, take the paragraph's level.
    bool resetting = true;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar::Direction direction = text[i].direction();
        if (direction == QChar::DirS || direction == QChar::DirB) {
            levels[size_t(i)] = paragraph;
            resetting = true;
        } else if (resetting &&
            (direction == QChar::DirWS || direction == QChar::DirBN ||
                (text[i].unicode() >= 0x2066 && text[i].unicode() <= 0x2069))) {
            levels[size_t(i)] = paragraph;
        } else {
            resetting = false;
        }
    }
    return levels;
}

} // namespace

std::vector<BidiRuns::Run> BidiRuns::of(QStringView text, bool rightToLeft)
{
    std::vector<Run> runs;
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, BidiDeleter> bidi(ubidi_openSized(int32_t(text.size()), 0, &error));
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), rightToLeft ? 1 : 0,
        nullptr, &error);
    if (U_FAILURE(error)) {
        runs.push_back({0, int(text.size()), rightToLeft ? 1 : 0});
        return runs;
    }
    // One pass over the levels: ubidi_getLogicalRun looks each run up from
    // the start.
    const UBiDiLevel *levels = ubidi_getLevels(bidi.get(), &error);
    if (U_FAILURE(error)) {
        runs.push_back({0, int(text.size()), rightToLeft ? 1 : 0});
        return runs;
    }
    // An embedding, override or its end stands at the level of what comes
    // before it, where Qt's text engine puts it.
    std::vector<UBiDiLevel> resolved = ubidi_getDirection(bidi.get()) != UBIDI_MIXED && countControls(text) > 0
        ? explicitLevels(text, UBiDiLevel(rightToLeft ? 1 : 0))
        : std::vector<UBiDiLevel>(levels, levels + text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() >= 0x202a && text[i].unicode() <= 0x202e)
            resolved[i] = i > 0 ? resolved[i - 1] : UBiDiLevel(rightToLeft ? 1 : 0);
    for (int start = 0; start < text.size();) {
        int limit = start + 1;
        while (limit < text.size() && resolved[limit] == resolved[start])
            ++limit;
        runs.push_back({start, limit - start, resolved[start]});
        start = limit;
    }
    return runs;
}

std::vector<int> BidiRuns::visualOrder(const std::vector<quint8> &levels)
{
    std::vector<int> order(levels.size());
    ubidi_reorderVisual(levels.data(), int32_t(levels.size()), order.data());
    return order;
}

qsizetype BidiRuns::countDirectional(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!mayBeDirectional(c))
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            count += isDirectional(QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else {
            count += isDirectional(c);
        }
    }
    return count;
}

qsizetype BidiRuns::countControls(QStringView text)
{
    qsizetype count = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        count += (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069);
    }
    return count;
}
