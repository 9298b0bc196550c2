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

} // namespace

bool EmojiPresentation::readByQt()
{
    static const bool read = QLibraryInfo::version() >= QVersionNumber(6, 9) &&
        qEnvironmentVariableIntValue("QT_DISABLE_EMOJI_SEGMENTER") <= 0;
    return read;
}

std::vector<bool> EmojiPresentation::of(QStringView text)
{
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return mayBeEmoji(c.unicode()); }))
        return {};
    std::vector<Kind> kinds;
    std::vector<int> units; // where each code point starts
    kinds.reserve(size_t(text.size()));
    units.reserve(size_t(text.size()) + 1);
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text.at(i).unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
        units.push_back(int(i));
        kinds.push_back(kindOf(c));
        i += pair ? 2 : 1;
    }
    units.push_back(int(text.size()));
    std::vector<bool> emoji(size_t(text.size()), false);
    bool any = false;
    const SequenceReader reader(kinds);
    for (int p = 0; p < int(kinds.size());) {
        bool isEmoji = false;
        const int length = std::min(reader.read(p, isEmoji), int(kinds.size()) - p);
        if (isEmoji) {
            std::fill(emoji.begin() + units[size_t(p)], emoji.begin() + units[size_t(p + length)], true);
            any = true;
        }
        p += length;
    }
    return any ? emoji : std::vector<bool>();
}
