/*
 * Turns widget events and public calls into changes of the line model, tells the outside what came
 * of them, and paints the line. A change follows one path: a StateBeforeChange is taken, the model
 * is changed, the model's listener runs during that change to keep the ink record and assistive
 * tools in step, and finishChange compares the model with the earlier state to emit signals and
 * ask for a repaint. Actions bring that earlier state back in their outcome, which `tell` passes
 * on. Painting also settles the horizontal scroll, which mouse positions and the caret's rectangle
 * then rely on, so these refer to the line as last scrolled.
 */
#include "tedit.h"

#include "changenotice.h"
#include "inkheight.h"
#include "lineactions.h"
#include "linecontrol.h"
#include "linekeybindings.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>

namespace {

// The line edit's margins around its text line.
constexpr int verticalMargin = 1;
constexpr int horizontalMargin = 2;

// Where the text line sits vertically in the contents, as
// `QLineEdit::paintEvent` places it in qtbase 6.4.
int verticalScroll(const QRect &contents, int height, Qt::Alignment alignment)
{
    switch (alignment & Qt::AlignVertical_Mask) {
    case Qt::AlignBottom:
        return contents.y() + contents.height() - height - verticalMargin;
    case Qt::AlignTop:
        return contents.y() + verticalMargin;
    default:
        return contents.y() + (contents.height() - height + 1) / 2;
    }
}

// How far the text is scrolled left: aligned when it fits, otherwise moved
// only as far as keeps the caret in view, as `QLineEdit::paintEvent` scrolls
// it in qtbase 6.4.
qreal horizontalScroll(qreal scroll, qreal caretX, qreal textWidth, int lineWidth, Qt::Alignment alignment)
{
    // For a text that fits, the earlier scroll and the caret play no part. A negative result moves
    // the text right: 40 wide in a line of 100, aligned right, gives -59, so the text starts 59
    // pixels in.
    if (textWidth <= lineWidth) {
        switch (alignment & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
        case Qt::AlignRight:
            return textWidth - lineWidth + 1;
        case Qt::AlignHCenter:
            return std::trunc((textWidth - lineWidth) / 2);
        default:
            return 0;
        }
    }
    // The caret has passed the right edge. At 250 with a scroll of 100 and a line of 100 the
    // scroll becomes 151, which puts the caret on the last pixel column, 99.
    if (caretX - scroll >= lineWidth)
        return caretX - lineWidth + 1;
    // The caret has passed the left edge and becomes the first thing in view. A scroll beyond the
    // text's end, left from a longer text, is kept out of this case so that the next one can pull
    // it back.
    if (caretX - scroll < 0 && scroll < textWidth)
        return caretX;
    // The text no longer reaches the right edge, as after a deletion at its end. A width of 200
    // scrolled by 150 in a line of 100 goes back to 101, closing the gap.
    if (textWidth - scroll < lineWidth)
        return textWidth - lineWidth + 1;
    // A text that fitted and was aligned right or centred can leave a negative scroll behind,
    // which must not carry over to one that overflows.
    return std::max<qreal>(0, scroll);
}

// A menu label with its shortcut, as `QLineEdit::createStandardContextMenu`
// writes it in qtbase 6.4.
QString withShortcut(const QString &label, QKeySequence::StandardKey key)
{
    // Empty where the platform binds no key to the action; the label then goes without the tab,
    // after which a menu shows the shortcut in its own column.
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    if (QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus) ||
        !QGuiApplication::styleHints()->showShortcutsInContextMenus() || shortcut.isEmpty())
        return label;
    return label + u'\t' + shortcut;
}

// The menu owns the action. An icon is set only where the current theme has one by that name.
QAction *addMenuAction(QMenu *menu, const QString &label, const char *icon, bool enabled)
{
    QAction *action = menu->addAction(label);
    action->setEnabled(enabled);
    const QIcon themed = QIcon::fromTheme(QLatin1String(icon));
    if (!themed.isNull())
        action->setIcon(themed);
    return action;
}

} // namespace

// The actions hold on to the control, so the control has to be constructed first. The order of the
// members in the class settles that, not the order of this list.
TEdit::TEdit(QWidget *parent)
    : QWidget(parent)
    , m_control(std::make_unique<LineControl>())
    , m_actions(std::make_unique<LineActions>(*m_control))
    , m_inkHeight(std::make_unique<InkHeight>())
{
    // Runs in the middle of an edit, before finishChange emits any signal for it.
    m_control->setListener([this](const LineChange &change) { textReplaced(change); });
    m_control->layout().setFont(font());
    setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    // Repeated keys may then be merged into one event, so a key's text can be longer than one
    // character.
    setAttribute(Qt::WA_KeyCompression);
    // Moves now arrive with no button held as well; mouseMoveEvent turns those away.
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_MacShowFocusRect);
}

