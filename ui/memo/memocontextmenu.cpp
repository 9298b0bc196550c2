#include "memocontextmenu.h"

#include "memodocument.h"
#include "memotextview.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QStyleHints>

namespace {

// A label of Qt's text control, translated where Qt's own are.
QString label(const char *text) { return QCoreApplication::translate("QWidgetTextControl", text); }

// The label and its shortcut after a tab, as the text control's ACCEL_KEY
// writes them. (Qt also leaves the shortcut out where the application binds
// the same keys itself, which its public interface does not tell.)
QString withShortcut(const char *text, QKeySequence::StandardKey key)
{
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    if (QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus) ||
        !QGuiApplication::styleHints()->showShortcutsInContextMenus() || shortcut.isEmpty())
        return label(text);
    return label(text) + u'\t' + shortcut;
}

// As the text control's menu entries: named, themed, enabled or not.
void addAction(QMenu *menu, const QString &text, const char *name, const char *icon, bool enabled,
    const std::function<void()> &call)
{
    QAction *action = menu->addAction(text);
    action->setEnabled(enabled);
    action->setObjectName(QLatin1String(name));
    const QIcon themed = QIcon::fromTheme(QLatin1String(icon));
    if (!themed.isNull())
        action->setIcon(themed);
    if (call)
        QObject::connect(action, &QAction::triggered, menu, call);
}

// As QWidgetTextControl::canPaste for plain text: some text to paste.
bool canPaste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

} // namespace

// As QWidgetTextControl::createStandardContextMenu with the flags of Qt's
// plain-text edit: an editable one's, or a read-only one's (selectable by
// the mouse alone, no links).
QMenu *MemoContextMenu::create(QWidget *parent) const
{
    using Key = QKeySequence::StandardKey;
    const MemoDocument &document = m_view.document();
    const bool editable = !m_view.isReadOnly();
    const bool selection = document.hasSelection();
    auto *menu = new QMenu(parent);
    if (editable) {
        addAction(menu, withShortcut(QT_TRANSLATE_NOOP("QWidgetTextControl", "&Undo"), Key::Undo), "edit-undo",
            "edit-undo", document.isUndoAvailable(), m_actions.undo);
        addAction(menu, withShortcut(QT_TRANSLATE_NOOP("QWidgetTextControl", "&Redo"), Key::Redo), "edit-redo",
            "edit-redo", document.isRedoAvailable(), m_actions.redo);
        menu->addSeparator();
        addAction(menu, withShortcut(QT_TRANSLATE_NOOP("QWidgetTextControl", "Cu&t"), Key::Cut), "edit-cut", "edit-cut",
            selection, m_actions.cut);
    }
    addAction(menu, withShortcut(QT_TRANSLATE_NOOP("QWidgetTextControl", "&Copy"), Key::Copy), "edit-copy", "edit-copy",
        selection, m_actions.copy);
    if (editable) {
        addAction(menu, withShortcut(QT_TRANSLATE_NOOP("QWidgetTextControl", "&Paste"), Key::Paste), "edit-paste",
            "edit-paste", canPaste(), m_actions.paste);
        addAction(menu, label(QT_TRANSLATE_NOOP("QWidgetTextControl", "Delete")), "edit-delete", "edit-delete",
            selection, m_actions.deleteSelection);
    }
    menu->addSeparator();
    addAction(menu, withShortcut(QT_TRANSLATE_NOOP("QWidgetTextControl", "Select All"), Key::SelectAll), "select-all",
        "edit-select-all", !document.isEmpty(), m_actions.selectAll);
    return menu;
}
