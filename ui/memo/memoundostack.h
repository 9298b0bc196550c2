#pragma once

#include <QString>

#include <functional>
#include <vector>

// The undo and redo record of a text area's document, grouped as Qt's
// document groups it (QTextDocumentPrivate::appendUndoItem, endEditBlock
// and undoRedo, QTextUndoCommand::tryMerge, in qtbase 6.4): each edit is
// recorded as the insertions and removals of text and of paragraph breaks
// it is made of; those made inside an edit block are undone together; an
// insertion or removal outside one joins the last recorded when their
// characters meet both in the text and in the order Qt recorded them, so
// that characters typed or backspaced or deleted one after another are
// one step. An undo puts the caret where Qt's does: after what it put
// back, or where it took text away.
class MemoUndoStack {
public:
    struct Command {
        enum Kind { Inserted, Removed, BreakInserted, BreakRemoved, CursorMoved };
        Kind kind = Inserted;
        // Whether it was made inside an edit block, and whether it ends one.
        bool blockPart = false;
        bool blockEnd = false;
        int position = 0;
        int length = 0;
        // Where its characters were first recorded (the buffer position).
        qint64 origin = 0;
        // A removal's text, put back by its undo; empty while inserted.
        QString text;
    };
    // Makes the command's change, or undoes it, and turns it into its
    // opposite: an insertion into a removal that holds its text, and back.
    using Apply = std::function<void(Command &)>;

    // Edit blocks nest; the one begun by the caret's own edit remembers
    // where the caret was (QTextCursor::beginEditBlock).
    void beginEditBlock(int caret = -1);
    void endEditBlock();
    bool isInEditBlock() const { return m_editBlock > 0; }

    void add(Command command);
    void clear();

    bool canUndo() const { return m_state > 0; }
    bool canRedo() const { return m_state < int(m_commands.size()); }
    // Undo or redo a step; the caret's new place, or -1 if there was none.
    int undo(const Apply &apply) { return undoRedo(true, apply); }
    int redo(const Apply &apply) { return undoRedo(false, apply); }

private:
    static bool tryMerge(Command &last, const Command &next);
    bool isInsideStep() const;
    int undoRedo(bool undo, const Apply &apply);

    std::vector<Command> m_commands;
    int m_state = 0;
    int m_editBlock = 0;
    int m_editBlockCaret = -1;
};
