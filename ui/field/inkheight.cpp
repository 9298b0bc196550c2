/*
 * Tallies a text's UTF-16 units as pieces come and go, so a height query need not walk the text.
 * The tallies must match the text passed to that query, which reads it only for emptiness or the
 * full measurement.
 */
#include "inkheight.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>

namespace {

bool isPrintableAscii(char16_t c) { return c >= 0x20 && c < 0x7f; }

} // namespace

void InkHeight::reset(QStringView text)
{
    m_ascii.fill(0);
    m_others = 0;
    add(text);
}

void InkHeight::add(QStringView text) { count(text, 1); }

void InkHeight::remove(QStringView text) { count(text, -1); }

void InkHeight::count(QStringView text, int step)
{
    for (const QChar c : text) {
        if (isPrintableAscii(c.unicode()))
            m_ascii[c.unicode()] += step;
        else
            m_others += step;
    }
}

// Qt's measure is the font's ascent and descent, widened by any glyph that
// reaches beyond them: for printable ASCII that depends only on which
// characters occur.
int InkHeight::height(const QFontMetrics &metrics, const QString &text, const QString &preedit) const
{
    std::array<bool, 0x80> occurs{};
    bool asciiOnly = m_others == 0;
    // The preedit is not in the tallies; checking first keeps the index below 0x80.
    for (const QChar c : preedit) {
        asciiOnly = asciiOnly && isPrintableAscii(c.unicode());
        if (asciiOnly)
            occurs[c.unicode()] = true;
    }
    const QFontMetricsF exact(metrics);
    // Upward is negative: ascent 12, descent 3 and a glyph top of -14 give 3 + 14 = 17, not 15.
    qreal top = -exact.ascent(), bottom = exact.descent();
    for (char16_t c = 0x20; c < 0x7f && asciiOnly; ++c) {
        if (m_ascii[c] == 0 && !occurs[c])
            continue;
        // One character the font lacks ends the loop and discards these bounds.
        asciiOnly = exact.inFont(QChar(c));
        const QRectF glyph = exact.boundingRect(QChar(c));
        top = std::min(top, glyph.top());
        bottom = std::max(bottom, glyph.bottom());
    }
    if (!asciiOnly)
        return std::max(metrics.boundingRect(text + preedit).height(), metrics.height());
    const bool empty = text.isEmpty() && preedit.isEmpty();
    return std::max(empty ? 0 : qRound(bottom - top), metrics.height());
}
