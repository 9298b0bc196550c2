/*
 * Does one step to Qt's line edit and to the address field and takes a snapshot of each. A
 * clipboard step first changes the remembered texts; then Qt's line edit acts, the clipboards are
 * restored and the other field acts, so neither sees what the other copied. Signals raised
 * meanwhile are counted per field and moved into its snapshot. The next step starts from the
 * clipboards as Qt's line edit left them, and after a difference both fields can be set back to
 * its state.
 */
#include "fieldpair.h"

#include "keyevents.h"
#include "mouseevents.h"
#include "tedit.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTextCharFormat>

namespace {

using Kind = FieldStep::Kind;

// Sends the whole sequence of a drag, since a widget takes or refuses it on entering and moving.
// The events only point to the data, which can live on the stack because sendEvent returns after
// they are handled.
void drop(QWidget &edit, QPoint at, const QString &text)
{
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &move);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &dropped);
}

// A commit carries only a commit string, an input method's selection only an attribute, and a
// preedit its text, an underline and a cursor, with a replacement where one is asked for.
void sendInputMethod(QWidget &edit, const FieldStep &step)
{
    const QString text = expanded(step.text);
    if (step.kind == Kind::Commit) {
        QInputMethodEvent event;
        event.setCommitString(text, step.a, step.b);
        QCoreApplication::sendEvent(&edit, &event);
        return;
    }
    QList<QInputMethodEvent::Attribute> attributes;
    if (step.kind == Kind::ImSelect) {
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Selection, step.a, step.b);
    } else {
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, int(text.size()), underlined)
                   << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, step.a, 1);
    }
    QInputMethodEvent event(step.kind == Kind::ImSelect ? QString() : text, attributes);
    // With both numbers zero no commit is set, as for a plain preedit "a" 1 0 0; either one alone
    // is enough, so a start of 2 with length 0 is still sent.
    if (step.kind == Kind::Preedit && (step.b != 0 || step.c != 0))
        event.setCommitString(QString(), step.b, step.c);
    QCoreApplication::sendEvent(&edit, &event);
}

// Does the step to one field, through its interface or the events a user's
// keys, mouse, input method or drop send.
template <typename Edit>
KeyOutcome act(Edit &edit, const FieldStep &step, const std::function<bool()> &instead = {})
{
    const QPoint middle(0, edit.height() / 2);
    const auto at = [&](int x) { return QPoint(x, middle.y()); };
    switch (step.kind) {
    case Kind::SetText:
        edit.setText(expanded(step.text));
        break;
    case Kind::Insert:
        edit.insert(expanded(step.text));
        break;
    // The whole text goes in as one key press of no known key, however many characters it has.
    case Kind::Type: {
        const QString text = expanded(step.text);
        return KeyEvents::press(edit, Qt::Key_unknown, {}, text);
    }
    case Kind::Key:
        return KeyEvents::press(edit, step.key, step.modifiers, KeyEvents::textOf(step.key, step.modifiers), instead);
    case Kind::Caret:
        edit.setCursorPosition(step.a);
        break;
    case Kind::Select:
        edit.setSelection(step.a, step.b);
        break;
    // Nothing to do to the fields: step() has already put the new text on the clipboard.
    case Kind::Clip:
    case Kind::Primary:
        break;
    case Kind::Click:
        MouseEvents::click(edit, at(step.a), Qt::LeftButton, step.modifiers);
        break;
    case Kind::DoubleClick:
        MouseEvents::doubleClick(edit, at(step.a));
        break;
    case Kind::MiddleClick:
        MouseEvents::click(edit, at(step.a), Qt::MiddleButton);
        break;
    case Kind::Drag:
        MouseEvents::drag(edit, at(step.a), at(step.b) + QPoint(0, step.c));
        break;
    case Kind::Commit:
    case Kind::Preedit:
    case Kind::ImSelect:
        sendInputMethod(edit, step);
        break;
    case Kind::Drop:
        drop(edit, at(step.a), expanded(step.text));
        break;
    }
    return {};
}

template <typename Edit>
void prepare(Edit &edit, QPoint at)
{
    edit.setGeometry(QRect(at, FieldPair::fieldSize));
    edit.setFont(QApplication::font());
}

template <typename Edit>
FieldSnapshot snapshotAfter(Edit &edit, const KeyOutcome &key)
{
    FieldSnapshot shot = snapshotOf(edit);
    shot.shortcutOverridden = key.overridden;
    shot.keyAccepted = key.accepted;
    return shot;
}

QtMessageHandler nextHandler = nullptr;

// Messages other than this warning go on to the handler that was installed before.
void dropInvalidSelectionWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("QLineEdit::setSelection: Invalid start position")))
        return;
    if (nextHandler)
        nextHandler(type, context, message);
}

} // namespace

void FieldPair::quietenInvalidSelectionWarnings()
{
    nextHandler = qInstallMessageHandler(dropInvalidSelectionWarnings);
}

