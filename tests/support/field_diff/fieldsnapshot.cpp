/*
 * Reads the state of a QLineEdit or a TEdit into a FieldSnapshot and compares two such snapshots.
 * One template does the reading for both classes, so each field is asked the same questions in the
 * same order. The comparison stops at one result: plain values and texts come first, then
 * hit-tests, the caret's rectangle and finally the pixels, so a difference in an early item hides
 * those after it.
 */
#include "fieldsnapshot.h"

#include "tedit.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineEdit>

#include <cstdlib>

namespace {

// The x coordinates the hit-tests ask about: the field's edges, inside it and
// beyond its end.
QList<int> hitXs(int width) { return {1, 17, 53, width / 2, width - 4, width + 30}; }

// Leaves shortcutOverridden, keyAccepted and the four signal counts at their defaults: they belong
// to a step, not to the field's state, and can't be asked of the field afterwards.
template <typename Edit>
FieldSnapshot snapshot(Edit &edit)
{
    FieldSnapshot shot;
    // Painting scrolls Qt's line edit to its caret, which its hit-tests then
    // follow: the picture comes first.
    shot.picture = edit.grab().toImage();
    // 1 << 23 is 8388608 pixels; a text at or above that width has its picture left out of the
    // comparison.
    shot.drawnWhole = QFontMetricsF(edit.font()).horizontalAdvance(edit.text()) < (1 << 23);
    shot.text = edit.text();
    shot.cursor = edit.cursorPosition();
    shot.selectionStart = edit.selectionStart();
    shot.selectionLength = edit.selectionLength();
    shot.selectedText = edit.selectedText();
    shot.undoAvailable = edit.isUndoAvailable();
    shot.redoAvailable = edit.isRedoAvailable();
    shot.modified = edit.isModified();
    // The clipboard belongs to the whole application, so this reads what was last put there, by
    // whichever field.
    shot.clipboard = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    shot.primary = QGuiApplication::clipboard()->text(QClipboard::Selection);
    shot.imCursor = edit.inputMethodQuery(Qt::ImCursorPosition).toInt();
    shot.imAnchor = edit.inputMethodQuery(Qt::ImAnchorPosition).toInt();
    shot.imSurroundingText = edit.inputMethodQuery(Qt::ImSurroundingText).toString();
    shot.imCurrentSelection = edit.inputMethodQuery(Qt::ImCurrentSelection).toString();
    shot.imCursorRectangle = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // Answers keep the order of hitXs, so the same index in two snapshots stands for the same
    // question. A width of 200 asks at 1, 17, 53, 100, 196 and 230.
    for (const int x : hitXs(edit.width()))
        shot.hits << edit.cursorPositionAt(QPoint(x, edit.height() / 2));
    return shot;
}

// Empty when the values are equal; otherwise holds the label and both values as text, Qt's first.
template <typename Value>
std::optional<Difference> valueDifference(const char *what, const Value &qt, const Value &ours)
{
    if (qt == ours)
        return std::nullopt;
    const auto text = [](const Value &value) {
        if constexpr (std::is_same_v<Value, bool>)
            return QString::fromLatin1(value ? "true" : "false");
        else
            return QString::number(value);
    };
    return Difference{QLatin1String(what), text(qt), text(ours)};
}

QString rectangle(const QRect &r)
{
    // A rectangle at 4,2 that is 1 wide and 17 high reads "4,2 1x17".
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString numbers(const QList<int> &list)
{
    QStringList parts;
    for (const int n : list)
        parts << QString::number(n);
    return parts.join(u' ');
}

} // namespace

// The template is local to this file, so these two overloads are what callers can reach.
FieldSnapshot snapshotOf(QLineEdit &edit) { return snapshot(edit); }
FieldSnapshot snapshotOf(TEdit &edit) { return snapshot(edit); }

std::optional<Difference> firstDifference(const FieldSnapshot &qt, const FieldSnapshot &ours)
{
    // The predicates in knowndifferences.cpp match these labels by their exact text, so a renamed
    // label must be changed there too. Every entry is computed before the loop picks the first
    // that holds a difference. An unset shortcut or key answer counts as false.
    const std::optional<Difference> differences[] = {
        Differences::inText("text", qt.text, ours.text),
        valueDifference("cursor", qt.cursor, ours.cursor),
        valueDifference("selection start", qt.selectionStart, ours.selectionStart),
        valueDifference("selection length", qt.selectionLength, ours.selectionLength),
        Differences::inText("selected text", qt.selectedText, ours.selectedText),
        valueDifference("undo available", qt.undoAvailable, ours.undoAvailable),
        valueDifference("redo available", qt.redoAvailable, ours.redoAvailable),
        valueDifference("modified", qt.modified, ours.modified),
        Differences::inText("clipboard", qt.clipboard, ours.clipboard),
        Differences::inText("primary selection", qt.primary, ours.primary),
        valueDifference(
            "shortcut override", qt.shortcutOverridden.value_or(false), ours.shortcutOverridden.value_or(false)),
        valueDifference("key accepted", qt.keyAccepted.value_or(false), ours.keyAccepted.value_or(false)),
        valueDifference("textChanged signals", qt.textChanged, ours.textChanged),
        valueDifference("textEdited signals", qt.textEdited, ours.textEdited),
        valueDifference("returnPressed signals", qt.returnPressed, ours.returnPressed),
        valueDifference("inputRejected signals", qt.inputRejected, ours.inputRejected),
        valueDifference("input method cursor", qt.imCursor, ours.imCursor),
        valueDifference("input method anchor", qt.imAnchor, ours.imAnchor),
        Differences::inText("input method surrounding text", qt.imSurroundingText, ours.imSurroundingText),
        Differences::inText("input method selection", qt.imCurrentSelection, ours.imCurrentSelection),
    };
    for (const std::optional<Difference> &difference : differences)
        if (difference)
            return difference;
    if (qt.hits != ours.hits)
        return Difference{QStringLiteral("hit-tests"), numbers(qt.hits), numbers(ours.hits)};
    // The input method's window is placed by the caret's rectangle: a pixel
    // either way along the line places it as well.
    const QRect &qtCaret = qt.imCursorRectangle, &ourCaret = ours.imCursorRectangle;
    // Carets at x 10 and 11 pass, 10 and 12 differ; y and size must match exactly.
    if (std::abs(qtCaret.x() - ourCaret.x()) > 1 || qtCaret.y() != ourCaret.y() || qtCaret.size() != ourCaret.size())
        return Difference{QStringLiteral("input method cursor rectangle"), rectangle(qt.imCursorRectangle),
            rectangle(ours.imCursorRectangle)};
    // Only Qt's flag decides, as the width limit is that of Qt's layout.
    if (qt.drawnWhole)
        return Differences::inPixels(qt.picture, ours.picture);
    return std::nullopt;
}
