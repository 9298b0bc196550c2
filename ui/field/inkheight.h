#pragma once

#include <QStringView>

#include <array>

class QFontMetrics;
class QString;

// The height a line edit centres its text in: the font's line height, or the
// text's own ink where that reaches further, as Qt's line edit measures it.
// Qt shapes the whole text for that on every repaint; here the characters
// of the text are counted as it changes, and a text of printable ASCII (the
// font holding each) is measured from the glyphs that occur in it, without
// shaping it. Any other text is measured as Qt does.
class InkHeight {
public:
    void reset(QStringView text);
    void add(QStringView text);
    void remove(QStringView text);

    int height(const QFontMetrics &metrics, const QString &text, const QString &preedit) const;

private:
    void count(QStringView text, int step);

    // How often each ASCII character occurs, and how many others do.
    std::array<qsizetype, 0x80> m_ascii{};
    qsizetype m_others = 0;
};
