#include "tedit.h"

#include "accessiblefactory.h"
#include "layoutpainter.h"
#include "teditaccessible.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QtWidgets/private/qlineedit_p.h>
#include <QtWidgets/private/qwidgetlinecontrol_p.h>

#include <algorithm>
#include <array>
#include <optional>

namespace {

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

QLineEditPrivate *lineEditPrivate(QLineEdit *edit) { return static_cast<QLineEditPrivate *>(qt_widget_private(edit)); }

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
}

void TEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        forgetTextHeight();
    QLineEdit::changeEvent(event);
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
// draws a text far wider than the field only where it is in view.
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
        d->hscroll, qRound(control->cursorToX()), qRound(control->naturalTextWidth()) + 1, line.width(), alignment);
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
    drawLayoutInClip(painter, *control->textLayout(), topLeft, selectionFormat(*control), contents);
    if (flags & QWidgetLineControl::DrawCursor)
        control->draw(&painter, topLeft, contents, QWidgetLineControl::DrawCursor);
}