// The lambdas hold a reference to the tally, so it is emptied in place between steps and must stay
// where it is while the field lives.
template <typename Edit>
void FieldPair::count(Edit *edit, Signals &told)
{
    QObject::connect(edit, &Edit::textChanged, [&told] { ++told.textChanged; });
    QObject::connect(edit, &Edit::textEdited, [&told] { ++told.textEdited; });
    QObject::connect(edit, &Edit::returnPressed, [&told] { ++told.returnPressed; });
    QObject::connect(edit, &Edit::inputRejected, [&told] { ++told.inputRejected; });
}

void FieldPair::addTold(FieldSnapshot &shot, Signals &told)
{
    shot.textChanged = told.textChanged;
    shot.textEdited = told.textEdited;
    shot.returnPressed = told.returnPressed;
    shot.inputRejected = told.inputRejected;
    told = {};
}

FieldPair::FieldPair()
    : m_window(std::make_unique<QWidget>())
    , m_qt(new QLineEdit(m_window.get()))
    , m_ours(new TEdit(m_window.get()))
{
    count(m_qt, m_qtTold);
    count(m_ours, m_oursTold);
    prepare(*m_qt, QPoint(4, 4));
    prepare(*m_ours, QPoint(4, 8 + fieldSize.height()));
    // Leaves a margin of 4 around and between the fields: 200 + 8 = 208 wide and 2 * 24 + 12 = 60
    // high.
    m_window->resize(fieldSize.width() + 8, 2 * fieldSize.height() + 12);
    m_window->show();
    restoreClipboards();
}

// Defined here, where QWidget is a complete type, as the unique_ptr needs to delete the window,
// which in turn deletes both fields as its children.
FieldPair::~FieldPair() = default;

// Writes only where the text differs or the clipboard holds no data at all, and leaves the primary
// selection alone on platforms without one.
void FieldPair::restoreClipboards() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->text(QClipboard::Clipboard) != m_clipboard || clipboard->mimeData(QClipboard::Clipboard) == nullptr)
        clipboard->setText(m_clipboard, QClipboard::Clipboard);
    if (clipboard->supportsSelection() && clipboard->text(QClipboard::Selection) != m_primary)
        clipboard->setText(m_primary, QClipboard::Selection);
}

FieldPair::Snapshots FieldPair::step(const FieldStep &step, const std::function<bool(QLineEdit &)> &qtInstead)
{
    if (step.kind == Kind::Clip)
        m_clipboard = expanded(step.text);
    else if (step.kind == Kind::Primary)
        m_primary = expanded(step.text);
    restoreClipboards();
    m_qtTold = m_oursTold = {};
    Snapshots shots;
    const KeyOutcome qtKey = act(*m_qt, step, [&] { return qtInstead && qtInstead(*m_qt); });
    // Typing also returns a key outcome, but it is dropped here: only key steps are compared by
    // how the key was taken.
    shots.qt = snapshotAfter(*m_qt, step.kind == Kind::Key ? qtKey : KeyOutcome{});
    addTold(shots.qt, m_qtTold);
    restoreClipboards();
    const KeyOutcome ourKey = act(*m_ours, step);
    shots.ours = snapshotAfter(*m_ours, step.kind == Kind::Key ? ourKey : KeyOutcome{});
    addTold(shots.ours, m_oursTold);
    // Both fields start the next step from what Qt's line edit copied, so a difference in copying
    // shows once and is not carried on.
    m_clipboard = shots.qt.clipboard;
    m_primary = shots.qt.primary;
    return shots;
}

FieldPair::Snapshots FieldPair::snapshots() { return {snapshotOf(*m_qt), snapshotOf(*m_ours)}; }

namespace {

template <typename Edit>
void showAfresh(Edit &edit, const QString &text, int cursor, int selectionStart, int selectionLength)
{
    QInputMethodEvent endComposition;
    QCoreApplication::sendEvent(&edit, &endComposition);
    edit.setLayoutDirection(QGuiApplication::layoutDirection());
    edit.setText(text);
    // How far a line edit is scrolled follows from where it was scrolled
    // before: both start from the text's start.
    edit.setCursorPosition(0);
    // Painting is when Qt's line edit works out its scroll, so it must happen while the caret is
    // at 0, before the real caret is set.
    edit.grab();
    // The length is tested first because there is no valid start without a selection. A caret at
    // the selection's start needs a negative length: start 1, length 2 and caret 1 become
    // setSelection(3, -2), which ends at 1.
    if (selectionLength == 0)
        edit.setCursorPosition(cursor);
    else if (cursor == selectionStart)
        edit.setSelection(selectionStart + selectionLength, -selectionLength);
    else
        edit.setSelection(selectionStart, selectionLength);
}

} // namespace

FieldPair::Snapshots FieldPair::resynchronised()
{
    // All is read before either field is touched, since setting Qt's line edit afresh would
    // overwrite it.
    const QString text = m_qt->text();
    const int cursor = m_qt->cursorPosition(), start = m_qt->selectionStart(), length = m_qt->selectionLength();
    showAfresh(*m_qt, text, cursor, start, length);
    showAfresh(*m_ours, text, cursor, start, length);
    // Setting the texts raised signals that belong to no step.
    m_qtTold = m_oursTold = {};
    return snapshots();
}