// Defined here, where LineControl, LineActions and InkHeight are complete types, as destroying
// them through their unique pointers needs.
TEdit::~TEdit() = default;

// ---- properties

QString TEdit::text() const { return m_control->text(); }

int TEdit::maxLength() const { return m_control->maxLength(); }

bool TEdit::isModified() const { return m_control->isModified(); }

void TEdit::setModified(bool modified) { m_control->setModified(modified); }

bool TEdit::isReadOnly() const { return m_control->isReadOnly(); }

int TEdit::cursorPosition() const { return m_control->cursor(); }

bool TEdit::hasSelectedText() const { return m_control->hasSelectedText(); }

QString TEdit::selectedText() const { return m_control->selectedText(); }

int TEdit::selectionStart() const { return m_control->selectionStart(); }

int TEdit::selectionEnd() const { return m_control->selectionEnd(); }

int TEdit::selectionLength() const { return m_control->selectionLength(); }

bool TEdit::isUndoAvailable() const { return m_control->isUndoAvailable(); }

bool TEdit::isRedoAvailable() const { return m_control->isRedoAvailable(); }

void TEdit::setText(const QString &text)
{
    // Text still being composed is committed first, so it is settled in the old text and can't end
    // up in the new one.
    const StateBeforeChange before = m_control->commitPreeditBeforeChange();
    m_control->setText(text);
    finishChange(before, {});
}

void TEdit::setMaxLength(int length)
{
    // If the new limit changes the text, the revision moves and finishChange tells of it;
    // otherwise no text signal goes out.
    const StateBeforeChange before = m_control->stateBeforeChange();
    m_control->setMaxLength(length);
    finishChange(before, {});
}

void TEdit::setReadOnly(bool readOnly)
{
    if (isReadOnly() == readOnly)
        return;
    m_control->setReadOnly(readOnly);
    // Keeps input methods from composing into a line that can't be edited. The blink is restarted
    // below because restartBlinking looks at the read-only state and starts no timer when it is
    // set.
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    if (hasFocus())
        restartBlinking();
    update();
}

void TEdit::setPlaceholderText(const QString &text)
{
    // No cached height needs dropping: textHeight measures the placeholder afresh whenever it is
    // the one shown.
    m_placeholder = text;
    update();
}

void TEdit::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

// ---- caret and selection

void TEdit::setCursorPosition(int position)
{
    const StateBeforeChange before = m_control->commitPreeditBeforeChange();
    m_control->setCursorPosition(position);
    finishChange(before, {});
}

int TEdit::cursorPositionAt(const QPoint &point) const { return xToPosition(point.x()); }

void TEdit::setSelection(int start, int length)
{
    const StateBeforeChange before = m_control->commitPreeditBeforeChange();
    m_control->setSelection(start, length);
    finishChange(before, {});
}

void TEdit::selectAll() { tell(m_actions->selectAll()); }

void TEdit::deselect()
{
    // Unlike the calls that place the caret, this leaves a preedit text uncommitted. The anchor
    // joins the caret, which stays where it is, so only the loss of a selection can be told.
    const StateBeforeChange before = m_control->stateBeforeChange();
    m_control->deselect();
    finishChange(before, {});
}

void TEdit::moveCursor(int position, bool mark)
{
    const StateBeforeChange before = m_control->commitPreeditBeforeChange();
    m_control->moveCursor(position, mark);
    finishChange(before, ChangeNotice::ofMove(mark));
}

// ---- editing

void TEdit::insert(const QString &text)
{
    const StateBeforeChange before = m_control->stateBeforeChange();
    const bool whole = m_control->insert(text);
    // The text signals go out before the rejection, so a receiver of inputRejected already sees
    // the text as it was cut.
    finishChange(before, {.edited = true});
    if (!whole)
        emit inputRejected();
}

void TEdit::backspace() { tell(m_actions->backspace()); }

void TEdit::del() { tell(m_actions->del()); }

void TEdit::undo() { tell(m_actions->undo()); }

void TEdit::redo() { tell(m_actions->redo()); }

