#pragma once

// What an edit of a text area's document changed, for its layout to
// follow: in a paragraph's text, removed characters at a position replaced
// by added ones (ParagraphLayout::changed), or paragraphs added or removed
// from an index on, those after renumbered. A paragraph added is told as
// added empty, then as a change that puts its text in; its text is there
// when either is told.
struct MemoChange {
    enum Kind { Text, ParagraphsAdded, ParagraphsRemoved };
    Kind kind = Text;
    int paragraph = 0;
    // For Text: where in the paragraph, and how many characters went and
    // came; for the others, added or removed is the paragraphs' count.
    int position = 0;
    int removed = 0;
    int added = 0;
};
