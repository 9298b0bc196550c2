// ShapingRuns: where Qt's itemizer starts a run, read as it reads the text.

#include "shapingruns.h"

#include "emojipresentation.h"

#include <QString>
#include <QStringView>

namespace {

// A character's script, with the letters of ASCII, by far the most common,
// told apart without the table.
QChar::Script scriptOf(char32_t c)
{
    if (c < 0x80)
        return (c | 0x20) >= u'a' && (c | 0x20) <= u'z' ? QChar::Script_Latin : QChar::Script_Common;
    return QChar::script(c);
}

// A stretch of ASCII without tabs, in a run of Latin or common
// characters, in which nothing but the run's length starts a run: its end,
// and whether it holds letters, which make the run's script Latin.
struct AsciiStretch {
    int end;
    bool holdsLetters;
};

AsciiStretch asciiStretchAt(const QString &text, int position, int to)
{
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    AsciiStretch stretch{position, false};
    while (stretch.end < to && units[stretch.end] < 0x80 && units[stretch.end] != u'\t' &&
        units[stretch.end - 1] != u'\t') {
        stretch.holdsLetters = stretch.holdsLetters || scriptOf(units[stretch.end]) == QChar::Script_Latin;
        ++stretch.end;
    }
    return stretch;
}

} // namespace

// As QTextEngine::itemize and Itemizer::generateScriptItems in qtbase 6.11
// (and 6.4, which has no emoji sequences) start a run: where the level or
// the character's kind (a tab stands alone) differs from the run's first
// character, or its script does (emoji taking a script of their own) unless
// it is a full stop, or the run has reached qtShapingLength characters.
std::vector<ShapingRuns::Start> ShapingRuns::of(const QString &text, int from, int to, const quint8 *levels)
{
    const std::vector<bool> emoji =
        EmojiPresentation::readByQt() ? EmojiPresentation::ofPart(text, from, to) : std::vector<bool>();
    const auto isEmoji = [&](int i) { return !emoji.empty() && emoji[size_t(i - from)]; };
    std::vector<Start> starts;
    QChar::Script script = QChar::Script_Common;
    int runStart = from;
    bool runIsEmoji = from < to && isEmoji(from);
    for (int i = from; i < to;) {
        if (emoji.empty() && !levels && i > from && (script == QChar::Script_Common || script == QChar::Script_Latin)) {
            const AsciiStretch stretch = asciiStretchAt(text, i, to);
            if (stretch.end > i) {
                if (stretch.holdsLetters)
                    script = QChar::Script_Latin;
                for (int cut = runStart + qtShapingLength; cut < stretch.end; cut += qtShapingLength) {
                    starts.push_back({cut, true});
                    runStart = cut;
                }
                i = stretch.end;
                continue;
            }
        }
        char32_t c = text.at(i).unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < to && text.at(i + 1).isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
        bool starting =
            i > from && (c == u'\t' || text.at(i - 1) == u'\t' || (levels && levels[i - from] != levels[i - 1 - from]));
        const bool emojiHere = isEmoji(i);
        const QChar::Script next = scriptOf(c);
        if (next > QChar::Script_Common && next != script && !QChar::isMark(c)) {
            starting = starting || (script > QChar::Script_Common && !runIsEmoji && !emojiHere);
            script = next;
        }
        if (i > from && emojiHere != runIsEmoji && c != u'.')
            starting = true;
        if (starting) {
            starts.push_back({i, false});
            runStart = i;
            runIsEmoji = emojiHere;
        }
        const int width = pair ? 2 : 1;
        for (int cut = runStart + qtShapingLength; cut < i + width; cut += qtShapingLength) {
            starts.push_back({cut, true});
            runStart = cut;
            runIsEmoji = isEmoji(cut);
        }
        i += width;
    }
    return starts;
}