void TEdit::cut() { tell(m_actions->cut()); }

void TEdit::copy() const { m_actions->copy(QClipboard::Clipboard); }

void TEdit::paste() { tell(m_actions->paste(QClipboard::Clipboard)); }

// ---- telling of changes

// Tells of what an action did.
void TEdit::tell(const LineActionOutcome &outcome)
{
    // NotTaken and Nothing look alike here, but keyPressEvent tells them apart: after NotTaken the
    // key may still type its text.
    switch (outcome.effect) {
    case LineActionOutcome::Effect::NotTaken:
    case LineActionOutcome::Effect::Nothing:
        break;
    case LineActionOutcome::Effect::Repaint:
        update();
        break;
    case LineActionOutcome::Effect::Change:
        finishChange(outcome.before, outcome.notice);
        break;
    }
    // Independent of the effect, so a rejection is told even where the action changed nothing.
    if (outcome.rejected)
        emit inputRejected();
}

// Follows an edit of the text with its ink and tells assistive tools of it,
// as `QWidgetLineControl::internalInsert` and `internalDelete` do in
// qtbase 6.4.
void TEdit::textReplaced(const LineChange &change)
{
    // The change holds references to its strings, so nothing here may keep it past this call. A
    // whole change resets the ink record instead of taking the old text out of it piece by piece.
    if (change.whole) {
        m_inkHeight->reset(change.inserted);
        notifyWholeText(change.removed);
        return;
    }
    // The removal is told before the insertion, both at the same position: putting "x" for "bc" in
    // "abcd" tells of "bc" removed at 1, then "x" inserted at 1. An empty side is not told at all.
    if (!change.removed.isEmpty()) {
        m_inkHeight->remove(change.removed);
        QAccessibleTextRemoveEvent event(this, change.position, change.removed);
        QAccessible::updateAccessibility(&event);
    }
    if (!change.inserted.isEmpty()) {
        m_inkHeight->add(change.inserted);
        QAccessibleTextInsertEvent event(this, change.position, change.inserted);
        QAccessible::updateAccessibility(&event);
    }
}

// Tells assistive tools of a text put in place of another, as
// `QWidgetLineControl::internalSetText` does in qtbase 6.4.
void TEdit::notifyWholeText(const QString &old)
{
    const QString &text = m_control->text();
    if (old.isEmpty()) {
        QAccessibleTextInsertEvent event(this, 0, text);
        // Overrides the event's own default, which takes the caret to be at the end of the
        // inserted text.
        event.setCursorPosition(m_control->cursor());
        QAccessible::updateAccessibility(&event);
    } else if (text.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, 0, old);
        event.setCursorPosition(m_control->cursor());
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, 0, old, text);
        event.setCursorPosition(m_control->cursor());
        QAccessible::updateAccessibility(&event);
    }
}

// Emits what a change of text, caret or selection calls for, and repaints,
// as `QWidgetLineControl::finishChange` does in qtbase 6.4; a move that
// marks tells of the selection even where it stays, as
// `QWidgetLineControl::moveCursor` does.
void TEdit::finishChange(const StateBeforeChange &before, const ChangeNotice &notice)
{
    // Preedit text counts towards the line's height but is not part of the text, so the revision
    // alone doesn't show its coming or going. The height is dropped if there was some before the
    // change or is some now.
    if (before.preediting || !m_control->preedit().isEmpty())
        m_textHeight = -1;
    if (before.revision != m_control->revision()) {
        m_textHeight = -1;
        if (notice.edited) {
            // Remembered until the focus leaves, when focusOutEvent turns it into editingFinished.
            // A text set by setText does not ask for this.
            m_edited = true;
            emit textEdited(text());
        }
        emit textChanged(text());
    }
    // With IfChanged, the selection is told when it appears, goes or covers another range.
    // Ordering the two ends makes its direction irrelevant: caret 2 with anchor 5 is the same
    // range as caret 5 with anchor 2. The pairs from std::minmax refer to temporaries that last
    // only for this expression, so they can't be stored in variables as they are.
    if (notice.selection == ChangeNotice::Selection::Always ||
        (notice.selection == ChangeNotice::Selection::IfChanged &&
            (before.hadSelection() != hasSelectedText() ||
                (hasSelectedText() &&
                    (std::minmax(before.cursor, before.anchor) !=
                        std::minmax(m_control->cursor(), m_control->anchor()))))))
        notifySelection();
    notifyCursor(before);
    update();
    // Has the input method ask again for the caret's rectangle and the surrounding text, so its
    // candidate window can follow.
    updateMicroFocus();
}

