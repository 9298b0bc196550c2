#pragma once

#include "memocontentschange.h"

class MemoDocument;
class QWidget;

// The events Qt's plain-text edit sends assistive tools, for the output
// window's text area to send at the same moments and in the same order: the
// text inserted, removed or replaced by each edit (QWidgetTextControlPrivate's
// _q_contentsChanged), the caret moved (QPlainTextEditPrivate's
// cursorPositionChanged, also when an edit pushes the caret on) and the
// selection changed (QWidgetTextControlPrivate's selectionChanged). Qt's
// plain-text edit sends no value change.
//
// The widget tells it each MemoChange the document tells, then edited()
// once an edit is made (a key, a paste, a cut, an append: one of
// QTextDocument's edit blocks), steppedThroughHistory() after an undo or
// redo step, or moved() after the caret or anchor moved without an edit;
// before MemoDocument::clear, clearing(), and before the text is replaced
// as QPlainTextEdit::setPlainText replaces it (a clear, the text put in,
// the caret at the start), settingText(); each then edited().
class MemoAccessibleEvents {
public:
    // Both outlive this; the caret and anchor are the document's now.
    MemoAccessibleEvents(QWidget *widget, const MemoDocument &document);

    void changed(const MemoChange &change) { m_contents.changed(change); }
    void clearing();
    void settingText();
    // What an edit did, which decides whether Qt tells the caret as the
    // change meets the text control's cursor:
    // PutIn: text put in (MemoDocument::insertText, a paste, appendLines),
    //   or a removal made by a cursor that moves with it (an assistive
    //   tool's from its anchor on): told wherever the change reaches it.
    // TakenOut: text taken out by Delete, Backspace, a cut or
    //   removeSelectedText, and a word delete over a selection: told where
    //   the caret ends elsewhere.
    // NextWordTakenOut: deleteNextWord with nothing selected, which Qt
    //   makes by selecting to the word's end: told, as reached.
    // PreviousWordTakenOut: deletePreviousWord with nothing selected, which
    //   Qt makes by selecting back to the word's start: not told.
    enum class Edit { PutIn, TakenOut, NextWordTakenOut, PreviousWordTakenOut };
    // The edit's text events; the caret where the edit reached it, as Qt's
    // document moves the edit's cursor; the selection as the edit left it;
    // then, where the document's caret and anchor are elsewhere now (as
    // after an append, which sets the caret), the move there.
    void edited(Edit edit);
    // As edited(), but as QWidgetTextControl::undo and redo put the caret
    // where the step leaves it: with no selection event, and a caret event
    // if it moved from where it was before the step. (Qt first tells the
    // caret and selection where the step's changes pushed its cursor, which
    // hangs on whether the undone edit's cursor kept its place, which the
    // model does not record: this tells them where the gathered change
    // pushes a cursor that moves with it.)
    void steppedThroughHistory();
    // The selection, then the caret, where they moved.
    void moved();

private:
    struct Caret {
        int anchor = 0;
        int position = 0;
    };
    Caret now() const;
    // Tells the changes, the edit's cursor following them, and its caret as
    // the caret is told for the kind of edit.
    enum class CaretTold { WhereMoved, WhereReached, Never };
    void followChanges(CaretTold told);
    void sendContentsChange(const MemoContentsChange::Range &range) const;
    void sendCaret(int position) const;
    // As QWidgetTextControlPrivate::selectionChanged against the last
    // selection it told.
    void selectionNow(Caret caret);
    void moveTo(Caret caret);
    void cleared();
    void textSet();

    QWidget *m_widget;
    const MemoDocument &m_document;
    MemoContentsChange m_contents;
    // Qt's text control's cursor, and the selection it last told of
    // (lastSelectionAnchor and lastSelectionPosition).
    Caret m_cursor;
    Caret m_told;
    enum class Replacing { No, Clearing, SettingText };
    Replacing m_replacing = Replacing::No;
};
