#include "memopair.h"

#include "keyevents.h"
#include "memoundertest.h"
#include "mouseevents.h"
#include "qtmemo.h"
#include "tform.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>
#include <QWidget>

#include <cstdlib>

namespace {

using Kind = MemoStep::Kind;

// How long a double click leaves for the press that makes it a triple
// click; the pair waits it out after each double or triple click, so that
// a later click is a click of its own.
constexpr int doubleClickMilliseconds = 25;

// A drag selects: it starts with a click where it starts, which collapses
// a selection there, so that it never drags the selected text away.
void drag(QWidget &viewport, QPoint from, QPoint to)
{
    MouseEvents::click(viewport, from, Qt::LeftButton);
    MouseEvents::drag(viewport, from, to);
}

void wheel(QWidget &viewport, QPoint delta, Qt::KeyboardModifiers modifiers)
{
    const QPoint at(viewport.width() / 2, viewport.height() / 2);
    QWheelEvent event(QPointF(at), QPointF(viewport.mapToGlobal(at)), QPoint(), delta, Qt::NoButton, modifiers,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&viewport, &event);
}

// Waits out the time a double click leaves for a triple click.
void waitOutDoubleClick()
{
    QThread::msleep(doubleClickMilliseconds + 5);
    QCoreApplication::processEvents();
}

// Does the step to one text area, through the output window's calls or the
// events a user's keys, mouse and wheel send.
void act(MemoUnderTest &memo, const MemoStep &step)
{
    QWidget &viewport = memo.viewport();
    const QPoint at(step.a, step.b);
    switch (step.kind) {
    case Kind::Lines:
    case Kind::Generate:
        memo.clear();
        memo.appendLines(linesOf(step));
        break;
    case Kind::Type:
        KeyEvents::press(memo.widget(), Qt::Key_unknown, {}, expanded(step.text));
        break;
    case Kind::Key:
        KeyEvents::press(memo.widget(), step.key, step.modifiers, KeyEvents::textOf(step.key, step.modifiers));
        break;
    case Kind::Click:
        MouseEvents::click(viewport, at, Qt::LeftButton, step.modifiers);
        break;
    case Kind::DoubleClick:
        MouseEvents::doubleClick(viewport, at);
        waitOutDoubleClick();
        break;
    case Kind::TripleClick:
        MouseEvents::doubleClick(viewport, at);
        MouseEvents::click(viewport, at, Qt::LeftButton);
        waitOutDoubleClick();
        break;
    case Kind::MiddleClick:
        MouseEvents::click(viewport, at, Qt::MiddleButton);
        break;
    case Kind::Drag:
        drag(viewport, at, QPoint(step.c, step.d));
        break;
    case Kind::Wheel:
        wheel(viewport, QPoint(step.a, step.b), step.modifiers);
        break;
    case Kind::Resize:
        memo.widget().resize(step.a, step.b);
        break;
    case Kind::SelectAll:
        memo.selectAll();
        break;
    case Kind::Copy:
        memo.copy();
        break;
    case Kind::Clip:
        break;
    }
}

void prepare(MemoUnderTest &memo, QPoint at)
{
    memo.widget().setGeometry(QRect(at, MemoPair::memoSize));
    memo.widget().setFont(TForm::formFont());
}

MemoSnapshot focusedSnapshot(MemoUnderTest &memo)
{
    memo.widget().setFocus();
    return snapshotOf(memo);
}

} // namespace

MemoPair::MemoPair(const Maker &ours)
    : m_window(std::make_unique<QWidget>())
    , m_qt(std::make_unique<QtMemo>(m_window.get()))
    , m_ours(ours(m_window.get()))
{
    QApplication::setCursorFlashTime(0);
    QApplication::setDoubleClickInterval(doubleClickMilliseconds);
    prepare(*m_qt, QPoint(0, 0));
    prepare(*m_ours, QPoint(largest.width() + 8, 0));
    m_window->resize(2 * largest.width() + 8, largest.height());
    m_window->show();
    m_window->activateWindow();
    for (int i = 0; i < 100 && !m_window->isActiveWindow(); ++i) {
        QThread::msleep(5);
        QCoreApplication::processEvents();
    }
    settle();
    restoreClipboards();
}

MemoPair::~MemoPair() = default;

// Lets the text areas show or hide their scroll bars, which Qt's scroll
// areas do on a queued call once a range changes, and lay out again.
void MemoPair::settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void MemoPair::restoreClipboards() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const auto stale = [clipboard](QClipboard::Mode mode, const QString &text) {
        const QMimeData *data = clipboard->mimeData(mode);
        return data == nullptr || data->formats() != QStringList{QStringLiteral("text/plain")} || data->text() != text;
    };
    if (stale(QClipboard::Clipboard, m_clipboard))
        clipboard->setText(m_clipboard, QClipboard::Clipboard);
    if (clipboard->supportsSelection() && stale(QClipboard::Selection, m_primary))
        clipboard->setText(m_primary, QClipboard::Selection);
}

MemoPair::Snapshots MemoPair::step(const MemoStep &step)
{
    if (step.kind == Kind::Clip)
        m_clipboard = expanded(step.text);
    Snapshots shots;
    restoreClipboards();
    m_qt->widget().setFocus();
    act(*m_qt, step);
    settle();
    shots.qt = focusedSnapshot(*m_qt);
    restoreClipboards();
    m_ours->widget().setFocus();
    act(*m_ours, step);
    settle();
    shots.ours = focusedSnapshot(*m_ours);
    m_clipboard = shots.qt.clipboard;
    m_primary = shots.qt.primary;
    return shots;
}

MemoPair::Snapshots MemoPair::snapshots() { return {focusedSnapshot(*m_qt), focusedSnapshot(*m_ours)}; }

namespace {

// Sets the text area to the text as lines, its selection and its scroll
// bars' values.
void showAfresh(MemoUnderTest &memo, const MemoSnapshot &shown, QSize size)
{
    memo.widget().setFocus();
    memo.widget().resize(size);
    memo.clear();
    memo.appendLines(shown.text.split(u'\n'));
    memo.select(shown.anchor, shown.position);
    QCoreApplication::processEvents();
    memo.scrollBar(Qt::Horizontal).setValue(shown.horizontal.value);
    memo.scrollBar(Qt::Vertical).setValue(shown.vertical.value);
}

} // namespace

MemoPair::Snapshots MemoPair::resynchronised()
{
    const MemoSnapshot shown = focusedSnapshot(*m_qt);
    const QSize size = m_qt->widget().size();
    showAfresh(*m_qt, shown, size);
    showAfresh(*m_ours, shown, size);
    settle();
    return snapshots();
}