void TEdit::notifySelection()
{
    // While text is being composed, the caret's visibility is left as it is. Otherwise the style
    // decides whether a caret shows beside a selection, and without a selection the focus decides.
    if (m_control->preedit().isEmpty()) {
        QStyleOptionFrame option;
        initStyleOption(&option);
        setCaretVisible(
            hasSelectedText() ? style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &option, this) : hasFocus());
    }
    emit selectionChanged();
    QAccessibleTextSelectionEvent event(this, selectionStart(), selectionEnd());
    event.setCursorPosition(m_control->cursor());
    QAccessible::updateAccessibility(&event);
}

void TEdit::notifyCursor(const StateBeforeChange &before)
{
    const int cursor = m_control->cursor();
    if (cursor == before.cursor)
        return;
    emit cursorPositionChanged(before.cursor, cursor);
    // With a selection, the selection event already carries the caret, so a separate caret event
    // is sent only without one.
    if (!hasSelectedText()) {
        QAccessibleTextCursorEvent event(this, cursor);
        QAccessible::updateAccessibility(&event);
    }
}

// ---- input method

// As `QLineEdit::inputMethodEvent` in qtbase 6.4.
void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    const StateBeforeChange before = m_control->stateBeforeChange();
    // As in `insert`, false means the text was cut short, and that is told after the change
    // itself.
    const bool whole = m_control->processInputMethodEvent(*event);
    finishChange(before, {.edited = true});
    if (!whole)
        emit inputRejected();
}

// As `QLineEdit::inputMethodQuery` in qtbase 6.4.
QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The surrounding text is the whole line, so the caret and the anchor can be given as the
    // model has them, with no shift.
    switch (query) {
    case Qt::ImCursorRectangle:
        return cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return m_control->cursor();
    case Qt::ImSurroundingText:
        return m_control->text();
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImMaximumTextLength:
        return maxLength();
    case Qt::ImAnchorPosition:
        return m_control->anchor();
    default:
        return QWidget::inputMethodQuery(query);
    }
}

// ---- keys

// As `QLineEdit::event` in qtbase 6.4.
bool TEdit::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // An accepted override makes Qt deliver the key as an ordinary press instead of trying it
        // as a shortcut.
        if (overridesShortcut(static_cast<QKeyEvent *>(event)))
            event->accept();
        break;
    case QEvent::KeyRelease:
        restartBlinking();
        break;
    case QEvent::ContextMenu:
        // Taken here and dropped, so no menu opens over a text still being composed.
        if (!m_control->preedit().isEmpty())
            return true;
        break;
    case QEvent::WindowActivate:
        // A selection left in an edit without the focus goes once its
        // window is active again.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked when the queued call runs, not when it is posted, because the focus may
                // reach this edit in between. With the edit as its context, the call is dropped if
                // the edit is destroyed first.
                if (!hasFocus() && hasSelectedText())
                    deselect();
            },
            Qt::QueuedConnection);
        break;
    case QEvent::Show:
        if (hasFocus()) {
            restartBlinking();
            if (!hasSelectedText() && m_control->preedit().isEmpty())
                setCaretVisible(true);
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// As `QWidgetLineControl::processShortcutOverrideEvent` in qtbase 6.4.
bool TEdit::overridesShortcut(const QKeyEvent *event) const
{
    return LineKeyBindings::overridesShortcuts(event, isReadOnly());
}

// As `QWidgetLineControl::processKeyEvent` in qtbase 6.4: Enter commits and
// goes on to the window; a key bound to an action takes it (see LineActions)
// and offers the selection to X11's primary selection; any other key types
// its text.
void TEdit::keyPressEvent(QKeyEvent *event)
{
    // The commit comes first so that receivers of returnPressed read the composed text too.
    // Ignoring the event is what passes it on to the parent, where a dialog's default button can
    // take it.
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        QGuiApplication::inputMethod()->commit();
        QGuiApplication::inputMethod()->hide();
        emit returnPressed();
        emit editingFinished();
        event->ignore();
        return;
    }
    const LineActionOutcome outcome = m_actions->take(LineKeyBindings::actionFor(event),
        LineKeyBindings::pastesSelection(event) ? QClipboard::Selection : QClipboard::Clipboard);
    if (outcome.effect != LineActionOutcome::Effect::NotTaken) {
        tell(outcome);
        if (QGuiApplication::clipboard()->supportsSelection())
            m_actions->copy(QClipboard::Selection);
        event->accept();
    } else if (!isReadOnly() && LineKeyBindings::typesText(event)) {
        // Typing goes through `insert`, and so through the same signals and length limit as any
        // other insertion.
        insert(event->text());
        event->accept();
    } else {
        // An untaken key returns before the blink is restarted; its release restarts it anyway.
        event->ignore();
        return;
    }
    restartBlinking();
}

