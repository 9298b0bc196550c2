#pragma once

#include "memochange.h"

#include <vector>

class MemoDocument;

// The one range an edit of the text area's document changed, in flat
// positions, as QTextDocument tells it in contentsChange(from, charsRemoved,
// charsAdded) at the end of an edit block: from the MemoChanges the
// document tells as the edit is made. Text a paragraph break carries from
// one paragraph to another is no change, as in Qt's document, where a break
// is one character put in or taken out. Keeps each paragraph's length, as
// the changes leave it, to know what a removed paragraph held.
class MemoContentsChange {
public:
    struct Range {
        int from = -1;
        int removed = 0;
        int added = 0;
    };

    // The document as it is now; it must tell this every change from now on.
    explicit MemoContentsChange(const MemoDocument &document);

    void changed(const MemoChange &change);
    // Before the document is cleared (MemoDocument::clear), which Qt's
    // document tells apart (QTextDocumentPrivate::clear): its first block
    // put in anew, then all it held removed, its last break with it. The
    // changes until take() are that clear's, and what is put in after it.
    void clearing();
    // The ranges Qt's document would have told for the changes since the
    // last call: one, gathered, for an edit, two for a clear, none where
    // nothing changed.
    std::vector<Range> takeAsTold();
    // The same, the last range alone (for a clear, all that was there
    // removed); from is -1 where nothing changed.
    Range take();

private:
    void finishGroup();
    // As QTextDocumentPrivate::adjustDocumentChangesAndCursors gathers the
    // changes of an edit block.
    void gather(int from, int addedOrRemoved);

    const MemoDocument &m_document;
    std::vector<int> m_lengths;
    Range m_range;

    // The change in one paragraph's text that a change of paragraphs may
    // follow: where it was, what it took and put in, and what followed.
    enum class Group { None, Text, Split, Join };
    Group m_group = Group::None;
    bool m_clearing = false;
    int m_clearedLength = 0;
    int m_at = 0;
    int m_removed = 0;
    int m_added = 0;
    int m_fillsExpected = 0;
};
