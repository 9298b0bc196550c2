#include "memoundostack.h"

void MemoUndoStack::beginEditBlock(int caret)
{
    if (m_editBlock++ == 0 && caret >= 0)
        m_editBlockCaret = caret;
}

// As QTextDocumentPrivate::endEditBlock: the block's last command ends it.
void MemoUndoStack::endEditBlock()
{
    if (--m_editBlock > 0)
        return;
    if (m_state > 0 && m_commands[size_t(m_state - 1)].blockPart)
        m_commands[size_t(m_state - 1)].blockEnd = true;
    m_editBlockCaret = -1;
}

void MemoUndoStack::clear()
{
    m_commands.clear();
    m_state = 0;
}

// As QTextUndoCommand::tryMerge: an insertion right after the last one, a
// removal at the last one's place (Delete) or right before it (Backspace),
// their characters side by side in the record too.
bool MemoUndoStack::tryMerge(Command &last, const Command &next)
{
    if (last.kind != next.kind)
        return false;
    if (last.kind == Command::Inserted && last.position + last.length == next.position &&
        last.origin + last.length == next.origin) {
        last.length += next.length;
        return true;
    }
    if (last.kind == Command::Removed && last.position == next.position && last.origin + last.length == next.origin) {
        last.length += next.length;
        last.text += next.text;
        return true;
    }
    if (last.kind == Command::Removed && next.position + next.length == last.position &&
        next.origin + next.length == last.origin) {
        Command joined = next;
        joined.length += last.length;
        joined.text += last.text;
        last = std::move(joined);
        return true;
    }
    return false;
}

// As QTextDocumentPrivate::appendUndoItem.
void MemoUndoStack::add(Command command)
{
    command.blockPart = m_editBlock > 0;
    command.blockEnd = false;
    if (m_state < int(m_commands.size()))
        m_commands.resize(size_t(m_state));
    if (m_editBlock > 0 && m_editBlockCaret >= 0) {
        // An edit block that starts away from the caret puts the caret
        // back where it was on undo.
        if (command.position != m_editBlockCaret) {
            Command moved;
            moved.kind = Command::CursorMoved;
            moved.blockPart = true;
            moved.position = m_editBlockCaret;
            m_commands.push_back(moved);
            ++m_state;
        }
        m_editBlockCaret = -1;
    }
    if (m_state > 0) {
        Command &last = m_commands[size_t(m_state - 1)];
        const bool sameBlock = last.blockPart && command.blockPart && !last.blockEnd;
        const bool bothSingle = !command.blockPart && !last.blockPart;
        const bool insertAfterBlock =
            command.kind == Command::Inserted && last.kind == Command::Inserted && last.blockPart && !command.blockPart;
        if ((sameBlock || bothSingle || insertAfterBlock) && tryMerge(last, command))
            return;
    }
    m_commands.push_back(std::move(command));
    ++m_state;
}

// Whether the command at the state and the one before belong to one edit
// block (the loop's test in QTextDocumentPrivate::undoRedo).
bool MemoUndoStack::isInsideStep() const
{
    return m_state > 0 && m_state < int(m_commands.size()) && m_commands[size_t(m_state)].blockPart &&
        m_commands[size_t(m_state - 1)].blockPart && !m_commands[size_t(m_state - 1)].blockEnd;
}

// As QTextDocumentPrivate::undoRedo: undoes or redoes commands until the
// edit block they belong to is done, and finds where the caret goes.
int MemoUndoStack::undoRedo(bool undo, const Apply &apply)
{
    if ((undo && m_state == 0) || (!undo && m_state == int(m_commands.size())))
        return -1;
    int editPosition = -1, editLength = -1;
    while (true) {
        if (undo)
            --m_state;
        Command &command = m_commands[size_t(m_state)];
        switch (command.kind) {
        case Command::Inserted:
        case Command::BreakInserted:
            editPosition = command.position;
            editLength = 0;
            break;
        case Command::Removed:
        case Command::BreakRemoved:
            if (editPosition != command.position)
                editLength = 0;
            editPosition = command.position;
            editLength += command.kind == Command::Removed ? command.length : 1;
            break;
        case Command::CursorMoved:
            editPosition = command.position;
            editLength = 0;
            break;
        }
        if (command.kind != Command::CursorMoved)
            apply(command);
        if (!undo)
            ++m_state;
        if (!isInsideStep())
            break;
    }
    return editPosition >= 0 ? editPosition + editLength : -1;
}
