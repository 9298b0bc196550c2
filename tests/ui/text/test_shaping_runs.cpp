// Where the field expects Qt's layout to start the runs it shapes, against
// the runs of Qt's own layout of random texts: every run start expected must
// be one, and every start of Qt's between glyphs of one font expected.
#include "shapingruns.h"

#include <QApplication>
#include <QGlyphRun>
#include <QRandomGenerator>
#include <QTest>
#include <QTextLayout>

#include <set>

namespace {

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
// Pieces of text of one direction that start or end runs: scripts, marks,
// tabs, full stops, emoji of every kind of sequence, shown as emoji or as
// text, and surrogates without their other half.
const QStringList &fragments()
{
    static const QStringList list{
        QStringLiteral("a"),
        QStringLiteral("%2F"),
        QStringLiteral("."),
        QStringLiteral(" "),
        QStringLiteral("1"),
        QStringLiteral("#"),
        QStringLiteral("\t"),
        QStringLiteral("e\u0301"),
        QStringLiteral("\u03b1\u03b2"),
        QStringLiteral("\u0434"),
        QStringLiteral("\u4e2d"),
        QStringLiteral("\u00a9"),
        QStringLiteral("\u00a9\ufe0f"),
        QStringLiteral("\u00a9\ufe0e"),
        QStringLiteral("\u2764"),
        QStringLiteral("\u231a"),
        QStringLiteral("1\ufe0f\u20e3"),
        QStringLiteral("1\u20e0"),
        QStringLiteral("1\u200d2"),
        QStringLiteral("\U0001f600"),
        QStringLiteral("\U0001f600\ufe0e"),
        QStringLiteral("\U0001f44d\U0001f3fd"),
        QStringLiteral("\U0001f3fd"),
        QStringLiteral("\U0001f1eb\U0001f1f7"),
        QStringLiteral("\U0001f1eb"),
        QStringLiteral("\U0001f469\u200d\U0001f467"),
        QStringLiteral("\U0001f44d\U0001f3fd\u200d\u2764"),
        QStringLiteral("\U0001f3f4\U000e0067\U000e0062\U000e007f"),
        QStringLiteral("\u200d"),
        QStringLiteral("\ufffc"),
        // Halves of a surrogate pair, as an edit that cuts one leaves them.
        QString(QChar(0xd83d)),
        QString(QChar(0xde00)),
    };
    return list;
}

// A text of fragments, some of them repeated into long stretches, so that
// runs reach Qt's length of a run with emoji on either side of its cut.
QString randomText(QRandomGenerator &random)
{
    QString text;
    const int parts = random.bounded(1, 24);
    for (int part = 0; part < parts; ++part) {
        const QString &fragment = fragments().at(random.bounded(int(fragments().size())));
        const int times = random.bounded(4) == 0 ? random.bounded(1, 3000) : 1;
        text += fragment.repeated(times);
    }
    return text;
}

struct QtRuns {
    // Where each run starts, and where one starts between glyphs of the
    // same font, which only a run of Qt's shaping can part.
    std::set<int> starts, startsInOneFont;
};

QtRuns qtRunsOf(const QString &text)
{
    QTextLayout layout(text, QApplication::font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const auto flags = QTextLayout::RetrieveGlyphIndexes | QTextLayout::RetrieveStringIndexes;
    const QList<QGlyphRun> runs = layout.lineAt(0).glyphRuns(-1, -1, flags);
    QtRuns qt;
    QRawFont previousFont;
    for (const QGlyphRun &run : runs) {
        const QList<qsizetype> indexes = run.stringIndexes();
        if (indexes.isEmpty())
            continue;
        const int start = int(*std::min_element(indexes.begin(), indexes.end()));
        if (start > 0) {
            qt.starts.insert(start);
            if (run.rawFont() == previousFont)
                qt.startsInOneFont.insert(start);
        }
        previousFont = run.rawFont();
    }
    return qt;
}

QString shown(const QString &text, int at)
{
    const int from = std::max(0, at - 6);
    QString shown;
    for (const QChar c : text.mid(from, 12))
        shown += c.unicode() < 0x80 && c.isPrint()
            ? QString(c)
            : QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
    return QStringLiteral("%1 of %2, from %3: %4").arg(at).arg(text.size()).arg(from).arg(shown);
}

#endif

} // namespace

class ShapingRunsTest : public QObject {
    Q_OBJECT

private slots:
    void runsStartWhereQtsLayoutStartsThem();
    void longStretchesOfAsciiEndByLength_data();
    void longStretchesOfAsciiEndByLength();
};

using Starts = QList<QPair<int, bool>>;

// Runs of ASCII as long as an address, where Qt's itemizer starts a run only
// after qtShapingLength characters, at a tab and after it, and at a change
// of script, counted from where the text is read.
void ShapingRunsTest::longStretchesOfAsciiEndByLength_data()
{
    constexpr int length = ShapingRuns::qtShapingLength;
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<Starts>("starts");
    const QString as = QString(10000, QLatin1Char('a'));
    QTest::newRow("letters") << as << 0 << 10000 << Starts{{length, true}, {2 * length, true}};
    QTest::newRow("letters read from within")
        << as << 100 << 9000 << Starts{{100 + length, true}, {100 + 2 * length, true}};
    QTest::newRow("a tab") << as.left(5000) + u'\t' + as.left(9000) << 0 << 14001
                           << Starts{{length, true}, {5000, false}, {5001, false}, {5001 + length, true},
                                  {5001 + 2 * length, true}};
    QTest::newRow("a Greek letter") << QStringLiteral("http://") + as.left(5000) + QChar(0x03b1) + as.left(5000) << 0
                                    << 10008
                                    << Starts{{length, true}, {5007, false}, {5008, false}, {5008 + length, true}};
    QTest::newRow("digits and signs before letters")
        << QStringLiteral("123/%2F") + as.left(9000) << 0 << 9007 << Starts{{length, true}, {2 * length, true}};
}

void ShapingRunsTest::longStretchesOfAsciiEndByLength()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(Starts, starts);
    Starts found;
    for (const ShapingRuns::Start &start : ShapingRuns::of(text, from, to))
        found.append({start.position, start.byLength});
    QCOMPARE(found, starts);
}

void ShapingRunsTest::runsStartWhereQtsLayoutStartsThem()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    QSKIP("Qt tells where a glyph run's characters lie from 6.5 on");
#else
    QRandomGenerator random(1);
    for (int round = 0; round < 400; ++round) {
        const QString text = randomText(random);
        const QtRuns qt = qtRunsOf(text);
        std::set<int> expected;
        for (const ShapingRuns::Start &start : ShapingRuns::of(text, 0, int(text.size()))) {
            expected.insert(start.position);
            // A tab's run has no glyph to show where it starts.
            if (text.at(start.position) != u'\t' && !qt.starts.count(start.position))
                QFAIL(qPrintable(
                    QStringLiteral("a run expected where Qt starts none, at ") + shown(text, start.position)));
        }
        for (const int start : qt.startsInOneFont)
            if (!expected.count(start))
                QFAIL(qPrintable(QStringLiteral("Qt starts a run not expected, at ") + shown(text, start)));
    }
#endif
}

QTEST_MAIN(ShapingRunsTest)
#include "test_shaping_runs.moc"
