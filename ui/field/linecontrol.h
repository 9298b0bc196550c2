#pragma once

#include "edithistory.h"
#include "linelayout.h"

#include <QList>
#include <QString>
#include <QTextLayout>

#include <functional>

class QInputMethodEvent;

// One edit of a line's text: the characters removed at the position and
// those put in their place; a text set whole is a change of all of it.
struct TLineChange {
    int position;
    const QString &removed;
    const QString &inserted;
    bool whole;
};

// The model beneath a single-line edit, as `QWidgetLineControl` is beneath
// `QLineEdit` in qtbase 6.4: it holds the text, the caret and the selection,
// the maximum length, the undo history and the input method's preedit text,
// with the line's layout, and makes every edit. Each edit of the text is
// told once, as one change record, so that what follows the text (its ink,
// assistive tools) hears of it once. It needs no widget: the edit above
// turns events into its calls, tells of the changes and paints.
class TLineControl {
public:
    using Change = TLineChange;
    using Listener = std::function<void(const Change &)>;

    TLineControl();
    TLineControl(const TLineControl &) = delete;
    TLineControl &operator=(const TLineControl &) = delete;

    void setListener(Listener listener) { listener_ = std::move(listener); }

    const QString &text() const { return text_; }
    // Counts the changes of the text, so that a change is told without
    // keeping a copy of a text megabytes long.
    unsigned revision() const { return revision_; }
    int maxLength() const { return maxLength_; }
    void setMaxLength(int length);
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    int cursor() const { return cursor_; }
    int anchor() const { return anchor_; }
    bool hasSelectedText() const { return cursor_ != anchor_; }
    QString selectedText() const;
    int selectionStart() const;
    int selectionEnd() const;
    int selectionLength() const;

    // Whether the text differs from where the history stood when it was set
    // or called unmodified: an undo back there is no modification, as
    // `QWidgetLineControl::isModified` has it in qtbase 6.4.
    bool isModified() const { return modified_ || history_.state() != unmodifiedState_; }
    void setModified(bool modified);

    bool isUndoAvailable() const { return !readOnly_ && history_.canUndo(); }
    bool isRedoAvailable() const { return !readOnly_ && history_.canRedo(); }

    const QString &preedit() const { return preedit_; }
    // The caret's offset in the preedit text, -1 with none shown yet.
    int preeditCursor() const { return preeditCursor_; }
    bool hidesCaret() const { return hideCaret_; }

    // The direction a direction key chose, or the text's own (Auto for an
    // empty text none chose), as `QWidgetLineControl::layoutDirection` gives
    // it in qtbase 6.4.
    Qt::LayoutDirection layoutDirection() const;
    void setLayoutDirection(Qt::LayoutDirection direction) { chosenDirection_ = direction; }

    LineLayout &layout() { return layout_; }
    const LineLayout &layout() const { return layout_; }

    // Edits, each told to the listener as it changes the text.
    void setText(const QString &text);
    // Returns false where the maximum length cut the text short.
    bool insert(const QString &text);
    bool paste(const QString &text);
    void backspace();
    void del();
    void deleteSelection();
    void deleteSelectionApart();
    void deleteEndOfLine();
    void deleteCompleteLine();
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
    void deselect() { anchor_ = cursor_; }
    void moveCharacter(bool forward, bool mark);
    void moveWord(bool forward, bool mark);
    void collapseSelection(bool toEnd);
    void selectWordAt(int position);

private:
    bool replaceSelection(const QString &text, EditHistory::Kind kind);
    void removeRange(int from, int to, EditHistory::Kind kind);
    void replaceRange(int from, int to, const QString &inserted, EditHistory::Kind kind);
    void applyEdit(int position, const QString &removed, const QString &inserted);
    bool moveInputMethodCaret(const QInputMethodEvent &event, bool input);
    void readInputMethodAttributes(const QInputMethodEvent &event);
    EditHistory::Selection selection() const { return {cursor_, anchor_}; }

    QString text_;
    unsigned revision_ = 0;
    LineLayout layout_{text_};
    EditHistory history_;
    Listener listener_;
    int cursor_ = 0, anchor_ = 0;
    int maxLength_ = 32767;
    bool readOnly_ = false;
    bool modified_ = false;
    unsigned unmodifiedState_ = 0;
    Qt::LayoutDirection chosenDirection_ = Qt::LayoutDirectionAuto;

    QString preedit_;
    int preeditCursor_ = -1;
    bool hideCaret_ = false;
};
