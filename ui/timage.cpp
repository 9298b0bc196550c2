/*
 * Paints a picture at its top left corner, choosing the bitmap by the screen's pixel ratio.
 */
#include "timage.h"

#include <QImageReader>
#include <QPainter>

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
}

void TImage::setPicture(const QString &path)
{
    m_picture = path;
    // QIcon finds the "@2x" bitmap beside the named one.
    m_bitmaps = QIcon(path);
    // The named file's size is the drawn size, whichever bitmap the icon picks.
    m_size = QImageReader(path).size();
    update();
}

QPixmap TImage::pixmapForScreen() const { return m_bitmaps.pixmap(m_size, devicePixelRatioF()); }

void TImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmapForScreen());
}
