// EmojiPresentation: Qt's emoji segmenter's classes and its reading of
// emoji sequences, over ICU's character properties.

#include "emojipresentation.h"

#include <QLibraryInfo>
#include <QVersionNumber>

#include <unicode/uchar.h>

#include <algorithm>

namespace {

// The classes Qt sorts code points into before reading the sequences, in
// its order of tests (QTextEngine::itemize).
enum class Kind : unsigned char {
    TextPresentation, // an emoji shown as text unless U+FE0F follows
    EmojiPresentation,
    ModifierBase,
    Modifier,
    RegionalIndicator,
    KeycapBase, // 0-9, # and *
    EnclosingKeycap,
    EnclosingCircleBackslash,
    Joiner,
    TextSelector,  // U+FE0E
    EmojiSelector, // U+FE0F
    TagBase,
    Tag,
    TagEnd,
    Other,
};

Kind kindOf(char32_t c)
{
    switch (c) {
    case 0x20e3:
        return Kind::EnclosingKeycap;
    case 0x20e0:
        return Kind::EnclosingCircleBackslash;
    case 0xfe0e:
        return Kind::TextSelector;
    case 0xfe0f:
        return Kind::EmojiSelector;
    case 0x200d:
        return Kind::Joiner;
    case 0x1f3f4:
        return Kind::TagBase;
    case 0xe007f:
        return Kind::TagEnd;
    case u'#':
    case u'*':
        return Kind::KeycapBase;
    default:
        break;
    }
    // No emoji in the basic plane lies above U+3299 (but the selectors).
    if (c > 0x3299 && c < 0x10000)
        return Kind::Other;
    if ((c >= 0xe0030 && c <= 0xe0039) || (c >= 0xe0061 && c <= 0xe007a))
        return Kind::Tag;
    if (c >= 0x1f1e6 && c <= 0x1f1ff)
        return Kind::RegionalIndicator;
    if (c >= u'0' && c <= u'9')
        return Kind::KeycapBase;
    if (u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI_MODIFIER_BASE))
        return Kind::ModifierBase;
    if (u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI_MODIFIER))
        return Kind::Modifier;
    if (u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI_PRESENTATION))
        return Kind::EmojiPresentation;
    if (u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI))
        return Kind::TextPresentation;
    return Kind::Other;
}

bool isAnyEmoji(Kind kind)
{
    return kind == Kind::TextPresentation || kind == Kind::EmojiPresentation || kind == Kind::KeycapBase ||
        kind == Kind::ModifierBase || kind == Kind::TagBase;
}

// The reader of emoji sequences over the classes of a text's code points:
// at each place it takes the longest sequence that starts there (UTS #51's
// grammar as the emoji segmenter Qt carries writes it), the text
// presentation of an emoji with U+FE0E first, and else one code point.
class SequenceReader {
public:
    explicit SequenceReader(const std::vector<Kind> &kinds)
        : m_kinds(kinds)
    {
    }

    // The length in code points of what is read at p, and whether it is emoji.
    int read(int p, bool &emoji) const
    {
        if (isAnyEmoji(at(p)) && at(p + 1) == Kind::TextSelector) {
            emoji = false;
            return 2;
        }
        const int length = longestSequence(p);
        emoji = length > 0;
        return std::max(length, 1);
    }

private:
    Kind at(int p) const { return p < int(m_kinds.size()) ? m_kinds[size_t(p)] : Kind::Other; }

    int longestSequence(int p) const
    {
        const Kind c = at(p), next = at(p + 1);
        int longest = 0;
        if (c == Kind::EmojiPresentation || c == Kind::TagBase || c == Kind::ModifierBase)
            longest = 1;
        if (isAnyEmoji(c) && (next == Kind::EmojiSelector || next == Kind::EnclosingCircleBackslash))
            longest = 2;
        if ((c == Kind::ModifierBase && next == Kind::Modifier) ||
            (c == Kind::RegionalIndicator && next == Kind::RegionalIndicator))
            longest = 2;
        if (c == Kind::KeycapBase && next == Kind::EmojiSelector && at(p + 2) == Kind::EnclosingKeycap)
            longest = 3;
        if (c == Kind::TagBase && next == Kind::Tag) {
            int end = p + 1;
            while (at(end) == Kind::Tag)
                ++end;
            if (at(end) == Kind::TagEnd)
                longest = std::max(longest, end + 1 - p);
        }
        return std::max(longest, joinedSequence(p));
    }

    // The longest run of two or more elements joined by U+200D from p, each
    // an emoji, with U+FE0F or a modifier after it or alone; 0 if none.
    int joinedSequence(int p) const
    {
        int longest = 0;
        extendJoined(p, p, 0, longest);
        return longest;
    }

