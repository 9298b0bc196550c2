#pragma once

#include <QString>

#include <optional>

class QImage;

// Where two snapshots first differ: what, and the two values.
struct Difference {
    QString what, qt, ours;
};

// The differences both harnesses find the same way.
namespace Differences {
// Two texts, each shown whole when short, else by its length and the
// characters about the place they part.
std::optional<Difference> inText(const char *what, const QString &qt, const QString &ours);
std::optional<Difference> inNumber(const char *what, int qt, int ours);
// Two pictures, each shown by its first pixel unlike the other's.
std::optional<Difference> inPixels(const QImage &qt, const QImage &ours);
} // namespace Differences
