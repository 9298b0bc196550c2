#include "memoknowndifferences.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Qt's copies carry the selection as rich text too, in formats that change
// with its version (HTML, OpenDocument, Markdown).
void leaveOutRichFormats(MemoSnapshot &qt)
{
    for (QStringList *formats : {&qt.clipboardFormats, &qt.primaryFormats})
        formats->removeIf([](const QString &format) { return format != QLatin1String("text/plain"); });
}

// Whether the step left on the clipboard or the primary selection the text
// ours holds with each no-break space turned into a blank.
bool turnsNoBreakSpacesIntoBlanks(const MemoStepContext &context)
{
    const bool clipboard = context.difference.what == QLatin1String("clipboard");
    if (!clipboard && context.difference.what != QLatin1String("primary selection"))
        return false;
    QString ours = clipboard ? context.ours.clipboard : context.ours.primary;
    const QString &qt = clipboard ? context.qt.clipboard : context.qt.primary;
    return ours.contains(QChar::Nbsp) && ours.replace(QChar::Nbsp, u' ') == qt;
}

// Whether the viewports differ in one column of pixels only, no taller
// than a line, as a selection's edge one pixel apart leaves them.
bool differsInOneColumnOfALine(const MemoStepContext &context)
{
    const QImage &qt = context.qt.picture, &ours = context.ours.picture;
    if (context.difference.what != QLatin1String("pixels") || qt.size() != ours.size())
        return false;
    int column = -1, top = -1, bottom = -1;
    for (int y = 0; y < qt.height(); ++y)
        for (int x = 0; x < qt.width(); ++x) {
            if (qt.pixel(x, y) == ours.pixel(x, y))
                continue;
            if (column >= 0 && column != x)
                return false;
            column = x;
            top = top < 0 ? y : top;
            bottom = y;
        }
    constexpr int lineHeight = 16;
    return column >= 0 && bottom - top < lineHeight;
}

} // namespace

const std::vector<MemoKnownDifference> &MemoKnownDifferences::all()
{
    static const std::vector<MemoKnownDifference> known{
        {"plain-text-copies",
            "Qt's text area offers a copy, a drag and the primary selection as rich text (HTML, OpenDocument, "
            "Markdown) as well as plain text; the output window's text area offers plain text only",
            "the snippet leaves the program as plain text, and a rich copy of a line megabytes long costs its "
            "markup for nothing",
            nullptr, leaveOutRichFormats},
        {"no-break-spaces-copied",
            "Qt's text area copies each no-break space (U+00A0) as a blank; the output window's text area "
            "copies it as it is",
            "the snippet is copied as the generator wrote it, byte for byte, and an address may hold any "
            "character",
            turnsNoBreakSpacesIntoBlanks},
        {"selection-edge-a-pixel-on",
            "in a paragraph with a line far wider than the text area, a selection that ends inside another of its "
            "lines, before the blank where that line wraps, is marked a pixel further than Qt marks it",
            "Qt 6.4's layout stops short of the next whole pixel there, where Qt 6.8 marks the selection as the "
            "drawing of long lines in view does; the row meets it on Qt before 6.8 only",
            differsInOneColumnOfALine},
    };
    return known;
}

void MemoKnownDifferences::leaveOut(MemoSnapshot &qt)
{
    for (const MemoKnownDifference &known : all())
        if (known.leftOut)
            known.leftOut(qt);
}
