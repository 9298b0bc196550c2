#include "tedit.h"

#include "accessiblefactory.h"
#include "layoutpainter.h"
#include "teditaccessible.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QtGui/private/qtextengine_p.h>
#include <QtWidgets/private/qlineedit_p.h>
#include <QtWidgets/private/qwidgetlinecontrol_p.h>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Shorter pastes go through Qt's line edit and its history, so that their
// undo is exactly Qt's; from this length on a paste is kept whole.
constexpr qsizetype longPasteLength = 65536;

// From this length on, a text without the focus keeps only the glyphs in
// view: its shaped text would take more than two megabytes.
constexpr qsizetype longTextLength = 65536;

// The line edit's own margins around its text line.
constexpr int verticalMargin = 1;
constexpr int horizontalMargin = 2;

QAccessibleInterface *editAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TEdit"))
        return new TEditAccessible(static_cast<TEdit *>(object));
    return nullptr;
}

// Qt measures a text's height as the font's ascent and descent, widened by
// any glyph that reaches beyond them. For printable ASCII that the font holds
// the result depends only on which characters occur, so a scan of the text
// replaces shaping it; anything else is shaped as Qt does.
std::optional<int> printableAsciiHeight(const QFontMetricsF &metrics, QStringView text)
{
    std::array<bool, 0x80> occurs{};
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f)
            return std::nullopt;
        occurs[c.unicode()] = true;
    }
    if (text.isEmpty())
        return 0;
    qreal top = -metrics.ascent(), bottom = metrics.descent();
    for (char16_t c = 0x20; c < 0x7f; ++c) {
        if (!occurs[c])
            continue;
        if (!metrics.inFont(QChar(c)))
            return std::nullopt;
        const QRectF glyph = metrics.boundingRect(QChar(c));
        top = std::min(top, glyph.top());
        bottom = std::max(bottom, glyph.bottom());
    }
    return qRound(bottom - top);
}

int inkOrLineHeight(const QFontMetrics &metrics, const QString &text)
{
    const std::optional<int> ascii = printableAsciiHeight(QFontMetricsF(metrics), text);
    return std::max(ascii ? *ascii : metrics.boundingRect(text).height(), metrics.height());
}

// The selection as Qt's line control colours it.
QList<QTextLayout::FormatRange> selectionFormat(const QWidgetLineControl &control)
{
    if (!control.hasSelectedText())
        return {};
    QTextLayout::FormatRange selection;
    selection.start = control.selectionStart();
    selection.length = control.selectionEnd() - control.selectionStart();
    selection.format.setBackground(control.palette().brush(QPalette::Highlight));
    selection.format.setForeground(control.palette().brush(QPalette::HighlightedText));
    return {selection};
}

// Where the text that replaced part of another ends: after the inserted
// text, or where the removed text was.
int endOfChange(QStringView before, QStringView after)
{
    const qsizetype prefix =
        std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first - before.begin();
    const qsizetype rest = std::min(before.size(), after.size()) - prefix;
    const qsizetype suffix =
        std::mismatch(before.rbegin(), before.rbegin() + rest, after.rbegin()).first - before.rbegin();
    return int(after.size() - suffix);
}

QLineEditPrivate *lineEditPrivate(QLineEdit *edit) { return static_cast<QLineEditPrivate *>(qt_widget_private(edit)); }

bool holdsShapedText(const QLineEdit *edit)
{
    return lineEditPrivate(const_cast<QLineEdit *>(edit))->control->textLayout()->engine()->layoutData != nullptr;
}

