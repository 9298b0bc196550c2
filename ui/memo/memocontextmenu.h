#pragma once

#include <functional>

class MemoTextView;
class QMenu;
class QWidget;

// The standard context menu of the output window's text area, as
// QWidgetTextControl::createStandardContextMenu builds it for Qt's
// plain-text edit: Undo, Redo, Cut, Copy, Paste, Delete and Select All,
// Qt's own labels in Qt's translation context, with their shortcuts,
// enabled and parted as Qt has them; a read-only text area keeps Copy and
// Select All. Each action calls what the widget gives.
class MemoContextMenu {
public:
    struct Actions {
        std::function<void()> undo, redo, cut, copy, paste, deleteSelection, selectAll;
    };

    MemoContextMenu(MemoTextView &view, Actions actions)
        : m_view(view)
        , m_actions(std::move(actions))
    {
    }

    // A new menu, the parent's child, for the text area's state now, for
    // the widget to pop up and delete on close, as Qt's text control does.
    // (Qt adds a menu of Unicode control characters where the platform asks
    // for right-to-left extensions, which this leaves out.)
    QMenu *create(QWidget *parent) const;

private:
    MemoTextView &m_view;
    Actions m_actions;
};
