#include "timage.h"

#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPainter>

namespace {

// Reads a bitmap as the format its name gives, so that Qt need not load
// every image plugin to guess the format; a bitmap misnamed is guessed.
QImage readBitmap(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    return image.isNull() ? QImage(path) : image;
}

// "name@2x.png" beside "name.png".
QString detailedName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return path + QStringLiteral("@2x");
    return path.left(path.size() - suffix.size() - 1) + QStringLiteral("@2x.") + suffix;
}

} // namespace

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
}

void TImage::setPicture(const QString &path)
{
    m_picture = path;
    m_bitmap = readBitmap(path);
    m_detailedBitmap = QImage();
    m_detailedBitmapRead = false;
    m_pixmap = QPixmap();
    m_size = m_bitmap.size();
    update();
}

const QImage &TImage::bitmap(bool detailed) const
{
    if (detailed && !m_detailedBitmapRead) {
        const QString name = detailedName(m_picture);
        if (QFileInfo::exists(name))
            m_detailedBitmap = readBitmap(name);
        m_detailedBitmapRead = true;
    }
    return detailed && !m_detailedBitmap.isNull() ? m_detailedBitmap : m_bitmap;
}

// The plain bitmap on one device pixel per pixel, the detailed one on two;
// on any other ratio, the bitmap Qt's icons choose and scale for it.
QPixmap TImage::pixmapForScreen() const
{
    const qreal ratio = devicePixelRatioF();
    if (!m_pixmap.isNull() && m_pixmapRatio == ratio)
        return m_pixmap;
    m_pixmapRatio = ratio;
    if (ratio <= 1 || ratio == 2) {
        const QImage &image = bitmap(ratio == 2);
        m_pixmap = QPixmap::fromImage(image);
        m_pixmap.setDevicePixelRatio(image.width() > m_size.width() ? 2 : 1);
    } else {
        // QIcon finds the "@2x" bitmap beside the named one.
        m_pixmap = QIcon(m_picture).pixmap(m_size, ratio);
    }
    return m_pixmap;
}

void TImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmapForScreen());
}