// Where the text line sits vertically in the contents, as Qt's line edit
// places it.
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
// only as far as keeps the caret in view.
int horizontalScroll(int scroll, int caretX, int textWidth, int lineWidth, Qt::Alignment alignment)
{
    if (textWidth <= lineWidth) {
        switch (alignment & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
        case Qt::AlignRight:
            return textWidth - lineWidth + 1;
        case Qt::AlignHCenter:
            return (textWidth - lineWidth) / 2;
        default:
            return 0;
        }
    }
    if (caretX - scroll >= lineWidth)
        return caretX - lineWidth + 1;
    if (caretX - scroll < 0 && scroll < textWidth)
        return caretX;
    if (textWidth - scroll < lineWidth)
        return textWidth - lineWidth + 1;
    return std::max(0, scroll);
}

} // namespace

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
{
    installAccessibleFactoryOnce<editAccessible>();
    connect(this, &QLineEdit::textChanged, this, &TEdit::forgetTextHeight);
    connect(this, &QLineEdit::textEdited, this, &TEdit::noteEdit);
    connect(this, &QLineEdit::textChanged, this, &TEdit::noteTextChange);
    connect(this, &QLineEdit::cursorPositionChanged, this, &TEdit::forgetGlyphsInView);
    connect(this, &QLineEdit::selectionChanged, this, &TEdit::forgetGlyphsInView);
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    // Qt's line edit pastes X11's selection on Ctrl+Shift+Insert; that key
    // stays with it.
    const bool selectionPaste =
        event->key() == Qt::Key_Insert && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    if (isReadOnly() || selectionPaste) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Undo))
        undoStep();
    else if (event->matches(QKeySequence::Redo))
        redoStep();
    else if (event->matches(QKeySequence::Paste))
        pasteFrom(QClipboard::Clipboard);
    else {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    lineEditPrivate(this)->control->updateCursorBlinking();
}

// A middle click pastes X11's selection, as in Qt's line edit; while the
// input method composes, the click is Qt's to hand on.
void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEditPrivate *d = lineEditPrivate(this);
    if (event->button() != Qt::MiddleButton || isReadOnly() || !QGuiApplication::clipboard()->supportsSelection() ||
        d->control->composeMode()) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    deselect();
    pasteFrom(QClipboard::Selection);
    d->clickCausedFocus = 0;
}

