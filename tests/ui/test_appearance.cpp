// How the windows look and behave on today's desktops: captions readable on
// light and dark colour schemes, the banner at the screen's detail, and a
// fixed-size window that refuses to be maximised. Runs at the scale that
// QT_SCALE_FACTOR sets.
#include "Unit2.h"
#include "form_control.h"
#include "gen.h"
#include "shell.h"
#include "tapplication.h"
#include "timage.h"

#include "tedit.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <map>

namespace {

// WCAG 2 relative luminance and contrast ratio.
double luminance(QRgb colour)
{
    auto linear = [](int channel) {
        const double s = channel / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The caption's contrast inside region (logical pixels) of a grab: the
// region's commonest colour is what lies behind the caption, and the colour
// that stands out most from it is the caption's own.
double captionContrast(const QImage &grab, const QRect &region)
{
    const qreal ratio = grab.devicePixelRatio();
    const QRect pixels(QPoint(qRound(region.left() * ratio), qRound(region.top() * ratio)),
        QPoint(qRound((region.right() + 1) * ratio) - 1, qRound((region.bottom() + 1) * ratio) - 1));
    std::map<QRgb, int> counts;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            ++counts[grab.pixel(x, y) | 0xff000000u];
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](auto &a, auto &b) { return a.second < b.second; })->first;
    double best = 1.0;
    for (const auto &[colour, count] : counts)
        best = std::max(best, contrast(colour, background));
    return best;
}

// Where each control draws its caption, in its own coordinates.
QRect captionRect(QWidget *control)
{
    if (auto *check = qobject_cast<QCheckBox *>(control)) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        return check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
    }
    if (auto *box = qobject_cast<QGroupBox *>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    }
    if (qobject_cast<QPushButton *>(control))
        return control->rect().adjusted(4, 4, -4, -4);
    if (qobject_cast<TEdit *>(control))
        return control->rect().adjusted(3, 3, -3, -3);
    return control->rect();
}

bool hasCaption(QWidget *control)
{
    if (auto *label = qobject_cast<QLabel *>(control))
        return !label->text().isEmpty();
    if (auto *box = qobject_cast<QGroupBox *>(control))
        return !box->title().isEmpty();
    return qobject_cast<QAbstractButton *>(control) || qobject_cast<TEdit *>(control);
}

// Every caption of form that is on screen now, with its contrast.
void checkVisibleCaptions(QWidget *form)
{
    const QImage grab = form->grab().toImage();
    for (QWidget *control : form->findChildren<QWidget *>()) {
        if (!control->isVisible() || !hasCaption(control))
            continue;
        const QRect region = captionRect(control).translated(control->mapTo(form, QPoint()));
        const double ratio = captionContrast(grab, region);
        QVERIFY2(ratio >= 4.5,
            qPrintable(QStringLiteral("%1 (%2): %3:1")
                           .arg(control->objectName(), control->property("text").toString())
                           .arg(ratio, 0, 'f', 2)));
    }
    for (QTabBar *tabs : form->findChildren<QTabBar *>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect region = tabs->tabRect(i).adjusted(4, 3, -4, -3).translated(tabs->mapTo(form, QPoint()));
            const double ratio = captionContrast(grab, region);
            QVERIFY2(
                ratio >= 4.5, qPrintable(QStringLiteral("tab %1: %2:1").arg(tabs->tabText(i)).arg(ratio, 0, 'f', 2)));
        }
    }
}

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(238, 238, 238));
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(QPalette::Text, QColor(238, 238, 238));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, QColor(238, 238, 238));
    dark.setColor(QPalette::Light, QColor(80, 80, 80));
    dark.setColor(QPalette::Midlight, QColor(66, 66, 66));
    dark.setColor(QPalette::Mid, QColor(40, 40, 40));
    dark.setColor(QPalette::Dark, QColor(25, 25, 25));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

int differingPixels(const QImage &a, const QImage &b, const QRect &region)
{
    int differing = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            differing += qRgb(qRed(a.pixel(x, y)), qGreen(a.pixel(x, y)), qBlue(a.pixel(x, y))) !=
                qRgb(qRed(b.pixel(x, y)), qGreen(b.pixel(x, y)), qBlue(b.pixel(x, y)));
    return differing;
}

} // namespace

class AppearanceTest : public QObject {
    Q_OBJECT

private slots:
    void captionsAreReadable_data();
    void captionsAreReadable();
    void bannerHasTheScreensDetail();
    void settingsWindowRefusesToBeMaximised();
    void outputWindowCanBeMaximised();
};

void AppearanceTest::captionsAreReadable_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << QApplication::style()->standardPalette();
    QTest::newRow("dark") << darkPalette();
}

void AppearanceTest::captionsAreReadable()
{
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    QCoreApplication::processEvents(); // the windows take a new scheme on the
                                       // next event
    control<QPushButton>(Form1, "Button1")->click();
    auto *pages = control<QTabWidget>(Form1, "PageControl1");
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        checkVisibleCaptions(Form1);
    }
    pages->setCurrentIndex(0);
    checkVisibleCaptions(Form2);
    // The silver surfaces stay silver on every scheme.
    QCOMPARE(Form1->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(control(Form1, "Button1")->palette().color(QPalette::Button), QColor(192, 192, 192));
}

// Drawn unscaled, the banner's pixels are the bitmap's own: the 2x bitmap's
// on a screen of two device pixels per pixel, the 1x one's otherwise.
void AppearanceTest::bannerHasTheScreensDetail()
{
    auto *banner = control<TImage>(Form1, "Image1");
    const QImage grab = banner->grab().toImage();
    const qreal ratio = banner->devicePixelRatioF();
    if (ratio != 1.0 && ratio != 2.0)
        QSKIP("a fractional scale draws the 2x bitmap smoothly scaled");
    const QImage bitmap(
        ratio == 2.0 ? QStringLiteral(":/velmora/banner@2x.png") : QStringLiteral(":/velmora/banner.png"));
    QCOMPARE(grab.size(), QSize(313, 33) * ratio);
    const QRect shown(0, 0, grab.width(), bitmap.height());
    QCOMPARE(differingPixels(grab, bitmap, shown), 0);
    // Below the 30-pixel bitmap, the window's silver shows.
    QCOMPARE(QColor(grab.pixel(0, grab.height() - 1)), QColor(192, 192, 192));
}

// The same request the title bar's Maximize button makes.
void AppearanceTest::settingsWindowRefusesToBeMaximised()
{
    QWindow *window = Form1->windowHandle();
    window->setWindowStates(Qt::WindowMaximized);
    QTest::qWait(50);
    QCOMPARE(window->windowStates(), Qt::WindowNoState);
    QCOMPARE(Form1->windowState(), Qt::WindowNoState);
    QCOMPARE(Form1->size(), QSize(313, 271));
}

void AppearanceTest::outputWindowCanBeMaximised()
{
    control<QPushButton>(Form1, "Button1")->click();
    Form2->showMaximized();
    QTest::qWait(50);
    QVERIFY(Form2->isMaximized());
    Form2->showNormal();
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setUpApplication(application);
    Form1->show();
    AppearanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_appearance.moc"
