/*
 * Compares one aspect of two snapshots at a time and gives nothing when they are equal, else a
 * Difference holding both values as readable text. Long texts and pictures are cut down to the
 * place where they part, so that a report stays short.
 */
#include "difference.h"

#include <QImage>

#include <algorithm>

namespace {

QString shown(const QString &text, qsizetype differsAt)
{
    if (text.size() <= 60)
        return u'"' + text + u'"';
    // Starts ten characters early for context, but not before the text: a difference at 100 shows
    // characters 90 to 119, one at 4 starts from 0.
    const qsizetype from = std::max<qsizetype>(0, differsAt - 10);
    // The excerpt is filled in last, so a "%1" within it is not taken for a placeholder.
    return QStringLiteral("%1 characters, from %2: \"%3\"").arg(text.size()).arg(from).arg(text.mid(from, 30));
}

QString firstPixel(const QImage &image, const QImage &other)
{
    // Sizes are compared first, which also keeps other.pixel() within its picture below.
    if (image.size() != other.size())
        return QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != other.pixel(x, y))
                return QStringLiteral("at %1,%2 #%3").arg(x).arg(y).arg(image.pixel(x, y), 8, 16, QLatin1Char('0'));
    // Reached when the images compare unequal though each pixel reads the same.
    return QStringLiteral("same pixels, another format");
}

} // namespace

std::optional<Difference> Differences::inText(const char *what, const QString &qt, const QString &ours)
{
    if (qt == ours)
        return std::nullopt;
    qsizetype at = 0;
    // Where one text begins the other, this stops at the shorter one's end: "abc" and "abcd" part
    // at 3.
    while (at < qt.size() && at < ours.size() && qt.at(at) == ours.at(at))
        ++at;
    return Difference{QLatin1String(what), shown(qt, at), shown(ours, at)};
}

std::optional<Difference> Differences::inNumber(const char *what, int qt, int ours)
{
    if (qt == ours)
        return std::nullopt;
    return Difference{QLatin1String(what), QString::number(qt), QString::number(ours)};
}

std::optional<Difference> Differences::inPixels(const QImage &qt, const QImage &ours)
{
    if (qt == ours)
        return std::nullopt;
    return Difference{QStringLiteral("pixels"), firstPixel(qt, ours), firstPixel(ours, qt)};
}
