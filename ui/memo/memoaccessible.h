#pragma once

#include <QAccessibleWidget>

class MemoAccessibleEvents;
class MemoDocument;
class MemoTextView;

// What assistive tools read and change of the output window's text area:
// its value, its text piece by piece, the caret, the selection and the
// characters' places on screen, as QAccessiblePlainTextEdit answers for
// Qt's plain-text edit in qtbase 6.4 (through QAccessibleTextWidget), on
// the view the widget gives. Every query reads the text around its offset
// alone, so it is answered at once at any length of text.
class MemoAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    // The view is the widget's; both outlive this, as do the widget's
    // events, if given, which are told of the edits made here (as Qt's
    // text control hears of an assistive tool's edits from its document).
    MemoAccessible(QWidget *widget, MemoTextView *view, MemoAccessibleEvents *events = nullptr);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override;
    QString textAfterOffset(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override;
    QString textAtOffset(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    struct Cursor;
    Cursor textCursor() const;
    Cursor cursorForRange(int startOffset, int endOffset) const;
    std::pair<int, int> boundariesAt(int position, QAccessible::TextBoundaryType boundaryType) const;
    QString piece(std::pair<int, int> range, int *startOffset, int *endOffset) const;
    std::pair<int, int> pieceBefore(int offset, QAccessible::TextBoundaryType boundaryType) const;
    std::pair<int, int> pieceAfter(int offset, QAccessible::TextBoundaryType boundaryType) const;
    void replace(const Cursor &range, const QString &text);
    MemoDocument &document() const;

    MemoTextView *m_view;
    MemoAccessibleEvents *m_events;
};
