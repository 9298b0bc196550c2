// Prints what the text area's model's edits cost on one long paragraph:
// filling, typing, Backspace and Delete at its middle, undo and redo, a
// word move, Select All with the copied text, and the removal of it all
// with its undo. SIZE is the paragraph's length in mebicharacters (16
// unless given), ROUNDS the rounds each figure is the median of (5).
#include "median.h"
#include "memodocument.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace {

int setting(const char *name, int fallback)
{
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? fallback : value.toInt();
}

// Words of a few letters and blanks, as a snippet's long line has.
QString longLine(int length)
{
    static const QString words[] = {
        QStringLiteral("width "), QStringLiteral("<div> "), QStringLiteral("a "), QStringLiteral("popup-window ")};
    QString line;
    line.reserve(length + 16);
    for (int i = 0; line.size() < length; ++i)
        line += words[i % 4];
    line.truncate(length);
    return line;
}

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(const char *what, std::vector<double> figures)
{
    std::printf("%-50s %10.3f ms\n", what, median(std::move(figures)));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const int size = setting("SIZE", 16) << 20;
    const int rounds = std::max(1, setting("ROUNDS", 5));
    std::printf("one paragraph of %d characters, median of %d rounds\n", size, rounds);

    std::vector<double> fill, firstKept, type, backspace, deleting, undo, redo, word, copy, removeAll, undoRemoveAll;
    for (int round = 0; round < rounds; ++round) {
        MemoDocument memo;
        {
            // The lines handed over, as the output window's are, and let go.
            const QStringList lines{QStringLiteral("<script>"), longLine(size), QStringLiteral("</script>")};
            fill.push_back(millisecondsOf([&] { memo.appendLines(lines); }));
        }
        const int middle = memo.paragraphStart(1) + size / 2;
        {
            // Lines their owner keeps are shared until the first edit.
            MemoDocument kept;
            const QStringList lines{longLine(size)};
            kept.appendLines(lines);
            kept.setPosition(size / 2);
            firstKept.push_back(millisecondsOf([&] { kept.insertText(QStringLiteral("x")); }));
        }
        memo.setPosition(middle);
        constexpr int keys = 16;
        type.push_back(millisecondsOf([&] {
            for (int i = 0; i < keys; ++i)
                memo.insertText(QStringLiteral("x"));
        }) / keys);
        undo.push_back(millisecondsOf([&] { memo.undo(); }));
        redo.push_back(millisecondsOf([&] { memo.redo(); }));
        backspace.push_back(millisecondsOf([&] {
            for (int i = 0; i < keys; ++i)
                memo.deletePreviousChar();
        }) / keys);
        deleting.push_back(millisecondsOf([&] {
            for (int i = 0; i < keys; ++i)
                memo.deleteChar();
        }) / keys);
        word.push_back(millisecondsOf([&] { memo.movePosition(QTextCursor::NextWord); }));
        QString copied;
        copy.push_back(millisecondsOf([&] {
            memo.selectAll();
            copied = memo.copiedText();
        }));
        removeAll.push_back(millisecondsOf([&] { memo.removeSelectedText(); }));
        undoRemoveAll.push_back(millisecondsOf([&] { memo.undo(); }));
        if (copied.size() != memo.endPosition())
            return 1;
    }
    report("append the lines", fill);
    report("type a character at the middle", type);
    report("the first one where the lines' owner keeps them", firstKept);
    report("undo the typing", undo);
    report("redo the typing", redo);
    report("backspace at the middle", backspace);
    report("delete at the middle", deleting);
    report("move by a word at the middle", word);
    report("select all and take the copied text", copy);
    report("remove it all", removeAll);
    report("undo the removal", undoRemoveAll);
    return 0;
}
