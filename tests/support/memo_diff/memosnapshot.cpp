#include "memosnapshot.h"

#include "memoundertest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace {

ScrollState scrollStateOf(const QScrollBar &bar)
{
    return {bar.value(), bar.minimum(), bar.maximum(), bar.pageStep(), bar.isVisible()};
}

QStringList formatsOf(QClipboard::Mode mode)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    return data ? data->formats() : QStringList();
}

// A text as a report shows it: whole when short, else its length and the
// characters about the place it differs from the other.
QString shown(const QString &text, qsizetype differsAt)
{
    if (text.size() <= 60)
        return u'"' + text + u'"';
    const qsizetype from = std::max<qsizetype>(0, differsAt - 10);
    return QStringLiteral("%1 characters, from %2: \"%3\"").arg(text.size()).arg(from).arg(text.mid(from, 30));
}

std::optional<MemoDifference> textDifference(const char *what, const QString &qt, const QString &ours)
{
    if (qt == ours)
        return std::nullopt;
    qsizetype at = 0;
    while (at < qt.size() && at < ours.size() && qt.at(at) == ours.at(at))
        ++at;
    return MemoDifference{QLatin1String(what), shown(qt, at), shown(ours, at)};
}

std::optional<MemoDifference> numberDifference(const char *what, int qt, int ours)
{
    if (qt == ours)
        return std::nullopt;
    return MemoDifference{QLatin1String(what), QString::number(qt), QString::number(ours)};
}

std::optional<MemoDifference> listDifference(const char *what, const QStringList &qt, const QStringList &ours)
{
    if (qt == ours)
        return std::nullopt;
    return MemoDifference{QLatin1String(what), qt.join(u' '), ours.join(u' ')};
}

QString written(const ScrollState &bar)
{
    return QStringLiteral("%1 in %2..%3, page %4%5")
        .arg(bar.value)
        .arg(bar.minimum)
        .arg(bar.maximum)
        .arg(bar.pageStep)
        .arg(bar.visible ? "" : ", hidden");
}

std::optional<MemoDifference> scrollDifference(const char *what, const ScrollState &qt, const ScrollState &ours)
{
    if (qt == ours)
        return std::nullopt;
    return MemoDifference{QLatin1String(what), written(qt), written(ours)};
}

// The first pixel where two pictures differ, for the report.
QString firstPixel(const QImage &image, const QImage &other)
{
    if (image.size() != other.size())
        return QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != other.pixel(x, y))
                return QStringLiteral("at %1,%2 #%3").arg(x).arg(y).arg(image.pixel(x, y), 8, 16, QLatin1Char('0'));
    return QStringLiteral("same pixels, another format");
}

} // namespace

MemoSnapshot snapshotOf(MemoUnderTest &memo)
{
    MemoSnapshot shot;
    shot.picture = memo.viewport().grab().toImage();
    shot.text = memo.text();
    shot.position = memo.position();
    shot.anchor = memo.anchor();
    QClipboard *clipboard = QGuiApplication::clipboard();
    shot.clipboard = clipboard->text(QClipboard::Clipboard);
    shot.clipboardFormats = formatsOf(QClipboard::Clipboard);
    if (clipboard->supportsSelection()) {
        shot.primary = clipboard->text(QClipboard::Selection);
        shot.primaryFormats = formatsOf(QClipboard::Selection);
    }
    shot.horizontal = scrollStateOf(memo.scrollBar(Qt::Horizontal));
    shot.vertical = scrollStateOf(memo.scrollBar(Qt::Vertical));
    return shot;
}

std::optional<MemoDifference> firstDifference(const MemoSnapshot &qt, const MemoSnapshot &ours)
{
    const std::optional<MemoDifference> differences[] = {
        textDifference("text", qt.text, ours.text),
        numberDifference("position", qt.position, ours.position),
        numberDifference("anchor", qt.anchor, ours.anchor),
        textDifference("clipboard", qt.clipboard, ours.clipboard),
        listDifference("clipboard formats", qt.clipboardFormats, ours.clipboardFormats),
        textDifference("primary selection", qt.primary, ours.primary),
        listDifference("primary selection formats", qt.primaryFormats, ours.primaryFormats),
        scrollDifference("vertical scroll bar", qt.vertical, ours.vertical),
        scrollDifference("horizontal scroll bar", qt.horizontal, ours.horizontal),
    };
    for (const std::optional<MemoDifference> &difference : differences)
        if (difference)
            return difference;
    if (qt.picture != ours.picture)
        return MemoDifference{
            QStringLiteral("pixels"), firstPixel(qt.picture, ours.picture), firstPixel(ours.picture, qt.picture)};
    return std::nullopt;
}
