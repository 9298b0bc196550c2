#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture control: draws its picture unscaled from its top-left corner,
// clipped to the control. A bitmap named like the picture with "@2x" has
// twice the detail and is drawn on screens of more than one device pixel
// per pixel.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)

public:
    explicit TImage(QWidget *parent = nullptr);

    QString picture() const { return m_picture; }
    void setPicture(const QString &path);

    // The picture's size in pixels.
    QSize pictureSize() const { return m_size; }

    // The bitmap drawn at this control's current device pixel ratio.
    QPixmap pixmapForScreen() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage &bitmap(bool detailed) const;

    QString m_picture;
    QSize m_size;
    // Each bitmap is read when a screen first needs it.
    mutable QImage m_bitmap, m_detailedBitmap;
    mutable bool m_detailedBitmapRead = false;
    mutable QPixmap m_pixmap;
    mutable qreal m_pixmapRatio = 0;
};