// As `QLineEdit::keyReleaseEvent` in qtbase 6.4: the release of any key,
// taken or not, shows the caret at once and blinks on from there.
void TEdit::keyReleaseEvent(QKeyEvent *event)
{
    restartBlinking();
    QWidget::keyReleaseEvent(event);
}

// ---- mouse

// As `QLineEdit::mousePressEvent` in qtbase 6.4: a third click soon after a
// double click selects all; Shift extends the selection.
void TEdit::mousePressEvent(QMouseEvent *event)
{
    // Stored for any button and before any early return, as mouseMoveEvent measures its vertical
    // distance from here.
    m_pressedAt = event->position().toPoint();
    // The caret and selection stay, so the context menu can act on the selection.
    if (event->button() == Qt::RightButton)
        return;
    // The timer runs only for the double-click interval after a double click. The distance is the
    // sum of both axes: 3 across and 4 down count as 7, compared with the drag distance.
    if (m_tripleClickTimer.isActive() &&
        (m_pressedAt - m_tripleClickAt).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    // Reached by the middle button too, which puts the caret where mouseReleaseEvent then pastes.
    moveCursor(xToPosition(m_pressedAt.x()), event->modifiers() & Qt::ShiftModifier);
}

// As `QLineEdit::mouseMoveEvent` in qtbase 6.4, with its quick selection of
// everything before or after when the mouse leaves the line up or down.
void TEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    const int threshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
    const bool toEnd = layoutDirection() == Qt::LeftToRight;
    const int end = int(m_control->text().size());
    // A threshold of 0 turns the quick selection off. Pressed at y 10 with a threshold of 30, y 41
    // selects all beyond the anchor and y 40 still follows the mouse along the line; upwards it
    // starts at y -21. The move always marks, so the anchor stays where the button went down.
    if (threshold > 0 && at.y() > m_pressedAt.y() + threshold)
        moveCursor(toEnd ? end : 0, true);
    else if (threshold > 0 && at.y() + threshold < m_pressedAt.y())
        moveCursor(toEnd ? 0 : end, true);
    else
        moveCursor(xToPosition(at.x()), true);
}

// On X11 a selection made with the mouse is offered as the primary
// selection, and the middle button pastes it, as in
// `QLineEdit::mouseReleaseEvent` in qtbase 6.4.
void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (!QGuiApplication::clipboard()->supportsSelection())
        return;
    if (event->button() == Qt::LeftButton) {
        m_actions->copy(QClipboard::Selection);
    } else if (event->button() == Qt::MiddleButton && !isReadOnly()) {
        // Without this, a selection would be replaced by the paste instead of the text going in at
        // the caret.
        deselect();
        tell(m_actions->paste(QClipboard::Selection));
    }
}

// As `QLineEdit::mouseDoubleClickEvent` in qtbase 6.4: the word under the
// mouse, and a third click within the double-click time selects all.
void TEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const StateBeforeChange before = m_control->commitPreeditBeforeChange();
    m_control->selectWordAt(xToPosition(event->position().toPoint().x()));
    finishChange(before, {});
    // Starts the time in which mousePressEvent takes the next press nearby for a third click.
    m_tripleClickTimer.start(QApplication::doubleClickInterval(), this);
    m_tripleClickAt = event->position().toPoint();
}

// ---- menu and drops

