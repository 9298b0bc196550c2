// Renders the settings window's banner at a whole-number scale, as it was
// drawn for ui/resources/banner@2x.png (the 1x bitmap, banner.png, is the
// original and stays as it is):
//   g++ -fPIC scripts/render_banner.cpp -o render_banner $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen ./render_banner 2 ui/resources/banner@2x.png
// The layout is in 1x pixels; the scale multiplies it.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 3)
        return 2;
    const int scale = std::atoi(argv[1]);
    QImage image(560 * scale, 30 * scale, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 128));
    // Fonts sized for the scale rather than a scaled painter, so that glyphs
    // are hinted at the final size. Point sizes on a 96-dpi image are three
    // quarters of the pixel size.
    QPainter painter(&image);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setBold(true);
    title.setPointSizeF(15.5 * 0.75 * scale);
    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPointSizeF(11 * 0.75 * scale);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(10, 20) * scale, QStringLiteral("Velmora"));
    painter.setFont(subtitle);
    painter.setPen(QColor(200, 212, 255));
    painter.drawText(QPointF(86.5, 20) * scale, QStringLiteral("pop-up window code"));
    painter.end();
    return image.convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
