// The text engine's wrapping of one paragraph megabytes long, as the output
// window shows the snippet's body tag: the first screen, the last one laid
// out from a guessed line start, the caret sent to the end (the whole
// paragraph laid out), a scroll far down, a click there, and the memory held; beside it, Qt's layout of the whole
// paragraph where it is not too slow to wait for. Runs on Qt's offscreen platform.
#include "paragraphlayout.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextLayout>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace {

constexpr qreal lineWidth = 760;
const QSize view(780, 600);

double millisecondsOf(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

long peakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

QString bodyTag(const QString &address)
{
    return QStringLiteral("<BODY onLoad=\"popUp('") + address + QStringLiteral("')\">");
}

QString plainAddress(qsizetype size)
{
    QString address = QStringLiteral("http://www.example.com/");
    address.resize(size - 5, u'a');
    return address + QStringLiteral(".html");
}

QString base64Address(qsizetype size)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QString address = QStringLiteral("data:image/png;base64,");
    QRandomGenerator random(36);
    while (address.size() < size)
        address += QLatin1Char(alphabet[random.bounded(64)]);
    return address;
}

QTextOption wrapping()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    return option;
}

void drawScreen(ParagraphLayout &layout, qreal top)
{
    QImage image(view, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    layout.draw(painter, QPointF(4, -top), QRectF(QPointF(0, 0), QSizeF(view)));
}

void measure(const char *kind, const QString &text, bool withWholeLayout)
{
    ParagraphLayout layout(text);
    layout.setFont(QGuiApplication::font());
    layout.setTextOption(wrapping());
    layout.setLineWidth(lineWidth);
    const double firstScreen = millisecondsOf([&] {
        layout.layOutToY(view.height());
        drawScreen(layout, 0);
    });
    // The view sent to the end before the paragraph is laid out so far: the
    // lines from a guessed start a few hundred lines above it.
    ParagraphLayout tail(text);
    tail.setFont(QGuiApplication::font());
    tail.setTextOption(wrapping());
    tail.setLineWidth(lineWidth);
    const double toEndGuessed = millisecondsOf([&] {
        tail.startAt(tail.wordStartAfter(int(std::max<qsizetype>(0, text.size() - 64 * 1024))), 0);
        tail.layOutToPosition(int(text.size()));
        drawScreen(tail, std::max<qreal>(0, tail.laidOutHeight() - view.height()));
    });
    const double toEnd = millisecondsOf([&] { layout.layOutToPosition(int(text.size())); });
    const qreal far = layout.laidOutHeight() * 0.7;
    const double scroll = millisecondsOf([&] { drawScreen(layout, far); });
    const double click = millisecondsOf([&] { layout.xToCursor(layout.lineForY(far + 300), 200); });
    std::printf("%-8s %6.1f MiB  first screen %8.1f ms  end from a guess %6.1f ms  to the end %8.1f ms (%d lines)  "
                "scroll %6.1f ms  click %6.2f ms  peak RSS %ld MiB\n",
        kind, double(text.size()) / (1024 * 1024), firstScreen, toEndGuessed, toEnd, layout.lineCount(), scroll, click,
        peakResidentMiB());
    if (!withWholeLayout)
        return;
    const double whole = millisecondsOf([&] {
        QTextLayout qt(text, QGuiApplication::font());
        qt.setTextOption(wrapping());
        qt.beginLayout();
        for (QTextLine line = qt.createLine(); line.isValid(); line = qt.createLine())
            line.setLineWidth(lineWidth);
        qt.endLayout();
    });
    std::printf("%-8s %6.1f MiB  Qt's layout of the whole paragraph %8.1f ms  peak RSS %ld MiB\n", kind,
        double(text.size()) / (1024 * 1024), whole, peakResidentMiB());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    for (const qsizetype mebibytes : {2, 16}) {
        const qsizetype size = mebibytes * 1024 * 1024;
        measure("plain", bodyTag(plainAddress(size)), mebibytes == 2);
        measure("base64", bodyTag(base64Address(size)), mebibytes == 2);
    }
    return 0;
}
