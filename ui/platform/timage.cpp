#include "timage.h"

#include "accessiblefactory.h"

#include <QAccessibleWidget>
#include <QImageReader>
#include <QPainter>

namespace {

// Screen readers meet the control as a picture, by its accessible name.
QAccessibleInterface *pictureAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TImage") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
    installAccessibleFactoryOnce<pictureAccessible>();
}

void TImage::setPicture(const QString &path)
{
    m_picture = path;
    // QIcon finds the "@2x" bitmap beside the named one.
    m_bitmaps = QIcon(path);
    m_size = QImageReader(path).size();
    update();
}

QPixmap TImage::pixmapForScreen() const { return m_bitmaps.pixmap(m_size, devicePixelRatioF()); }

void TImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmapForScreen());
}
