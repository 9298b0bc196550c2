#pragma once

#include "changenotice.h"
#include "edithistory.h"
#include "linelayout.h"

#include <QList>
#include <QString>
#include <QTextLayout>

#include <functional>

class QInputMethodEvent;

// The model beneath the address field, and the record of each edit of its
// text that it tells.

// One edit of a line's text: the characters removed at the position and
// those put in their place; a text set whole is a change of all of it.
struct LineChange {
    int position;
    const QString &removed;
    const QString &inserted;
    bool whole;
};

// The model beneath a single-line edit, as `QWidgetLineControl` is beneath
// `QLineEdit` in qtbase 6.4: it holds the text, the caret and the selection,
// the maximum length, the undo history, the input method's preedit text and
// the text's direction, with the line's layout, and makes every edit. Each
// edit of the text is told once, as one change record, so that what follows
// the text (its ink, assistive tools) hears of it once. It needs no widget:
// the edit above turns events into its calls, tells of the changes and
// paints.
class LineControl {
public:
    using Listener = std::function<void(const LineChange &)>;

    LineControl();
    LineControl(const LineControl &) = delete;
    LineControl &operator=(const LineControl &) = delete;

    void setListener(Listener listener) { m_listener = std::move(listener); }

    const QString &text() const { return m_text; }
    // Counts the changes of the text, so that a change is told without
    // keeping a copy of a text megabytes long.
    unsigned revision() const { return m_revision; }
    // The line as it stands, for an edit about to be made to tell of it.
    StateBeforeChange stateBeforeChange() const { return {m_revision, m_cursor, m_anchor, !m_preedit.isEmpty()}; }
    // The same before a change that commits the input method's preedit text
    // first: the commit, which the input method may send as an event of its
    // own, is told apart.
    StateBeforeChange commitPreeditBeforeChange();
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    int cursor() const { return m_cursor; }
    int anchor() const { return m_anchor; }
    bool hasSelectedText() const { return m_cursor != m_anchor; }
    QString selectedText() const;
    int selectionStart() const;
    int selectionEnd() const;
    int selectionLength() const;

    // Whether the text differs from where the history stood when it was set
    // or called unmodified: an undo back there is no modification, as
    // `QWidgetLineControl::isModified` has it in qtbase 6.4.
    bool isModified() const { return m_modified || m_history.state() != m_unmodifiedState; }
    void setModified(bool modified);

    bool isUndoAvailable() const { return !m_readOnly && m_history.canUndo(); }
    bool isRedoAvailable() const { return !m_readOnly && m_history.canRedo(); }

    const QString &preedit() const { return m_preedit; }
    // The caret's offset in the preedit text, -1 with none shown yet.
    int preeditCursor() const { return m_preeditCursor; }
    bool hidesCaret() const { return m_hideCaret; }

    // The direction the line is laid out in and the arrow keys move by: the
    // one a direction key chose, else the text's own, else the
    // application's for an empty text, as `QWidgetLineControl::layoutDirection`
    // gives it in qtbase 6.4. Found again once an edit of the text is done,
    // and given to the layout then.
    Qt::LayoutDirection layoutDirection() const { return m_direction; }
    // A direction key turns the line's layout, its alignment and its arrows
    // to that direction until another turns it back, as
    // `QWidgetLineControl::setLayoutDirection` does in qtbase 6.4.
    void setLayoutDirection(Qt::LayoutDirection direction);

    LineLayout &layout() { return m_layout; }
    const LineLayout &layout() const { return m_layout; }

    // Edits, each told to the listener as it changes the text.
    void setText(const QString &text);
    // Returns false where the maximum length cut the text short.
    bool insert(const QString &text);
    bool paste(const QString &text);
    void backspace();
    void del();
    void deleteSelectionApart();
    void deleteWord(bool forward);
    void deleteWordBackwardKey();
    void undo();
    void redo();
    bool processInputMethodEvent(const QInputMethodEvent &event);
    void commitPreedit();

    // The caret and the selection.
    void moveCursor(int position, bool mark);
    void setCursorPosition(int position);
    void setSelection(int start, int length);
    void selectAll();
    void deselect() { m_anchor = m_cursor; }
    void moveCharacter(bool forward, bool mark);
    void moveWord(bool forward, bool mark);
    void collapseSelection(bool toEnd);
    void selectWordAt(int position);

private:
    bool replaceSelection(const QString &text, EditHistory::Kind kind);
    void deleteSelection();
    void removeRange(int from, int to, EditHistory::Kind kind);
    void replaceRange(int from, int to, const QString &inserted, EditHistory::Kind kind);
    void applyEdit(int position, const QString &removed, const QString &inserted);
    bool moveInputMethodCaret(const QInputMethodEvent &event, bool input);
    void readInputMethodAttributes(const QInputMethodEvent &event);
    EditHistory::Selection selection() const { return {m_cursor, m_anchor}; }
    Qt::LayoutDirection foundDirection() const;
    void updateDirection();

    QString m_text;
    unsigned m_revision = 0;
    LineLayout m_layout{m_text};
    EditHistory m_history;
    Listener m_listener;
    int m_cursor = 0, m_anchor = 0;
    int m_maxLength = 32767;
    bool m_readOnly = false;
    bool m_modified = false;
    unsigned m_unmodifiedState = 0;
    Qt::LayoutDirection m_chosenDirection = Qt::LayoutDirectionAuto;
    Qt::LayoutDirection m_direction;
    // The revision the direction was found for.
    unsigned m_directionRevision = 0;

    QString m_preedit;
    int m_preeditCursor = -1;
    bool m_hideCaret = false;
};
