/*
 * Records what a text area shows and holds, and names the first thing in which two such records
 * differ. snapshotOf reads the live widget and the application's clipboards; firstDifference works
 * on the records alone, so the two areas can be read one after the other. Both areas share the
 * clipboards, so one area's snapshot has to be taken before the other acts.
 */
#include "memosnapshot.h"

#include "memoundertest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QWidget>

namespace {

ScrollState scrollStateOf(const QScrollBar &bar)
{
    return {bar.value(), bar.minimum(), bar.maximum(), bar.pageStep(), bar.isVisible()};
}

// A mode with no data reads as an empty list of formats.
QStringList formatsOf(QClipboard::Mode mode)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    return data ? data->formats() : QStringList();
}

// Order counts: the same formats offered in another order are a difference.
std::optional<Difference> listDifference(const char *what, const QStringList &qt, const QStringList &ours)
{
    if (qt == ours)
        return std::nullopt;
    return Difference{QLatin1String(what), qt.join(u' '), ours.join(u' ')};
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

std::optional<Difference> scrollDifference(const char *what, const ScrollState &qt, const ScrollState &ours)
{
    if (qt == ours)
        return std::nullopt;
    return Difference{QLatin1String(what), written(qt), written(ours)};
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
    // On a platform without a primary selection both records leave it empty, and so agree on it.
    if (clipboard->supportsSelection()) {
        shot.primary = clipboard->text(QClipboard::Selection);
        shot.primaryFormats = formatsOf(QClipboard::Selection);
    }
    shot.horizontal = scrollStateOf(memo.scrollBar(Qt::Horizontal));
    shot.vertical = scrollStateOf(memo.scrollBar(Qt::Vertical));
    return shot;
}

std::optional<Difference> firstDifference(const MemoSnapshot &qt, const MemoSnapshot &ours)
{
    // All of these are worked out, but the earliest that differs is returned, so the order picks
    // the name: a step that leaves both text and position different is reported as text. The known
    // differences match on "clipboard" and "primary selection", so these names must stay in step
    // with theirs.
    const std::optional<Difference> differences[] = {
        Differences::inText("text", qt.text, ours.text),
        Differences::inNumber("position", qt.position, ours.position),
        Differences::inNumber("anchor", qt.anchor, ours.anchor),
        Differences::inText("clipboard", qt.clipboard, ours.clipboard),
        listDifference("clipboard formats", qt.clipboardFormats, ours.clipboardFormats),
        Differences::inText("primary selection", qt.primary, ours.primary),
        listDifference("primary selection formats", qt.primaryFormats, ours.primaryFormats),
        scrollDifference("vertical scroll bar", qt.vertical, ours.vertical),
        scrollDifference("horizontal scroll bar", qt.horizontal, ours.horizontal),
    };
    for (const std::optional<Difference> &difference : differences)
        if (difference)
            return difference;
    // Pixels come last, as a difference in text or scrolling would mostly show in them too; one
    // reported here means that only the drawing differs.
    return Differences::inPixels(qt.picture, ours.picture);
}
