#pragma once

#include "difference.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

class MemoUnderTest;

// A scroll bar's value and range.
struct ScrollState {
    int value = 0, minimum = 0, maximum = 0, pageStep = 0;
    bool visible = false;
    bool operator==(const ScrollState &) const = default;
};

// What a text area shows and holds after a step: its text, caret and
// anchor, what it left on the clipboard and the primary selection (the
// text and the formats offered), its scroll bars and its viewport's pixels.
struct MemoSnapshot {
    QString text;
    int position = 0, anchor = 0;
    QString clipboard, primary;
    QStringList clipboardFormats, primaryFormats;
    ScrollState horizontal, vertical;
    QImage picture;
};

MemoSnapshot snapshotOf(MemoUnderTest &memo);

std::optional<Difference> firstDifference(const MemoSnapshot &qt, const MemoSnapshot &ours);
