/*
 * Turns bytes into steps, each choice being a byte modulo the number of its options. A run opens
 * by setting a text; after that nextStep draws a kind and its arguments, or leaves the step to
 * keyStep. The running length in m_length lets position() aim inside the text or at its end. Once
 * the bytes are used up each draw gives 0, so a step already begun is still completed, with the
 * first option of every choice left.
 */
#include "stepdecoder.h"

#include "shapingruns.h"

#include <algorithm>
#include <array>

namespace {

using Kind = FieldStep::Kind;

// Where Qt's layout cuts a long run to shape it, and the field's layout a
// long text.
constexpr int cut = ShapingRuns::qtShapingLength;

// A high surrogate with no low one after it.
constexpr char16_t loneSurrogate[] = {0xd83d, 0};

// Characters of every kind: ASCII and an address's escapes, marks, pairs of
// surrogates, emoji sequences, right-to-left scripts, CJK, the object
// replacement character, direction controls and tabs.
const std::array<const char16_t *, 44> pieces{u"a", u"b", u"word", u" ", u"  ", u".", u"...", u"/", u"_", u"-",
    u"http://example.com/", u"x y", u"1", u"%2F", u"%20", u"%E2%82%AC", u"e\u0301", u"a\u0308\u0323", u"\u0301",
    u"\U0001D400", u"\U0001F600", u"\U0001F469\u200D\U0001F469\u200D\U0001F467", u"\U0001F1EB\U0001F1F7", u"\U0001F1F7",
    u"\U0001F44D\U0001F3FD", u"\U0001F3FD", u"\u05d3\u05e3 \u05d1\u05d3\u05d9\u05e7\u05d4",
    u"\u0645\u0631\u062d\u0628\u0627", u"abc \u05d0\u05d1\u05d2 123", u"\u4e2d\u6587", u"\ufffc", u"\ufe0f",
    u"\u2764\ufe0f", u"\u202e", u"\u202d", u"\u202b", u"\u202c", u"\u2067", u"\u2069", u"\u200f", u"\t", u"\u200d",
    loneSurrogate, u"\u0644\u0627"};

// What fills a long text up to a cut.
const std::array<const char16_t *, 6> fillers{u"a", u"%2F", u"ab ", u"\u05d3", u"\u4e2d", u"a\u0301"};

// What stands across a cut.
const std::array<const char16_t *, 16> hard{u"\U0001F1EB\U0001F1F7bb", u"\U0001F600\U0001F600\U0001F600 x",
    u"\U0001F44D\U0001F3FD", u"\U0001F469\u200D\U0001F469\u200D\U0001F467", u"e\u0301\u0301", u"  bbbb cc", u"...bbbb",
    u"    bbbb", u"\ufffcd", u"\u2764\ufe0f", u"\u05d3\u05e3 \u05d1", u"\u202e\u05d0bc", u"\t\t", u"\u0645\u0631 ab",
    u"\U0001D400\U0001D401", u"_b1"};

// Left, Right, Backspace and Delete stand here twice, so that each is drawn about twice as often
// as another key.
constexpr std::array<Qt::Key, 21> keys{Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Backspace,
    Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Up,
    Qt::Key_Down, Qt::Key_Return, Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z, Qt::Key_Y, Qt::Key_K};

constexpr std::array<Qt::KeyboardModifiers::Int, 4> modifierSets{
    0, Qt::ShiftModifier, Qt::ControlModifier, Qt::ControlModifier | Qt::ShiftModifier};

} // namespace

// Keeps the pointer without copying the bytes, so they must outlive the decoder.
StepDecoder::StepDecoder(const std::uint8_t *data, std::size_t size, int fieldWidth)
    : m_data(data)
    , m_size(size)
    , m_fieldWidth(fieldWidth)
{
}

// No bytes give no steps. The loop ends even for a large limit, as each step uses at least one
// byte.
FieldSteps StepDecoder::steps(std::size_t most)
{
    FieldSteps steps;
    if (!atEnd()) {
        FieldStep first;
        first.kind = Kind::SetText;
        first.text = below(3) == 0 ? longText() : shortText();
        m_length = int(expanded(first.text).size());
        steps.push_back(first);
    }
    while (!atEnd() && steps.size() < most)
        steps.push_back(nextStep());
    return steps;
}