// Qt's own menu, with its undo, redo and paste taking the steps this edit
// keeps.
void TEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (!menu)
        return;
    if (QAction *undo = takeMenuAction(menu, "&Undo")) {
        undo->setEnabled(canUndo());
        connect(undo, &QAction::triggered, this, &TEdit::undoStep);
    }
    if (QAction *redo = takeMenuAction(menu, "&Redo")) {
        redo->setEnabled(canRedo());
        connect(redo, &QAction::triggered, this, &TEdit::redoStep);
    }
    if (QAction *paste = takeMenuAction(menu, "&Paste"))
        connect(paste, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// One of the menu's actions, found by Qt's own label for it and no longer
// connected to the line edit's slot.
QAction *TEdit::takeMenuAction(QMenu *menu, const char *label)
{
    const QString text = QLineEdit::tr(label);
    const QList<QAction *> actions = menu->actions();
    const auto found = std::find_if(actions.begin(), actions.end(),
        [&text](const QAction *action) { return action->text().section(u'\t', 0, 0) == text; });
    if (found == actions.end())
        return nullptr;
    disconnect(*found, &QAction::triggered, this, nullptr);
    return *found;
}

void TEdit::pasteFrom(QClipboard::Mode mode)
{
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    if (!pasteWhole(pasted))
        lineEditPrivate(this)->control->paste(mode);
}

// Puts a long text in place of the selection or at the caret, as Qt's paste
// would, and keeps the step whole. Returns false for a text Qt should paste.
bool TEdit::pasteWhole(const QString &pasted)
{
    if (pasted.size() < longPasteLength || echoMode() != Normal || validator() || !inputMask().isEmpty())
        return false;
    const Snapshot before = snapshot();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype room = std::max<qsizetype>(0, maxLength() - (text().size() - selectionLength()));
    const QStringView kept = QStringView(pasted).left(room);
    QString after = text();
    after.replace(start, selectionLength(), kept.data(), kept.size());
    restore({after, start + int(kept.size())});
    if (kept.size() < pasted.size())
        emit inputRejected();
    pastesDone_.push_back({before, snapshot()});
    pastesUndone_.clear();
    return true;
}

void TEdit::undoStep()
{
    if (QLineEdit::isUndoAvailable()) {
        replayingQtHistory_ = true;
        undo();
        replayingQtHistory_ = false;
    } else if (!pastesDone_.empty()) {
        pastesUndone_.push_back(pastesDone_.back());
        pastesDone_.pop_back();
        restore(pastesUndone_.back().before);
    }
}

void TEdit::redoStep()
{
    if (QLineEdit::isRedoAvailable()) {
        const QString before = text();
        replayingQtHistory_ = true;
        redo();
        replayingQtHistory_ = false;
        // Qt's line edit can leave its caret a character past the redone
        // text, past the end of the text even, where the next key typed
        // would put a space before itself.
        if (text() != before)
            setCursorPosition(endOfChange(before, text()));
    } else if (!pastesUndone_.empty()) {
        pastesDone_.push_back(pastesUndone_.back());
        pastesUndone_.pop_back();
        restore(pastesDone_.back().after);
    }
}

bool TEdit::canUndo() const { return !isReadOnly() && (QLineEdit::isUndoAvailable() || !pastesDone_.empty()); }

bool TEdit::canRedo() const { return !isReadOnly() && (QLineEdit::isRedoAvailable() || !pastesUndone_.empty()); }

TEdit::Snapshot TEdit::snapshot() const { return {text(), cursorPosition(), selectionStart(), selectionLength()}; }

// Sets the text, caret and selection as a user's edit: Qt's history starts
// afresh from here, holding only the edits made after it.
void TEdit::restore(const Snapshot &state)
{
    applyingPaste_ = true;
    setText(state.text);
    if (state.selectionStart < 0)
        setCursorPosition(state.cursor);
    else if (state.cursor == state.selectionStart)
        setSelection(state.selectionStart + state.selectionLength, -state.selectionLength);
    else
        setSelection(state.selectionStart, state.selectionLength);
    setModified(true);
    emit textEdited(text());
    applyingPaste_ = false;
}

// A new edit by the user ends the redo of undone pastes, as it ends Qt's.
void TEdit::noteEdit()
{
    if (applyingPaste_)
        return;
    sawEdit_ = true;
    if (!replayingQtHistory_)
        pastesUndone_.clear();
}

// A text the program sets starts a new history, as in Qt's line edit.
void TEdit::noteTextChange()
{
    if (!sawEdit_ && !applyingPaste_) {
        pastesDone_.clear();
        pastesUndone_.clear();
    }
    sawEdit_ = false;
}

void TEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        forgetTextHeight();
    QLineEdit::changeEvent(event);
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    forgetGlyphsInView();
    QLineEdit::focusInEvent(event);
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    keepOnlyGlyphsInView();
}

void TEdit::keepOnlyGlyphsInView()
{
    QWidgetLineControl *control = lineEditPrivate(this)->control;
    QTextLayout *layout = control->textLayout();
    if (hasFocus() || glyphsInView_ || paintedClip_.isEmpty() || layout->text().size() < longTextLength ||
        control->hasSelectedText() || control->composeMode() || !control->inputMask().isEmpty())
        return;
    glyphsInView_ = GlyphsInView::take(*layout, paintedAt_, paintedClip_);
    if (!glyphsInView_)
        return;
    caretXInView_ = control->cursorToX();
    layout->engine()->freeMemory();
}

void TEdit::forgetGlyphsInView() { glyphsInView_.reset(); }

// The kept glyphs stand for the text until anything shapes it again.
bool TEdit::hasOnlyGlyphsInView() const { return glyphsInView_ && !holdsShapedText(this); }

qreal TEdit::caretX() { return hasOnlyGlyphsInView() ? caretXInView_ : lineEditPrivate(this)->control->cursorToX(); }

bool TEdit::drawFromGlyphsInView(QPainter &painter, const QPoint &topLeft, const QRect &clip, int flags) const
{
    if (!hasOnlyGlyphsInView() || (flags & QWidgetLineControl::DrawCursor) || !glyphsInView_->covers(topLeft, clip))
        return false;
    glyphsInView_->draw(painter, topLeft);
    return true;
}

