// Reads the fuzzer's bytes as a paragraph of sentence pieces and compares the
// sentence around each of its places, found in a window, with QTextBoundaryFinder
// run over the whole paragraph as Qt's accessible text boundaries run it;
// a difference prints the paragraph and the place, and aborts.
#include "memosentences.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// What sentences are made of, by the sentence rules' classes: cased and
// caseless letters, blanks, digits, full stops and other ends, closing
// quotes and brackets, continuations, separators, marks and emoji.
const QString pieces[] = {QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("word"), QStringLiteral(" "),
    QStringLiteral("\t"), QStringLiteral("7"), QStringLiteral("."), QStringLiteral("!"), QStringLiteral("?"),
    QStringLiteral("\""), QStringLiteral(")"), QStringLiteral("'"), QStringLiteral(","), QStringLiteral(";"),
    QStringLiteral(":"), QStringLiteral("-"), QString(QChar::Nbsp), QString(QChar::LineSeparator), QString(QChar(0x85)),
    QStringLiteral("\u3002"), QStringLiteral("\u4ECA"), QStringLiteral("\u05E9"), QStringLiteral("\u0645"),
    QStringLiteral("\u061F"), QStringLiteral("\U0001F600"), QStringLiteral("\u0301"), QString(QChar(0xD83D)),
    QString(QChar(0xDE00)), QStringLiteral("\u00AA"), QStringLiteral("\u2019"), QStringLiteral("\U0001D400"),
    QStringLiteral("\u0130"), QStringLiteral("\u0964"), QStringLiteral("\uFF0E")};

// As QAccessible::qAccessibleTextBoundaryHelper's sentence in one block.
MemoSentences::Range qtSentence(const QString &text, int offset)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text);
    finder.setPosition(offset);
    int start = offset;
    if (!(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
        start = int(finder.toPreviousBoundary());
    const int end = int(finder.toNextBoundary());
    return {start == -1 ? 0 : start, end == -1 ? int(text.size()) : end};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString text;
    for (size_t i = 0; i < size && i < 4096; ++i)
        text += pieces[data[i] % std::size(pieces)];
    const MemoSentences sentences(text);
    for (int offset = 0; offset <= text.size(); ++offset) {
        const MemoSentences::Range qt = qtSentence(text, offset), ours = sentences.around(offset);
        if (qt.start != ours.start || qt.end != ours.end) {
            std::fprintf(stderr, "The sentences differ at %d of \"%s\": Qt [%d, %d), ours [%d, %d)\n", offset,
                qPrintable(text), qt.start, qt.end, ours.start, ours.end);
            std::abort();
        }
    }
    return 0;
}
