// ChunkStarts: the runs of the whole paragraph found from the last clean
// place on, and the checks that make a run's start a clean place.

#include "chunkstarts.h"

#include "bidiruns.h"
#include "emojipresentation.h"
#include "shapingruns.h"

#include <QString>
#include <QStringView>

#include <unicode/uchar.h>

namespace {

QChar::Script scriptAt(const QString &text, int position)
{
    const QChar c = text.at(position);
    if (c.isHighSurrogate() && position + 1 < text.size() && text.at(position + 1).isLowSurrogate())
        return QChar::script(QChar::surrogateToUcs4(c, text.at(position + 1)));
    return c.isLowSurrogate() ? QChar::Script_Common : c.script();
}

// Whether any unit of the text may be part of a character that calls for
// the bidi algorithm: one pass, in blocks without a branch, over a text
// that, megabytes long, is most often ASCII.
bool mayHoldDirectional(const QString &text)
{
    constexpr qsizetype block = 4096;
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype from = 0; from < text.size(); from += block) {
        bool found = false;
        for (qsizetype i = from; i < std::min(text.size(), from + block); ++i)
            found |= BidiRuns::mayBeDirectional(units[i]);
        if (found)
            return true;
    }
    return false;
}

// How far to look either side of a place for the script its common
// characters take.
constexpr int scriptReach = 256;

} // namespace

ChunkStarts::ChunkStarts(const QString &text, bool rightToLeft)
    : m_text(text)
    , m_rightToLeft(rightToLeft)
{
    reset();
}

void ChunkStarts::reset()
{
    m_scanFrom = 0;
    m_levels.clear();
    m_insidePair.clear();
    m_leastEnd = 0;
    m_canStartMidParagraph = true;
    if (!mayHoldDirectional(m_text) || BidiRuns::countDirectional(m_text) == 0)
        return;
    m_canStartMidParagraph = BidiRuns::countControls(m_text) == 0;
    m_levels.assign(size_t(m_text.size()), 0);
    for (const BidiRuns::Run &run : BidiRuns::of(m_text, m_rightToLeft))
        std::fill_n(m_levels.begin() + run.start, run.length, quint8(run.level));
    findBracketPairs();
}

// The pairs of brackets as the bidi algorithm's BD16 finds them (as
// QBidiAlgorithm does, with its stack of 63 openings), over a paragraph
// without explicit embeddings, which is one isolating run sequence. Where
// the stack runs over, QBidiAlgorithm::resolveN0 forgets every pair of the
// paragraph, where a part laid out alone would pair them: such a paragraph
// is laid out from its start and past that place.
void ChunkStarts::findBracketPairs()
{
    constexpr size_t deepest = 63;
    struct Opening {
        UChar32 closing;
        int position;
    };
    std::vector<Opening> openings;
    std::vector<int> depth(size_t(m_text.size()) + 1, 0);
    for (int i = 0; i < m_text.size(); ++i) {
        const UChar32 c = m_text.at(i).unicode();
        const auto type = UBidiPairedBracketType(u_getIntPropertyValue(c, UCHAR_BIDI_PAIRED_BRACKET_TYPE));
        if (type == U_BPT_OPEN) {
            if (openings.size() == deepest) {
                m_canStartMidParagraph = false;
                m_leastEnd = i + 1;
                break;
            }
            openings.push_back({u_getBidiPairedBracket(c), i});
        } else if (type == U_BPT_CLOSE) {
            for (size_t k = openings.size(); k-- > 0;) {
                if (openings[k].closing != c)
                    continue;
                ++depth[size_t(openings[k].position) + 1];
                --depth[size_t(i) + 1];
                openings.resize(k);
                break;
            }
        }
    }
    m_insidePair.assign(size_t(m_text.size()), false);
    int open = 0;
    for (size_t i = 0; i < m_insidePair.size(); ++i) {
        open += depth[i];
        m_insidePair[i] = open > 0;
    }
}

