#pragma once

#include "difference.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QLineEdit;
class TEdit;

// What a field shows and answers after a step: its text, caret and
// selection, its undo and redo, what it left on the clipboard and the
// primary selection, how it took a key, what it told by its signals, its
// answers to an input method and to hit-tests, and its pixels.
struct FieldSnapshot {
    QString text;
    int cursor = 0, selectionStart = -1, selectionLength = 0;
    QString selectedText;
    bool undoAvailable = false, redoAvailable = false, modified = false;
    QString clipboard, primary;
    std::optional<bool> shortcutOverridden, keyAccepted;
    int imCursor = 0, imAnchor = 0;
    QString imSurroundingText, imCurrentSelection;
    QRect imCursorRectangle;
    QList<int> hits;
    QImage picture;
    // How often the step had the field tell that its text changed, that the
    // user edited it, that Return was pressed, that input was refused.
    int textChanged = 0, textEdited = 0, returnPressed = 0, inputRejected = 0;
    // Qt's text layout draws a line only up to 2^23 pixels wide.
    bool drawnWhole = true;
};

FieldSnapshot snapshotOf(QLineEdit &edit);
FieldSnapshot snapshotOf(TEdit &edit);

std::optional<Difference> firstDifference(const FieldSnapshot &qt, const FieldSnapshot &ours);
