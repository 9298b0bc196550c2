#pragma once

class MemoDocument;
class QPoint;
class QRect;
class QWidget;

// What the text area's helpers (its accessible interface, its events for
// assistive tools, its context menu) need of the widget that shows a
// MemoDocument: the document, the places of its characters on screen, and
// the few moves only the widget's layout can make. Positions are the
// document's flat positions.
class MemoTextView {
public:
    virtual ~MemoTextView() = default;

    // The text shown and edited.
    virtual MemoDocument &document() = 0;
    virtual const MemoDocument &document() const = 0;
    // The widget the text is drawn on; the rectangles and points below are
    // in its coordinates.
    virtual QWidget *viewport() const = 0;

    // The cell of the character at position on its layout line: from the
    // line's x of the position to that of the next, the line's top and
    // height (as QAccessiblePlainTextEdit::characterRect builds it).
    virtual QRect characterRect(int position) const = 0;
    // The position nearest the point, as QPlainTextEdit::cursorForPosition:
    // above a paragraph's lines its start, below them its end, left or right
    // of a line its nearest end; never outside the text.
    virtual int positionAt(const QPoint &viewportPoint) const = 0;
    // Where the layout line holding position starts and ends, as
    // QTextCursor::StartOfLine and EndOfLine move to.
    virtual int lineStart(int position) const = 0;
    virtual int lineEnd(int position) const = 0;

    // Sets the document's anchor and caret, updates the view and shows the
    // caret (as QPlainTextEdit::setTextCursor), telling the widget's events
    // of the move.
    virtual void setSelection(int anchor, int position) = 0;
    // Scrolls the least that shows the character at position.
    virtual void ensureVisible(int position) = 0;
    virtual bool isReadOnly() const = 0;

protected:
    MemoTextView() = default;
    MemoTextView(const MemoTextView &) = default;
    MemoTextView &operator=(const MemoTextView &) = default;
};
