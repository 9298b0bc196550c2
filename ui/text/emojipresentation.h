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

    // For each UTF-16 unit of the text's first length (all where -1),
    // whether Qt takes it as emoji, read from the text's start; empty where
    // no unit is, as most texts have none.
    static std::vector<bool> of(QStringView text, qsizetype length = -1);
    // The same for the part of a text from one position to the other, read
    // from the first as Qt reads it in the whole text: out of step, its last
    // units take the classes of characters past the part's end.
    static std::vector<bool> ofPart(QStringView text, qsizetype from, qsizetype to);
    // The first place from from, where the reading is in step, up to to
    // where Qt's reading of the characters falls out of step with the units
    // it lays out: a high surrogate followed by a unit that is not a low
    // one, which Qt reads as one character with it; -1 where there is none.
    static qsizetype outOfStepAt(QStringView text, qsizetype from, qsizetype to);
    // The units at the text's end for which Qt, its reading of characters
    // run ahead of the units it lays out, reads the classes of characters
    // past the end: laid out alone, the text has none there, and those
    // units are not emoji.
    static qsizetype unitsReadPast(QStringView text);
};
