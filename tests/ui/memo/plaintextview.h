#pragma once

#include "memodocument.h"
#include "memotextview.h"

#include <QPlainTextEdit>

// A text area for the tests of what stands on the view interface: the
// text, caret and anchor in a MemoDocument, the geometry of a QPlainTextEdit
// of the same size holding the same text (the twin), which follows the
// document when told to.
class PlainTextView : public MemoTextView {
public:
    PlainTextView();

    QPlainTextEdit &twin() { return m_twin; }
    // Puts the document's text and caret into the twin.
    void sync();

    MemoDocument &document() override { return m_document; }
    const MemoDocument &document() const override { return m_document; }
    QWidget *viewport() const override { return m_twin.viewport(); }
    QRect characterRect(int position) const override;
    int positionAt(const QPoint &viewportPoint) const override;
    int lineStart(int position) const override;
    int lineEnd(int position) const override;
    void setSelection(int anchor, int position) override;
    void ensureVisible(int position) override;
    bool isReadOnly() const override { return m_twin.isReadOnly(); }

private:
    // The plain-text edit, its blocks' places opened to the view.
    struct Twin : QPlainTextEdit {
        using QPlainTextEdit::blockBoundingGeometry;
        using QPlainTextEdit::contentOffset;
    };
    QTextCursor twinCursor(int position) const;

    MemoDocument m_document;
    Twin m_twin;
    QString m_synced;
};