// As `QLineEdit::createStandardContextMenu` in qtbase 6.4.
QMenu *TEdit::createStandardContextMenu()
{
    // The edit is the menu's parent, so a caller that neither deletes it nor sets it to delete
    // itself leaves it alive as long as the edit.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    using Key = QKeySequence::StandardKey;
    const bool readOnly = isReadOnly();
    if (!readOnly) {
        // Whether an entry is enabled is settled once, as the menu is built. The labels are looked
        // up under QLineEdit, so Qt's own translations serve them.
        connect(addMenuAction(menu, withShortcut(QLineEdit::tr("&Undo"), Key::Undo), "edit-undo", isUndoAvailable()),
            &QAction::triggered, this, &TEdit::undo);
        connect(addMenuAction(menu, withShortcut(QLineEdit::tr("&Redo"), Key::Redo), "edit-redo", isRedoAvailable()),
            &QAction::triggered, this, &TEdit::redo);
        menu->addSeparator();
        connect(addMenuAction(menu, withShortcut(QLineEdit::tr("Cu&t"), Key::Cut), "edit-cut", hasSelectedText()),
            &QAction::triggered, this, &TEdit::cut);
    }
    connect(addMenuAction(menu, withShortcut(QLineEdit::tr("&Copy"), Key::Copy), "edit-copy", hasSelectedText()),
        &QAction::triggered, this, &TEdit::copy);
    if (!readOnly) {
        const bool canPaste = !QGuiApplication::clipboard()->text().isEmpty();
        connect(addMenuAction(menu, withShortcut(QLineEdit::tr("&Paste"), Key::Paste), "edit-paste", canPaste),
            &QAction::triggered, this, &TEdit::paste);
        connect(addMenuAction(menu, QLineEdit::tr("Delete"), "edit-delete", hasSelectedText()), &QAction::triggered,
            this, [this] {
                // Taken when the entry is chosen, not when the menu is built, as the line may
                // change while the menu is open.
                const StateBeforeChange before = m_control->stateBeforeChange();
                m_control->deleteSelectionApart();
                finishChange(before, {.edited = true});
            });
    }
    if (!menu->isEmpty())
        menu->addSeparator();
    const bool allSelected = selectionStart() == 0 && selectionLength() == m_control->text().size();
    connect(addMenuAction(menu, withShortcut(QLineEdit::tr("Select All"), Key::SelectAll), "edit-select-all",
                !m_control->text().isEmpty() && !allSelected),
        &QAction::triggered, this, &TEdit::selectAll);
    return menu;
}

void TEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // The popup returns at once, so the menu can't be deleted after the call and has to delete
    // itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Handled as a move, since Qt sends further moves only to a widget that accepted the enter.
void TEdit::dragEnterEvent(QDragEnterEvent *event) { dragMoveEvent(event); }

// A drop of text shows the caret where it would land, as in
// `QLineEdit::dragMoveEvent` in qtbase 6.4.
void TEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (isReadOnly() || !event->mimeData()->hasFormat(QStringLiteral("text/plain")))
        return;
    event->acceptProposedAction();
    // The line's real caret moves with the drag, which is why a drag that can't be dropped has to
    // return before this.
    moveCursor(xToPosition(event->position().toPoint().x()), false);
    // Set directly, as a drag usually finds the edit without focus. No blink timer runs then, and
    // stopBlinking leaves the caret in its shown phase, so it is painted steadily.
    m_caretVisible = true;
    update();
}

void TEdit::dragLeaveEvent(QDragLeaveEvent *)
{
    if (m_caretVisible) {
        m_caretVisible = false;
        update();
    }
}

// As `QLineEdit::dropEvent` in qtbase 6.4.
void TEdit::dropEvent(QDropEvent *event)
{
    const QString dropped = event->mimeData()->text();
    // A null string means the drag holds no text; one that is empty but not null goes on as a
    // drop.
    if (dropped.isNull() || isReadOnly()) {
        event->ignore();
        update();
        return;
    }
    // The caret has to be placed before the insertion, which goes in where the caret is.
    moveCursor(xToPosition(event->position().toPoint().x()), false);
    m_caretVisible = false;
    event->acceptProposedAction();
    insert(dropped);
}

// ---- focus and the caret's blink

// As `QLineEdit::focusInEvent` in qtbase 6.4: focus by Tab or a shortcut
// selects all.
void TEdit::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // A selection already there is kept, and focus by the mouse selects nothing here, as the press
    // places the caret itself.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) &&
        !hasSelectedText())
        selectAll();
    restartBlinking();
    QStyleOptionFrame option;
    initStyleOption(&option);
    if ((!hasSelectedText() && m_control->preedit().isEmpty()) ||
        style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &option, this))
        setCaretVisible(true);
    update();
}