// Draws the text from its layout, shaping it where it was freed, and keeps
// only the glyphs in view again while the field has no focus.
void TEdit::drawFromLayout(QPainter &painter, const QPoint &topLeft, const QRect &clip, int flags)
{
    QWidgetLineControl *control = lineEditPrivate(this)->control;
    drawLayoutInClip(painter, *control->textLayout(), topLeft, selectionFormat(*control), clip);
    if (flags & QWidgetLineControl::DrawCursor)
        control->draw(&painter, topLeft, clip, QWidgetLineControl::DrawCursor);
    paintedAt_ = topLeft;
    paintedClip_ = clip;
    forgetGlyphsInView();
    keepOnlyGlyphsInView();
}

void TEdit::forgetTextHeight() { textHeight_ = -1; }

int TEdit::textHeight(const QFontMetrics &metrics)
{
    const QString preedit = lineEditPrivate(this)->control->preeditAreaText();
    if (textHeight_ < 0 || preedit != textHeightPreedit_) {
        textHeight_ = inkOrLineHeight(metrics, text() + preedit);
        textHeightPreedit_ = preedit;
    }
    return textHeight_;
}

void TEdit::drawPlaceholder(QPainter &painter, const QRect &line, const QFontMetrics &metrics) const
{
    if (placeholderText().isEmpty())
        return;
    const Qt::LayoutDirection direction = placeholderText().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    painter.save();
    painter.setPen(palette().placeholderText().color());
    painter.setLayoutDirection(direction);
    painter.drawText(line, QStyle::visualAlignment(direction, alignment()),
        metrics.elidedText(placeholderText(), Qt::ElideRight, line.width()));
    painter.restore();
}

// Paints as Qt's line edit does, but measures the text's height only when the
// text changes, where Qt's shapes the whole text again on every repaint, and
// draws a text far wider than the field only where it is in view, from the
// glyphs kept of it where its shaped text has been freed.
void TEdit::paintEvent(QPaintEvent *)
{
    QLineEditPrivate *d = lineEditPrivate(this);
    QWidgetLineControl *control = d->control;
    QPainter painter(this);
    const QPalette palette = this->palette();

    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    painter.setClipRect(contents);

    const QFontMetrics metrics = fontMetrics();
    const int height = d->shouldShowPlaceholderText()
        ? std::max(metrics.boundingRect(placeholderText()).height(), metrics.height())
        : textHeight(metrics);
    const Qt::Alignment alignment = QStyle::visualAlignment(control->layoutDirection(), this->alignment());
    d->vscroll = verticalScroll(contents, height, alignment);
    const QRect line(contents.x() + horizontalMargin, d->vscroll, contents.width() - 2 * horizontalMargin, height);

    if (d->shouldShowPlaceholderText())
        drawPlaceholder(painter, line, metrics);

    d->hscroll = horizontalScroll(
        d->hscroll, qRound(caretX()), qRound(control->naturalTextWidth()) + 1, line.width(), alignment);
    const QPoint topLeft = line.topLeft() - QPoint(d->hscroll, control->ascent() - metrics.ascent());

    painter.setPen(palette.text().color());
    int flags = QWidgetLineControl::DrawText;
    const bool editable = !control->isReadOnly();
    const bool masked = !control->inputMask().isEmpty();
    if (control->hasSelectedText() || (d->cursorVisible && masked && editable)) {
        flags |= QWidgetLineControl::DrawSelections;
        if (control->palette() != palette || control->palette().currentColorGroup() != palette.currentColorGroup())
            control->setPalette(palette);
    }
    if (d->cursorVisible && editable && !masked)
        flags |= QWidgetLineControl::DrawCursor;
    control->setCursorWidth(style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
    if (masked) {
        control->draw(&painter, topLeft, contents, flags);
        return;
    }
    if (!drawFromGlyphsInView(painter, topLeft, contents, flags))
        drawFromLayout(painter, topLeft, contents, flags);
}