    void extendJoined(int start, int element, int elements, int &longest) const
    {
        const Kind c = at(element);
        if (!isAnyEmoji(c))
            return;
        const auto after = [&](int end) {
            if (elements + 1 >= 2)
                longest = std::max(longest, end - start);
            if (at(end) == Kind::Joiner)
                extendJoined(start, end + 1, elements + 1, longest);
        };
        after(element + 1);
        const Kind next = at(element + 1);
        if (next == Kind::EmojiSelector || (c == Kind::ModifierBase && next == Kind::Modifier))
            after(element + 2);
    }

    const std::vector<Kind> &m_kinds;
};

// Whether a UTF-16 unit may belong to an emoji sequence: every sequence
// holds an emoji shown as such (from U+231A in the basic plane, up to
// U+3299), a surrogate pair, U+200D, U+20E0 or U+FE0F.
bool mayBeEmoji(char16_t unit)
{
    return (unit >= 0x231a && unit <= 0x3299) || QChar::isSurrogate(unit) || unit == 0x200d || unit == 0x20e0 ||
        unit == 0xfe0f;
}

bool isSurrogatePair(QStringView text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
}

} // namespace

bool EmojiPresentation::readByQt()
{
    static const bool read = QLibraryInfo::version() >= QVersionNumber(6, 9) &&
        qEnvironmentVariableIntValue("QT_DISABLE_EMOJI_SEGMENTER") <= 0;
    return read;
}

// Qt reads the text's characters for its classes pairing a high surrogate
// with whatever unit follows it, but steps through the units it lays out
// pairing it only with a low surrogate, taking the next class at each step
// (QTextEngine::itemize): past a high surrogate without its low one, every
// unit takes the class of the character after it, and a unit past the last
// class is not emoji.
std::vector<bool> EmojiPresentation::of(QStringView text, qsizetype length)
{
    if (length < 0)
        length = text.size();
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return mayBeEmoji(c.unicode()); }))
        return {};
    std::vector<Kind> kinds;
    kinds.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        kinds.push_back(kindOf(c));
    }
    std::vector<bool> inSequence(kinds.size(), false);
    bool any = false;
    const SequenceReader reader(kinds);
    for (int p = 0; p < int(kinds.size());) {
        bool isEmoji = false;
        const int length = std::min(reader.read(p, isEmoji), int(kinds.size()) - p);
        if (isEmoji) {
            std::fill_n(inSequence.begin() + p, length, true);
            any = true;
        }
        p += length;
    }
    if (!any)
        return {};
    std::vector<bool> emoji(size_t(length), false);
    size_t kind = 0;
    for (qsizetype i = 0; i < length; ++kind) {
        const qsizetype width = std::min<qsizetype>(isSurrogatePair(text, i) ? 2 : 1, length - i);
        if (kind < inSequence.size() && inSequence[kind])
            std::fill_n(emoji.begin() + i, width, true);
        i += width;
    }
    return emoji;
}

// Reads on past the part as many characters as its units read past it, at
// most two units each, and a few more for a sequence that may run on from
// them.
std::vector<bool> EmojiPresentation::ofPart(QStringView text, qsizetype from, qsizetype to)
{
    const QStringView part = text.mid(from, to - from);
    if (std::none_of(part.begin(), part.end(), [](QChar c) { return mayBeEmoji(c.unicode()); }))
        return {};
    const qsizetype past = unitsReadPast(part);
    if (past == 0)
        return of(part);
    constexpr qsizetype sequenceReach = 32;
    return of(text.mid(from, std::min(text.size() - from, part.size() + 2 * past + sequenceReach)), part.size());
}

qsizetype EmojiPresentation::unitsReadPast(QStringView text)
{
    if (outOfStepAt(text, 0, text.size()) < 0)
        return 0;
    qsizetype characters = 0;
    for (qsizetype i = 0; i < text.size(); ++characters)
        i += text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    qsizetype i = 0;
    for (qsizetype step = 0; i < text.size() && step < characters; ++step)
        i += isSurrogatePair(text, i) ? 2 : 1;
    return text.size() - i;
}

// The text is looked through in blocks without a branch first, as most
// texts, megabytes long, have no surrogate at all.
qsizetype EmojiPresentation::outOfStepAt(QStringView text, qsizetype from, qsizetype to)
{
    constexpr qsizetype block = 4096;
    const char16_t *units = text.utf16();
    to = std::min(to, text.size() - 1);
    for (qsizetype start = from; start < to; start += block) {
        const qsizetype end = std::min(to, start + block);
        bool found = false;
        for (qsizetype i = start; i < end; ++i)
            found |= QChar::isHighSurrogate(units[i]);
        if (!found)
            continue;
        for (qsizetype i = start; i < end; ++i) {
            if (QChar::isHighSurrogate(units[i]) && !QChar::isLowSurrogate(units[i + 1]))
                return i;
        }
    }
    return -1;
}
