#include "edithistory.h"

void EditHistory::record(Kind kind, const Edit &edit, Selection before, Selection after)
{
    steps_.erase(steps_.begin() + qsizetype(done_), steps_.end());
    if (joins(kind, edit)) {
        Step &last = steps_.back();
        if (!extends(last.edits.back(), edit))
            last.edits.push_back(edit);
        last.after = after;
    } else {
        steps_.push_back({kind, {edit}, before, after});
        done_ = steps_.size();
    }
    separated_ = kind == Kind::Paste;
}

// Typing goes on the step it continues, or on the removal of the selection it
// replaced; backspaces and deletes go on a run of their own kind.
bool EditHistory::joins(Kind kind, const Edit &edit) const
{
    if (separated_ || steps_.empty())
        return false;
    const Step &last = steps_.back();
    switch (kind) {
    case Kind::Typing:
        return (last.kind == Kind::Typing || last.kind == Kind::Replacement) && edit.removed.isEmpty();
    case Kind::Backspace:
    case Kind::Delete:
        return last.kind == kind && edit.inserted.isEmpty();
    case Kind::Replacement:
    case Kind::Paste:
        return false;
    }
    return false;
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
    steps_.clear();
    done_ = 0;
    separated_ = true;
}

const EditHistory::Step &EditHistory::undo()
{
    separated_ = true;
    return steps_[--done_];
}

const EditHistory::Step &EditHistory::redo()
{
    separated_ = true;
    return steps_[done_++];
}
