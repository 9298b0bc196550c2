#pragma once

#include <QBasicTimer>
#include <QWidget>

#include <memory>

class InkHeight;
class QMenu;
class QStyleOptionFrame;
class LineActions;
class LineControl;
struct ChangeNotice;
struct LineActionOutcome;
struct LineChange;
struct StateBeforeChange;

// A single-line edit that looks and answers the keyboard, the mouse, drops
// and input methods as Qt's line edit does, for a text of any length: an
// address megabytes long is shown whole, each edit reshapes only the part of
// the line it touches, and a repaint draws only what is in view. Its undo
// keeps, for each step, the text each of its edits removed and inserted
// where it did, with characters typed, deleted or backspaced side by side
// folded into one edit (see EditHistory): a long paste is one step that
// holds the pasted text and what it replaced, undone at no cost per
// character. Assistive tools read its text at every offset.
//
// As `QLineEdit` stands on `QWidgetLineControl`, the edit stands on a line
// control (LineControl) that holds the text and its direction and makes
// every edit, and takes a key's action through LineActions; the edit turns
// events into actions and calls, tells of the changes, scrolls and paints.
class TEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(QString placeholderText READ placeholderText WRITE setPlaceholderText)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition)
    Q_PROPERTY(bool modified READ isModified WRITE setModified DESIGNABLE false)

public:
    explicit TEdit(QWidget *parent = nullptr);
    ~TEdit() override;

    QString text() const;
    int maxLength() const;
    void setMaxLength(int length);
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    QString placeholderText() const { return m_placeholder; }
    void setPlaceholderText(const QString &text);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    bool isModified() const;
    void setModified(bool modified);

    int cursorPosition() const;
    void setCursorPosition(int position);
    int cursorPositionAt(const QPoint &point) const;
    bool hasSelectedText() const;
    QString selectedText() const;
    int selectionStart() const;
    int selectionEnd() const;
    int selectionLength() const;
    void setSelection(int start, int length);
    void deselect();

    void insert(const QString &text);
    void del();
    void backspace();
    bool isUndoAvailable() const;
    bool isRedoAvailable() const;

    QMenu *createStandardContextMenu();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // Where the caret is drawn, with room either side, in the edit.
    QRect cursorRect() const;

public slots:
    void setText(const QString &text);
    void clear() { setText(QString()); }
    void selectAll();
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();

signals:
    void textChanged(const QString &text);
    void textEdited(const QString &text);
    void cursorPositionChanged(int oldPosition, int newPosition);
    void selectionChanged();
    void returnPressed();
    void editingFinished();
    void inputRejected();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void initStyleOption(QStyleOptionFrame *option) const;

private:
    void tell(const LineActionOutcome &outcome);
    void finishChange(const StateBeforeChange &before, const ChangeNotice &notice);
    void notifyCursor(const StateBeforeChange &before);
    void notifySelection();
    void textReplaced(const LineChange &change);
    void notifyWholeText(const QString &old);

    bool overridesShortcut(const QKeyEvent *event) const;
    void moveCursor(int position, bool mark);

    QRect contentsArea() const;
    QRect lineArea(const QRect &contents) const;
    int xToPosition(int x) const;
    qreal textLeft() const;
    int textHeight() const;
    bool shouldShowPlaceholder() const;
    void drawPlaceholder(QPainter &painter, const QRect &line) const;
    void scrollToCaret(int lineWidth, Qt::Alignment alignment);

    void setCaretVisible(bool visible);
    void restartBlinking();
    void stopBlinking();

    std::unique_ptr<LineControl> m_control;
    std::unique_ptr<LineActions> m_actions;
    bool m_edited = false;
    QString m_placeholder;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;

    // How far the text is scrolled left, in whole pixels.
    qreal m_hscroll = 0;
    // The height the text line is centred in, known until the text changes.
    std::unique_ptr<InkHeight> m_inkHeight;
    mutable int m_textHeight = -1;

    // The caret shows while the edit has the focus (or a drag hovers) and
    // blinks while it does; as in Qt's line edit, its blink starts off until
    // the edit first has the focus.
    bool m_caretVisible = false;
    bool m_caretOn = false;
    QBasicTimer m_blinkTimer;
    QBasicTimer m_tripleClickTimer;
    QPoint m_tripleClickAt, m_pressedAt;
};