void ChunkStarts::restartAt(int position) { m_scanFrom = std::min(m_scanFrom, position); }

int ChunkStarts::before(int position)
{
    if (!m_canStartMidParagraph || position <= m_scanFrom)
        return m_scanFrom;
    position = readInStepTo(position);
    const std::vector<ShapingRuns::Start> starts = runsBetween(m_scanFrom, position + 1);
    for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
        if (start->position <= position && takesItsOwnScript(start->position) && isResolvedAlone(start->position) &&
            !isInsidePair(start->position)) {
            m_scanFrom = start->position;
            break;
        }
    }
    return m_scanFrom;
}

// Past a place where Qt 6.9 and later read emoji out of step with the text,
// each unit takes what Qt reads for a character further on, as far on as the
// places before it are many, counted from the paragraph's start: a part laid
// out from after such a place reads its emoji elsewhere than the whole does.
// Where the reading is in step again is not looked for.
int ChunkStarts::readInStepTo(int position) const
{
    if (!EmojiPresentation::readByQt())
        return position;
    const qsizetype outOfStep = EmojiPresentation::outOfStepAt(m_text, m_scanFrom, position);
    return outOfStep < 0 ? position : int(outOfStep);
}

int ChunkStarts::unsureTail(int from, int to) const
{
    if (!EmojiPresentation::readByQt())
        return 0;
    return int(EmojiPresentation::unitsReadPast(QStringView(m_text).mid(from, to - from)));
}

int ChunkStarts::runStartAfter(int position) const
{
    const int size = int(m_text.size());
    int from = m_scanFrom;
    position = std::max(position, m_leastEnd);
    while (position < size) {
        const int to = int(std::min<qint64>(size, qint64(position) + ShapingRuns::qtShapingLength + 1));
        for (const ShapingRuns::Start &start : runsBetween(from, to)) {
            if (start.position >= position && !isInsidePair(start.position))
                return start.position;
            from = start.position;
        }
        position = to;
    }
    return size;
}

std::vector<int> ChunkStarts::runStartsBetween(int from, int to) const
{
    std::vector<int> positions;
    for (const ShapingRuns::Start &start : runsBetween(m_scanFrom, to))
        if (start.position > from)
            positions.push_back(start.position);
    return positions;
}

// The runs the whole layout starts after a clean place, up to a position.
std::vector<ShapingRuns::Start> ChunkStarts::runsBetween(int from, int to) const
{
    const quint8 *levels = m_levels.empty() ? nullptr : m_levels.data() + from;
    return ShapingRuns::of(m_text, from, std::min<int>(to, m_text.size()), levels);
}

// A character of a script of its own, not a mark, keeps it; a common one
// takes the script of the next such character laid out alone, and that of
// the one before in the whole paragraph.
bool ChunkStarts::takesItsOwnScript(int position) const
{
    const QChar::Script own = scriptAt(m_text, position);
    if (own > QChar::Script_Common)
        return !m_text.at(position).isMark();
    QChar::Script before = QChar::Script_Common, after = QChar::Script_Common;
    for (int i = position - 1; i >= std::max(0, position - scriptReach) && before <= QChar::Script_Common; --i)
        before = scriptAt(m_text, i);
    const int end = std::min<int>(m_text.size(), position + scriptReach);
    for (int i = position + 1; i < end && after <= QChar::Script_Common; ++i)
        after = scriptAt(m_text, i);
    return before == after;
}

// In a paragraph of one direction every place is; in one of both, a strong
// letter, whose level and whose neighbours' do not depend on what precedes
// it.
bool ChunkStarts::isResolvedAlone(int position) const
{
    if (m_levels.empty())
        return true;
    const QChar::Direction direction = m_text.at(position).direction();
    return direction == QChar::DirL || direction == QChar::DirR || direction == QChar::DirAL;
}
