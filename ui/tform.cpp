/*
 * A top-level window that centres itself when first shown and passes its buttons' clicks through
 * TApplication's dispatch.
 */
#include "tform.h"

#include "tapplication.h"

#include <QAbstractButton>
#include <QScreen>

TForm::TForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setFont(formFont());
}

QFont TForm::formFont()
{
    // Narrow enough that every caption fits the layout's fixed control sizes.
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(10);
    return font;
}

void TForm::setVisible(bool visible)
{
    // Only the first showing centres the form, so hiding and showing it again keeps the place it
    // was moved to.
    if (visible && !m_placed) {
        centreOnDesktop();
        m_placed = true;
    }
    QWidget::setVisible(visible);
}

void TForm::showInFront()
{
    show();
    raise();
}

void TForm::centreOnDesktop()
{
    const QRect desktop = screen()->geometry();
    // The desktop's own origin counts: on a screen 1920 wide starting at x 1920, a form 400 wide
    // goes to 2680.
    move(desktop.x() + desktop.width() / 2 - width() / 2, desktop.y() + desktop.height() / 2 - height() / 2);
}

void TForm::connectClick(QAbstractButton *button, std::function<void()> handler)
{
    connect(button, &QAbstractButton::clicked, this,
        [handler = std::move(handler)] { TApplication::instance()->dispatch(handler); });
}