// As `QLineEdit::focusOutEvent` in qtbase 6.4: the selection goes unless a
// popup or another window took the focus.
void TEdit::focusOutEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // When only the window or a popup took the focus, the selection stays visible. The queued
    // check on WindowActivate clears it later if the focus has gone elsewhere.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    // Has to follow the deselection, because notifySelection sets the caret's visibility itself.
    setCaretVisible(false);
    stopBlinking();
    m_control->layout().keepOnlyLastDrawn();
    const QWidget *popup = QApplication::activePopupWidget();
    // A popup whose parent is this edit, such as its own context menu, doesn't end the editing.
    // The flag then stays set, and a later loss of focus tells of it.
    if ((reason != Qt::PopupFocusReason || !(popup && popup->parentWidget() == this)) && m_edited) {
        // Cleared before the signal, so a receiver that moves the focus again can't have it
        // emitted twice.
        m_edited = false;
        emit editingFinished();
    }
    QWidget::focusOutEvent(event);
}

// Whether the caret is to be shown at all; m_caretOn is only its blink phase, and paintEvent needs
// both.
void TEdit::setCaretVisible(bool visible)
{
    if (m_caretVisible == visible)
        return;
    m_caretVisible = visible;
    update(cursorRect());
}

// The caret shows at once after a key, and blinks on from there, as
// `QWidgetLineControl::resetCursorBlinkTimer` does in qtbase 6.4.
void TEdit::restartBlinking()
{
    m_blinkTimer.stop();
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time covers one showing and one hiding, so 1000 ms gives a tick each 500 ms. Below
    // 2 the half would be 0, a timer firing without pause, so the caret stays steady instead.
    if (hasFocus() && !isReadOnly() && flashTime >= 2)
        m_blinkTimer.start(flashTime / 2, this);
    m_caretOn = true;
    update(cursorRect());
}

void TEdit::stopBlinking()
{
    m_blinkTimer.stop();
    // The shown phase is left on, so a caret made visible later doesn't start out hidden.
    m_caretOn = true;
    update(cursorRect());
}

void TEdit::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blinkTimer.timerId()) {
        m_caretOn = !m_caretOn;
        update(cursorRect());
    } else if (event->timerId() == m_tripleClickTimer.timerId()) {
        // A basic timer repeats until stopped, while the wait for a third click has to end after
        // one interval.
        m_tripleClickTimer.stop();
    }
    QWidget::timerEvent(event);
}

// As `QLineEdit::changeEvent` in qtbase 6.4.
void TEdit::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
        m_control->layout().setFont(font());
        // The cached height was measured with the old font.
        m_textHeight = -1;
        break;
    case QEvent::ActivationChange:
        if (!palette().isEqual(QPalette::Active, QPalette::Inactive))
            update();
        break;
    case QEvent::StyleChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

// ---- geometry and painting

// As `QLineEdit::initStyleOption` in qtbase 6.4.
void TEdit::initStyleOption(QStyleOptionFrame *option) const
{
    option->initFrom(this);
    // Has to follow initFrom, which sets the rectangle to the whole widget.
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    if (isReadOnly())
        option->state |= QStyle::State_ReadOnly;
    option->features = QStyleOptionFrame::None;
}

