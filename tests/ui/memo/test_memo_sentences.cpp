// The sentence around each place of a paragraph, found in a window, against
// QTextBoundaryFinder run over the whole paragraph as Qt's accessible text
// boundaries run it: random paragraphs of every kind of sentence piece.
#include "memosentences.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTextBoundaryFinder>

class MemoSentencesTest : public QObject {
    Q_OBJECT

private slots:
    void sentencesAsQt_data();
    void sentencesAsQt();
};

namespace {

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

// What sentences are made of: cased and caseless words, blanks, digits,
// full stops and other ends, closing quotes and brackets, continuations,
// line separators, emoji, combining marks, lone surrogates, right-to-left
// letters.
const QStringList &pieces()
{
    static const QStringList all = {QStringLiteral("word"), QStringLiteral("Word"), QStringLiteral("A"),
        QStringLiteral("e"), QStringLiteral(" "), QStringLiteral("  "), QStringLiteral("\t"), QStringLiteral("3"),
        QStringLiteral("."), QStringLiteral("..."), QStringLiteral("!"), QStringLiteral("?"), QStringLiteral("\""),
        QStringLiteral(")"), QStringLiteral("'"), QStringLiteral(","), QStringLiteral(";"), QStringLiteral(":"),
        QStringLiteral("-"), QString(QChar::Nbsp), QString(QChar::LineSeparator), QString(QChar(0x85)),
        QStringLiteral("\u3002"), QStringLiteral("\u4ECA\u5929"), QStringLiteral("\u05E9\u05DC\u05D5\u05DD"),
        QStringLiteral("\u0645\u0631\u062D\u0628\u0627"), QStringLiteral("\u061F"), QStringLiteral("\U0001F600"),
        QStringLiteral("e\u0301"), QString(QChar(0xD83D)), QStringLiteral("\u00AA"), QStringLiteral("\u2019"),
        QStringLiteral("\U0001D400"), QStringLiteral("\u0130")};
    return all;
}

bool endsSentences(const QString &piece)
{
    return piece.contains(u'.') || piece.contains(u'!') || piece.contains(u'?') || piece.contains(QChar(0x3002)) ||
        piece.contains(QChar(0x061F)) || piece.contains(QChar::LineSeparator) || piece.contains(QChar(0x85));
}

// A paragraph of random pieces, where a piece that ends sentences is kept
// once in the given number of draws, so that sentences run long.
QString randomParagraph(QRandomGenerator &random, int pieceCount, int endOdds)
{
    QString text;
    while (pieceCount > 0) {
        const QString &piece = pieces()[int(random.bounded(int(pieces().size())))];
        if (endsSentences(piece) && random.bounded(endOdds) != 0)
            continue;
        text += piece;
        --pieceCount;
    }
    return text;
}

} // namespace

void MemoSentencesTest::sentencesAsQt_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("pieceCount");
    QTest::addColumn<int>("endOdds");
    for (quint32 seed = 1; seed <= 40; ++seed)
        QTest::addRow("seed %u", seed) << seed << int(seed % 4 == 0 ? 1200 : 1 + seed * 7) << 1;
    for (quint32 seed = 41; seed <= 50; ++seed)
        QTest::addRow("seed %u, long sentences", seed) << seed << 1500 << 60;
}

// Every offset of the paragraph, from its start to its end.
void MemoSentencesTest::sentencesAsQt()
{
    QFETCH(quint32, seed);
    QFETCH(int, pieceCount);
    QFETCH(int, endOdds);
    QRandomGenerator random(seed);
    const QString text = randomParagraph(random, pieceCount, endOdds);
    const MemoSentences sentences(text);
    for (int offset = 0; offset <= text.size(); ++offset) {
        const MemoSentences::Range qt = qtSentence(text, offset), ours = sentences.around(offset);
        QVERIFY2(qt.start == ours.start && qt.end == ours.end,
            qPrintable(QStringLiteral("offset %1: Qt [%2, %3), ours [%4, %5)")
                           .arg(offset)
                           .arg(qt.start)
                           .arg(qt.end)
                           .arg(ours.start)
                           .arg(ours.end)));
    }
}

QTEST_APPLESS_MAIN(MemoSentencesTest)
#include "test_memo_sentences.moc"
