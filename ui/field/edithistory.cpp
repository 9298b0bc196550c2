#include "edithistory.h"

// After an undo or a redo an edit starts a step where a move or a paste came
// before it, or where the step it would follow on from ended apart from the
// next: undo and redo alone end no step.
void EditHistory::record(Kind kind, const Edit &edit, Selection before, Selection after)
{
    if (m_done < m_steps.size() && m_steps[m_done].separate)
        m_separated = true;
    m_steps.erase(m_steps.begin() + qsizetype(m_done), m_steps.end());
    if (joins(kind, edit)) {
        Step &last = m_steps.back();
        if (!extends(last.edits.back(), edit))
            last.edits.push_back(edit);
        last.runs = kind;
        last.after = after;
        last.end = ++m_lastState;
    } else {
        // The removal of a selection and a paste always begin apart.
        const bool separate = m_separated || kind == Kind::Replacement || kind == Kind::Paste;
        m_steps.push_back({kind, runsOf(kind, edit), separate, {edit}, before, after, ++m_lastState});
        if (kind == Kind::Paste) {
            m_steps.back().pasted = edit.inserted.size();
            m_steps.back().edits.front().inserted = QString();
        }
    }
    m_done = m_steps.size();
    m_separated = kind == Kind::Paste;
}

// Typing over a selection is a run of typing already.
EditHistory::Kind EditHistory::runsOf(Kind kind, const Edit &edit)
{
    return kind == Kind::Replacement && !edit.inserted.isEmpty() ? Kind::Typing : kind;
}

// Typing, backspaces and deletes go on a run of their own kind, or on the
// removal of a selection that nothing has followed yet.
bool EditHistory::joins(Kind kind, const Edit &edit) const
{
    if (m_separated || m_steps.empty())
        return false;
    const Step &last = m_steps.back();
    switch (kind) {
    case Kind::Typing:
        if (!edit.removed.isEmpty())
            return false;
        break;
    case Kind::Backspace:
    case Kind::Delete:
        if (!edit.inserted.isEmpty())
            return false;
        break;
    case Kind::Replacement:
    case Kind::Paste:
        return false;
    }
    return last.kind != Kind::Paste && (last.runs == kind || last.runs == Kind::Replacement);
}

// Folds a character typed, deleted or backspaced into the edit it continues.
bool EditHistory::extends(Edit &last, const Edit &edit)
{
    const bool typing = last.removed.isEmpty() && edit.removed.isEmpty();
    const bool deleting = last.inserted.isEmpty() && edit.inserted.isEmpty();
    if (typing && edit.position == last.position + last.inserted.size()) {
        last.inserted += edit.inserted;
    } else if (deleting && edit.position == last.position) {
        last.removed += edit.removed;
    } else if (deleting && edit.position + edit.removed.size() == last.position) {
        last.removed.prepend(edit.removed);
        last.position = edit.position;
    } else {
        return false;
    }
    return true;
}

void EditHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    m_separated = true;
}

// A paste is a step of one edit, never joined.
const EditHistory::Step &EditHistory::undo(const QString &text)
{
    Step &step = m_steps[--m_done];
    if (step.kind == Kind::Paste) {
        Edit &edit = step.edits.front();
        edit.inserted = text.mid(edit.position, step.pasted);
    }
    return step;
}

EditHistory::Step EditHistory::redo()
{
    Step &step = m_steps[m_done++];
    Step redone = step;
    if (step.kind == Kind::Paste)
        step.edits.front().inserted = QString();
    return redone;
}
