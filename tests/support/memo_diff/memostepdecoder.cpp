#include "memostepdecoder.h"

#include "memopair.h"

#include <array>

namespace {

using Kind = MemoStep::Kind;

// Characters of every kind a text area meets: ASCII words and blanks that
// wrap, an address's punctuation, marks, non-Latin scripts, right-to-left
// text, CJK, emoji sequences, a no-break space and tabs.
const std::array<const char16_t *, 26> pieces{u"a", u"word", u" ", u"  ", u".", u"/", u"-", u"x y z",
    u"http://www.example.com/", u"%2F", u"e\u0301", u"\u0434\u043e\u043c", u"\u4e2d\u6587",
    u"\u05d3\u05e3 \u05d1\u05d3\u05d9\u05e7\u05d4", u"\u0645\u0631\u062d\u0628\u0627", u"\U0001F600",
    u"\U0001F469\u200D\U0001F469\u200D\U0001F467", u"\U0001F1EB\U0001F1F7", u"\U0001F44D\U0001F3FD", u"\u2764\ufe0f",
    u"\u00a0", u"\t", u"<BODY onLoad=\"popUp()\">", u"function popUp(page) {", u"QUJD+/ab", u"\U0001D400"};

// What a long address repeats: a letter that never wraps, base64 that
// wraps at '/' and '+', escapes, words, CJK.
const std::array<const char16_t *, 6> fillers{u"a", u"QUJDRA+/eHl6", u"%2F", u"ab ", u"\u4e2d", u"aB0+"};

// The lengths of long addresses: from where Qt's text area still lays out
// a line at once to hundreds of thousands of characters.
constexpr std::array<int, 5> longLengths{10000, 20000, 40000, 100000, 300000};

constexpr std::array<Qt::Key, 21> keys{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Space, Qt::Key_Left,
    Qt::Key_Right, Qt::Key_End, Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z, Qt::Key_Y};

constexpr std::array<Qt::KeyboardModifiers::Int, 4> modifierSets{
    0, Qt::ShiftModifier, Qt::ControlModifier, Qt::ControlModifier | Qt::ShiftModifier};

constexpr std::array<QSize, 4> sizes{{{609, 289}, {300, 200}, {180, 90}, {800, 420}}};

} // namespace

MemoStepDecoder::MemoStepDecoder(const std::uint8_t *data, std::size_t size, Lines lines)
    : m_data(data)
    , m_size(size)
    , m_lines(lines)
    , m_areaSize(MemoPair::memoSize)
{
}

MemoSteps MemoStepDecoder::steps(std::size_t most)
{
    MemoSteps steps;
    if (!atEnd())
        steps.push_back(textStep());
    while (!atEnd() && steps.size() < most)
        steps.push_back(nextStep());
    return steps;
}

// Lines as they are, or a snippet around an address short or long.
MemoStep MemoStepDecoder::textStep()
{
    MemoStep step;
    const bool isLong = m_lines == Lines::Long || (m_lines == Lines::Either && below(3) == 0);
    if (isLong) {
        step.kind = Kind::Generate;
        step.text = longAddress();
    } else if (below(2)) {
        step.kind = Kind::Lines;
        step.text = shortLines();
    } else {
        step.kind = Kind::Generate;
        step.text = shortText();
    }
    return step;
}

MemoStep MemoStepDecoder::nextStep()
{
    MemoStep step;
    const unsigned choice = below(34);
    switch (choice) {
    case 0:
        if (m_lines == Lines::Long)
            return keyStep();
        return textStep();
    case 1:
    case 2:
    case 3:
        step.kind = Kind::Type;
        step.text = {{below(2) ? QString(QChar(u'a' + below(4))) : piece(), 1}};
        return step;
    case 16:
    case 17:
    case 18:
        step = pointStep(Kind::Click);
        if (below(4) == 0)
            step.modifiers = Qt::ShiftModifier;
        return step;
    case 19:
        return pointStep(Kind::DoubleClick);
    case 20:
        return pointStep(Kind::TripleClick);
    case 21:
        return pointStep(Kind::MiddleClick);
    case 22:
    case 23:
        step = pointStep(Kind::Drag);
        step.c = x();
        step.d = y();
        return step;
    case 24:
    case 25: {
        step.kind = Kind::Wheel;
        const int delta = 120 * (int(below(5)) - 2);
        if (below(3) == 0)
            step.a = delta;
        else
            step.b = delta;
        return step;
    }
    case 26: {
        step.kind = Kind::Resize;
        m_areaSize = sizes[below(sizes.size())];
        step.a = m_areaSize.width();
        step.b = m_areaSize.height();
        return step;
    }
    case 27:
        step.kind = Kind::SelectAll;
        return step;
    case 28:
        step.kind = Kind::Copy;
        return step;
    case 29:
        step.kind = Kind::Clip;
        step.text = below(3) == 0 ? shortLines() : shortText();
        return step;
    default:
        return keyStep();
    }
}

MemoStep MemoStepDecoder::keyStep()
{
    MemoStep step;
    step.kind = Kind::Key;
    const unsigned choice = below(64);
    if (choice < 8) {
        // Undo, redo and Ctrl+End, often enough to reach deep in a history
        // and far down a long text.
        static constexpr std::array<Qt::Key, 8> often{
            Qt::Key_Z, Qt::Key_Z, Qt::Key_Z, Qt::Key_Z, Qt::Key_Y, Qt::Key_End, Qt::Key_End, Qt::Key_Home};
        step.key = often[choice];
        step.modifiers = choice == 3 ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
        return step;
    }
    step.key = keys[below(keys.size())];
    step.modifiers = Qt::KeyboardModifiers(modifierSets[below(modifierSets.size())]);
    return step;
}

MemoStep MemoStepDecoder::pointStep(MemoStep::Kind kind)
{
    MemoStep step;
    step.kind = kind;
    step.a = x();
    step.b = y();
    return step;
}

QString MemoStepDecoder::piece() { return QString::fromUtf16(pieces[below(pieces.size())]); }

StepText MemoStepDecoder::shortText()
{
    StepText text;
    const unsigned parts = 1 + below(4);
    for (unsigned i = 0; i < parts; ++i)
        text.push_back({piece(), int(1 + below(8))});
    return text;
}

StepText MemoStepDecoder::shortLines()
{
    StepText text;
    const unsigned lines = 1 + below(6);
    for (unsigned i = 0; i < lines; ++i) {
        if (i > 0)
            text.push_back({QStringLiteral("\n"), 1});
        const unsigned parts = below(4);
        for (unsigned j = 0; j < parts; ++j)
            text.push_back({piece(), int(1 + below(12))});
    }
    return text;
}

// An address tens of thousands of characters long: a web page's or a
// data: address of base64, a filler repeated, with one piece of another
// kind somewhere inside.
StepText MemoStepDecoder::longAddress()
{
    StepText text;
    text.push_back(
        {below(2) ? QStringLiteral("http://www.example.com/") : QStringLiteral("data:image/png;base64,"), 1});
    const QString filler = QString::fromUtf16(fillers[below(fillers.size())]);
    const int length = longLengths[below(longLengths.size())];
    const int repeat = length / int(filler.size());
    if (below(2)) {
        const int before = int(below(unsigned(repeat)));
        text.push_back({filler, before});
        text.push_back({piece(), 1});
        text.push_back({filler, repeat - before});
    } else {
        text.push_back({filler, repeat});
    }
    if (below(2))
        text.push_back({QStringLiteral(".html"), 1});
    return text;
}