// As `QLineEdit::sizeHint` in qtbase 6.4.
QSize TEdit::sizeHint() const
{
    // Polishing can change the font, as a style sheet does, so it comes before the font is
    // measured.
    ensurePolished();
    const QFontMetrics metrics(font());
    // A font 12 high gives max(12, 14) + 2 = 16, and an x 8 wide gives 8 * 17 + 4 = 140, before
    // the style adds its frame.
    const int height = std::max(metrics.height(), 14) + 2 * verticalMargin;
    const int width = metrics.horizontalAdvance(u'x') * 17 + 2 * horizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

// As `QLineEdit::minimumSizeHint` in qtbase 6.4.
QSize TEdit::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    const int height = metrics.height() + std::max(2 * verticalMargin, metrics.leading());
    const int width = metrics.maxWidth();
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QRect TEdit::contentsArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

// The text line in the contents: the text's height, placed as aligned.
QRect TEdit::lineArea(const QRect &contents) const
{
    const int height = textHeight();
    // Swaps left and right for a line laid out right to left, unless the alignment is absolute.
    const Qt::Alignment alignment = QStyle::visualAlignment(m_control->layoutDirection(), m_alignment);
    return QRect(contents.x() + horizontalMargin, verticalScroll(contents, height, alignment),
        contents.width() - 2 * horizontalMargin, height);
}

// Where the text's start is drawn along the edit.
qreal TEdit::textLeft() const { return contentsArea().x() + horizontalMargin - m_hscroll; }

// Undoes the shift the text is drawn with, including the scroll, so a position is found on the
// line as last painted.
int TEdit::xToPosition(int x) const { return m_control->layout().xToCursor(x - textLeft()); }

// As `QLineEdit::cursorRect` in qtbase 6.4.
QRect TEdit::cursorRect() const
{
    const QRect line = lineArea(contentsArea());
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    // The offset in the preedit text is -1 when none is shown, which counts as its start here.
    const int x = int(std::round(
        m_control->layout().cursorToX(m_control->cursor(), std::max(0, m_control->preeditCursor())) + textLeft()));
    // Wider than the caret so that repainting it also covers what lies close by: a caret 1 wide at
    // 50 gives 10 pixels from 45 to 54.
    return QRect(x - 5, line.y(), cursorWidth + 9, m_control->layout().height() + 1);
}

// A centred placeholder goes as soon as the edit has the focus, where the caret would otherwise
// stand in the middle of its words.
bool TEdit::shouldShowPlaceholder() const
{
    return m_control->text().isEmpty() && m_control->preedit().isEmpty() &&
        !((m_alignment & Qt::AlignHCenter) && hasFocus());
}

// The height the line's text is centred in: the font's line height, or
// the text's own ink where that is taller (as `QLineEdit::paintEvent`
// measures it in qtbase 6.4); kept until the text changes.
int TEdit::textHeight() const
{
    const QFontMetrics metrics = fontMetrics();
    if (shouldShowPlaceholder())
        return std::max(metrics.boundingRect(m_placeholder).height(), metrics.height());
    // Below 0 means the kept height is out of date; finishChange and a font change mark it so.
    if (m_textHeight < 0)
        m_textHeight = m_inkHeight->height(metrics, m_control->text(), m_control->preedit());
    return m_textHeight;
}

// As `QLineEdit::paintEvent` draws its placeholder in qtbase 6.4: elided.
void TEdit::drawPlaceholder(QPainter &painter, const QRect &line) const
{
    if (m_placeholder.isEmpty())
        return;
    // Taken from the placeholder's own characters, not from the line, whose text is empty while it
    // shows.
    const Qt::LayoutDirection direction = m_placeholder.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    painter.save();
    painter.setPen(palette().placeholderText().color());
    painter.setLayoutDirection(direction);
    painter.drawText(line, QStyle::visualAlignment(direction, m_alignment),
        fontMetrics().elidedText(m_placeholder, Qt::ElideRight, line.width()));
    painter.restore();
}

// The added pixel leaves room for a caret after the last character. A text 100 wide in a line of
// 100 counts as 101 and so overflows; with the caret at its end, the scroll becomes 1.
void TEdit::scrollToCaret(int lineWidth, Qt::Alignment alignment)
{
    m_hscroll = horizontalScroll(m_hscroll, std::round(m_control->layout().cursorToX(m_control->cursor())),
        std::round(m_control->layout().naturalWidth()) + 1, lineWidth, alignment);
}

// Paints as `QLineEdit::paintEvent` does in qtbase 6.4, drawing only the
// part of the text in view.
void TEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    // Set only after the panel is drawn, since the frame lies outside the contents and would be
    // cut off.
    painter.setClipRect(contents);

    const QRect line = lineArea(contents);
    if (shouldShowPlaceholder())
        drawPlaceholder(painter, line);
    // Has to come before topLeft is worked out, or the text would be drawn with the scroll of the
    // previous paint.
    scrollToCaret(line.width(), QStyle::visualAlignment(m_control->layoutDirection(), m_alignment));
    // Keeps the baseline where the edit's own font puts it, even if the layout is taller. With a
    // layout ascent of 18 and a font ascent of 14 the text is raised by 4, so its baseline is
    // still 14 below the line's top.
    const QPointF topLeft =
        QPointF(line.topLeft()) - QPointF(m_hscroll, m_control->layout().ascent() - fontMetrics().ascent());

    painter.setPen(palette().text().color());
    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        QTextLayout::FormatRange selection;
        selection.start = selectionStart();
        selection.length = selectionLength();
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(selection);
    }
    // The caret is drawn after the text, so a selection's background can't cover it.
    m_control->layout().draw(painter, topLeft, contents, selections);
    if (m_caretVisible && m_caretOn && !isReadOnly() && !m_control->hidesCaret()) {
        const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this);
        m_control->layout().drawCursor(painter, topLeft, m_control->cursor(), m_control->preeditCursor(), width);
    }
}
