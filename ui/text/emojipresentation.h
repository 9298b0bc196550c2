#pragma once

#include <QStringView>

#include <vector>

// Which characters of a text Qt's layout, from Qt 6.9 on, takes as emoji to
// be drawn in colour: it reads the text as emoji sequences (Unicode's UTS
// #51: a flag, a keycap, a modifier or tag sequence, emoji joined by U+200D,
// an emoji with U+FE0F) and lays out each sequence as a run of its own, in
// an emoji script (QTextEngine::itemize with its emoji segmenter, qtbase
// 6.11).
class EmojiPresentation {
public:
    // Whether the running Qt reads emoji sequences: from 6.9 on, unless
    // QT_DISABLE_EMOJI_SEGMENTER turns it off (QFontEngine::disableEmojiSegmenter).
    static bool readByQt();

    // For each UTF-16 unit of the text, whether Qt takes it as emoji, read
    // from the text's start; empty where no unit is, as most texts have none.
    static std::vector<bool> of(QStringView text);
};
