#pragma once

#include <QString>

#include <vector>

// One paragraph of a text area's text, and for each stretch of it where its
// characters were first recorded, as Qt's document records every text put
// into it once, at the end of one growing buffer, and keeps each paragraph
// as pieces of that buffer (QTextDocumentPrivate's fragments). Where two
// removals' characters lie side by side in that record decides whether
// Qt's undo joins them (QTextUndoCommand::tryMerge), so the stretches are
// kept, not the characters, cut and joined where Qt cuts and joins them.
class MemoParagraph {
public:
    struct Run {
        int length = 0;
        qint64 origin = 0;
    };

    MemoParagraph() = default;
    MemoParagraph(QString text, qint64 origin, qint64 breakOrigin);

    const QString &text() const { return m_text; }
    int size() const { return int(m_text.size()); }
    // Where the paragraph break before this paragraph was recorded.
    qint64 breakOrigin() const { return m_breakOrigin; }
    void setBreakOrigin(qint64 origin) { m_breakOrigin = origin; }

    void insert(int offset, QStringView text, qint64 origin);
    // The same; into an empty paragraph, the text is shared, not copied.
    void insert(int offset, const QString &text, qint64 origin);
    void remove(int offset, int length);
    // The stretches that the characters from one offset to another came
    // from, cut at those offsets.
    std::vector<Run> runsIn(int from, int to) const;
    // Whether a stretch starts at the offset.
    bool isRunStart(int offset) const;

    // Ends this paragraph at the offset; what followed goes to the one
    // returned, after a prefix recorded at the prefix origin, with a break
    // recorded at the break origin before it. The text after the offset is
    // copied once.
    MemoParagraph splitOff(int offset, QStringView prefix, qint64 prefixOrigin, qint64 breakOrigin);
    // Takes the other paragraph's text from the offset on onto this one's
    // end, moving whichever of the two is shorter. A removal joins the runs
    // either side (QTextDocumentPrivate::move unites them); the undo of a
    // break leaves them apart (undoRedo calls remove_block alone).
    enum class Closing { Unite, KeepApart };
    void join(MemoParagraph &&other, int from, Closing closing);

private:
    void uniteAt(size_t index);

    QString m_text;
    std::vector<Run> m_runs;
    qint64 m_breakOrigin = 0;
};
