// The fields' text as the generator's 8-bit text: what QString::toUtf8
// writes, at every length and across the steps the conversion takes.
#include "ansitext.h"

#include <QTest>

namespace {

// Checks assignAnsiText against QString::toUtf8: the data slot supplies the texts, and the
// comparing slot converts each one both ways. Some rows put surrogates right after 16383 letters,
// so that they fall on the two sides of a step. The last test looks at the destination's storage
// instead, which a shorter text must leave in place.
QString repeated(char16_t unit, qsizetype count) { return QString(count, QChar(unit)); }

// Just short of one step of the conversion, so that the next units straddle it.
const QString kStepLessOne = repeated(u'a', 16 * 1024 - 1);

} // namespace

class AnsiTextTest : public QObject {
    Q_OBJECT

private slots:
    void writesWhatToUtf8Writes_data();
    void writesWhatToUtf8Writes();
    void reusesTheBufferOfALongerText();
};

void AnsiTextTest::writesWhatToUtf8Writes_data()
{
    QTest::addColumn<QString>("text");
    const QChar high(0xD83D), low(0xDE00);
    QTest::newRow("empty") << QString();
    QTest::newRow("ASCII") << QStringLiteral("http://www.example.com/popup.html");
    QTest::newRow("two and three bytes") << QStringLiteral("http://h/größe €.html");
    QTest::newRow("surrogate pair") << QStringLiteral("a\U0001F600b");
    QTest::newRow("lone high surrogate at the end") << QStringLiteral("ab") + high;
    QTest::newRow("lone low surrogate at the start") << low + QStringLiteral("ab");
    QTest::newRow("high surrogate before a letter") << QStringLiteral("a") + high + QStringLiteral("b");
    QTest::newRow("pair reversed") << QStringLiteral("a") + low + high + QStringLiteral("b");
    QTest::newRow("pair across a step") << kStepLessOne + high + low + QStringLiteral("b");
    // The letters fill indexes 0 to 16382, so the surrogate is unit 16383, the last of the first
    // step, and the b opens the next.
    QTest::newRow("lone high surrogate ending a step") << kStepLessOne + high + QStringLiteral("b");
    QTest::newRow("lone low surrogate starting a step") << kStepLessOne + QStringLiteral("a") + low;
    QTest::newRow("many steps, mixed") << (QStringLiteral("data:image/png;base64,") + repeated(u'+', 50000) +
        QStringLiteral("ä€\U0001F600") + repeated(u'/', 40000) + high);
}

void AnsiTextTest::writesWhatToUtf8Writes()
{
    QFETCH(QString, text);
    // Starts filled, so that a conversion that appended, or that did nothing for the empty row,
    // would fail the comparison.
    std::string out = "left over";
    assignAnsiText(out, text);
    QCOMPARE(out, text.toUtf8().toStdString());
}

void AnsiTextTest::reusesTheBufferOfALongerText()
{
    std::string out(100000, 'x');
    const char *buffer = out.data();
    assignAnsiText(out, QStringLiteral("http://www.example.com/popup.html"));
    QCOMPARE(out, std::string("http://www.example.com/popup.html"));
    // The casts make QCOMPARE compare addresses; plain char pointers would be compared as C
    // strings.
    QCOMPARE(static_cast<const void *>(out.data()), static_cast<const void *>(buffer));
}

QTEST_APPLESS_MAIN(AnsiTextTest)
#include "test_ansi_text.moc"
