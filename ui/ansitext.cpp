#include "ansitext.h"

#include <QByteArray>

#include <algorithm>

namespace {

// UTF-16 units converted per step, so that the step's buffer stays in cache.
constexpr qsizetype kStep = 16 * 1024;

bool pairsAt(QStringView text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
}

// The bytes QString::toUtf8 writes for text.
std::size_t utf8Length(QStringView text)
{
    std::size_t bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            bytes += 1;
        } else if (unit < 0x800) {
            bytes += 2;
        } else if (pairsAt(text, i)) {
            bytes += 4;
            ++i;
        } else {
            bytes += QChar::isSurrogate(unit) ? 1 : 3;
        }
    }
    return bytes;
}

} // namespace

void assignAnsiText(std::string &out, QStringView text)
{
    out.clear();
    out.reserve(utf8Length(text));
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = std::min(start + kStep, text.size());
        if (end < text.size() && pairsAt(text, end - 1))
            ++end; // a surrogate pair stays whole
        const QByteArray bytes = text.sliced(start, end - start).toUtf8();
        out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        start = end;
    }
}
