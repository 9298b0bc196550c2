#pragma once

#include "memochange.h"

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

    // Each MemoChange an edit tells, in order; then editFinished() once
    // the edit (a key, a paste, an undo step: one of QTextDocument's edit
    // blocks) is made. The changes are gathered into the one range Qt's
    // document tells as contentsChange.
    void changed(const MemoChange &change);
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
    void gather(int from, int addedOrRemoved);

    QWidget *m_widget;
    const MemoDocument &m_document;
    // The gathered change, as QTextDocumentPrivate keeps docChangeFrom,
    // docChangeOldLength and docChangeLength; none while m_from < 0.
    int m_from = -1;
    int m_oldLength = 0;
    int m_length = 0;
    int m_lastPosition = 0;
    int m_lastAnchor = 0;
};
