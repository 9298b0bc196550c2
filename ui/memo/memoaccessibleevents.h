#pragma once

#include "memocontentschange.h"

class MemoDocument;
class QWidget;

// The events Qt's plain-text edit sends assistive tools, for the output
// window's text area to send at the same moments: the text inserted,
// removed or replaced by each edit (QWidgetTextControlPrivate's
// _q_contentsChanged), the caret moved (QPlainTextEditPrivate's
// cursorPositionChanged) and the selection changed (QWidgetTextControlPrivate's
// selectionChanged). Qt's plain-text edit sends no value change.
class MemoAccessibleEvents {
public:
    // Both outlive this.
    MemoAccessibleEvents(QWidget *widget, const MemoDocument &document);

    // Each MemoChange the document tells from now on, in order; then
    // editFinished() once an edit (a key, a paste, an undo step: one of
    // QTextDocument's edit blocks) is made, which sends the one range the
    // edit changed, as Qt's document tells it in contentsChange.
    void changed(const MemoChange &change) { m_contents.changed(change); }
    // Before the document is cleared, whose changes it then tells.
    void clearing() { m_contents.clearing(); }
    void editFinished();
    // The same, for an edit told as QTextDocument::contentsChange tells it.
    void contentsChanged(int from, int charsRemoved, int charsAdded);

    // After the caret moved (the document's position changed, by an edit
    // or not).
    void cursorMoved();
    // After anything that may have changed the caret or the anchor: sends a
    // selection change where Qt's text control does (a selection made,
    // gone, or moved at either end).
    void selectionMayHaveChanged();

private:
    QWidget *m_widget;
    const MemoDocument &m_document;
    MemoContentsChange m_contents;
    int m_lastPosition = 0;
    int m_lastAnchor = 0;
};