// Draws one step. The values without a case, 6 to 15 and 31 to 33, make 13 of the 34 a key step.
FieldStep StepDecoder::nextStep()
{
    FieldStep step;
    const unsigned choice = below(34);
    switch (choice) {
    case 0:
    case 1:
        step.kind = Kind::SetText;
        step.text = below(3) == 0 ? longText() : shortText();
        // A set text replaces the old one, so the length starts afresh instead of growing.
        m_length = int(expanded(step.text).size());
        break;
    case 2:
        step.kind = Kind::Insert;
        step.text = shortText();
        break;
    case 3:
    case 4:
    case 5:
        step.kind = Kind::Type;
        // Either one letter from a to d or a whole piece, typed once.
        step.text = {{below(2) ? QString(QChar(u'a' + below(4))) : piece(), 1}};
        break;
    case 16:
        step.kind = Kind::Caret;
        step.a = position();
        break;
    case 17:
        step.kind = Kind::Select;
        step.a = position();
        // The second number is counted from the first and may be negative: either -4 to 4, or the
        // way to another position. From 10 to position 4 it is -6.
        step.b = below(2) ? int(below(9)) - 4 : position() - step.a;
        break;
    case 18:
    case 19:
        step.kind = choice == 18 ? Kind::Clip : Kind::Primary;
        step.text = below(4) == 0 ? longText() : shortText();
        break;
    case 20:
    case 21:
        step.kind = Kind::Click;
        step.a = x();
        if (below(4) == 0)
            step.modifiers = Qt::ShiftModifier;
        break;
    case 22:
        step.kind = Kind::DoubleClick;
        step.a = x();
        break;
    case 23:
        step.kind = Kind::MiddleClick;
        step.a = x();
        break;
    case 24:
        step.kind = Kind::Drag;
        step.a = x();
        step.b = x();
        // Three drags in four keep this at 0; the others take -30 to 29.
        step.c = below(4) == 0 ? int(below(60)) - 30 : 0;
        break;
    case 25:
    case 26:
        step.kind = Kind::Commit;
        step.text = someText();
        if (below(3) == 0) {
            // One commit in three also gets a from -3 to 3 and b from 0 to 3; the rest leave both
            // as they were.
            step.a = int(below(7)) - 3;
            step.b = int(below(4));
        }
        break;
    case 27:
    case 28:
        step.kind = Kind::Preedit;
        step.text = someText();
        // From 0 up to and including the text's length. The added 1 also keeps the modulo from
        // dividing by zero when the text is empty.
        step.a = int(below(unsigned(expanded(step.text).size()) + 1));
        if (below(4) == 0) {
            step.b = int(below(5)) - 2;
            step.c = int(below(3));
        }
        break;
    case 29:
        step.kind = Kind::ImSelect;
        step.a = position();
        step.b = int(below(7)) - 3;
        break;
    case 30:
        step.kind = Kind::Drop;
        step.a = x();
        step.text = {{piece(), 1}};
        break;
    default:
        // Returns past the length update below, so keys that delete leave m_length as it is.
        return keyStep();
    }
    // The length is only an estimate: what these steps insert is added, but text they replace,
    // drops and pastes aren't counted. Positions drawn from it may therefore lie beyond the real
    // end.
    if (step.kind == Kind::Insert || step.kind == Kind::Type || step.kind == Kind::Commit)
        m_length += int(expanded(step.text).size());
    return step;
}

// Of 64 values, 0 to 2 give Ctrl+Z, 3 and 4 Ctrl+Shift+Z, 5 Ctrl+A and 6 a direction key. The
// others pair a key from the table with one of four modifier sets.
FieldStep StepDecoder::keyStep()
{
    FieldStep step;
    step.kind = Kind::Key;
    const unsigned choice = below(64);
    if (choice < 6) {
        // Undo, redo and Select All, often enough to reach deep in a history.
        step.key = choice < 5 ? Qt::Key_Z : Qt::Key_A;
        step.modifiers = choice >= 3 && choice < 5 ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
        return step;
    }
    if (choice == 6) {
        step.key = below(2) ? Qt::Key_Direction_L : Qt::Key_Direction_R;
        return step;
    }
    step.key = keys[below(keys.size())];
    step.modifiers = Qt::KeyboardModifiers(modifierSets[below(modifierSets.size())]);
    return step;
}

// An input method's text: none, or a piece once.
StepText StepDecoder::someText()
{
    StepText text;
    if (below(4) != 0)
        text.push_back({piece(), 1});
    return text;
}

// Reads up to the terminating zero, which is why the lone surrogate's array ends with one.
QString StepDecoder::piece() { return QString::fromUtf16(pieces[below(pieces.size())]); }

// One to four pieces, each repeated one to three times, so the text is never empty.
StepText StepDecoder::shortText()
{
    StepText text;
    const unsigned parts = 1 + below(4);
    for (unsigned i = 0; i < parts; ++i)
        text.push_back({piece(), int(1 + below(3))});
    return text;
}

// A filler up to a place just before or after each of one to three cuts,
// then a hard case there.
StepText StepDecoder::longText()
{
    StepText text;
    const QString filler = QString::fromUtf16(fillers[below(fillers.size())]);
    const unsigned cuts = 1 + below(3);
    int length = 0;
    for (unsigned k = 1; k <= cuts; ++k) {
        // From 4 before the cut to 2 after it, so that the hard case starts close to the cut on
        // either side.
        const int target = cut * int(k) + int(below(7)) - 4;
        // Whole fillers only, rounded down. With a target of 4096, the three characters of %2F fit
        // 1365 times and reach 4095.
        const int repeat = std::max(0, (target - length) / int(filler.size()));
        if (repeat > 0)
            text.push_back({filler, repeat});
        length += repeat * int(filler.size());
        // Single letters make up what the filler couldn't, one in that example, so the hard case
        // starts exactly at the target.
        if (length < target) {
            text.push_back({QStringLiteral("a"), target - length});
            length = target;
        }
        const QString across = QString::fromUtf16(hard[below(hard.size())]);
        text.push_back({across, 1});
        // Counting the hard case too keeps the next target measured from the text's true length.
        length += int(across.size());
    }
    if (below(2))
        text.push_back({piece(), 1});
    return text;
}

// Three draws in eight fall on 0 to 5, one within 5 of the end, one within 4 of one of the first
// three cuts, and three anywhere in the text. The draw near a cut ignores m_length, so it can lie
// past a short text's end.
int StepDecoder::position()
{
    switch (below(8)) {
    case 0:
    case 1:
    case 2:
        return int(below(6));
    case 3:
        return std::max(0, m_length - int(below(6)));
    case 4:
        return cut * int(1 + below(3)) + int(below(9)) - 4;
    default:
        // The added 1 lets the position after the last character be drawn too.
        return m_length > 0 ? int((byte() << 8 | byte()) % unsigned(m_length + 1)) : 0;
    }
}
