// The lazy layout of a long paragraph against Qt's layout of the whole
// paragraph, wrapped at the same width: the same lines, the same caret
// places and hit-tests, and the same pixels where drawn.
#include "paragraphlayout.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <QTextLayout>

#include <functional>

namespace {

constexpr qreal lineWidth = 613;

QTextOption wrapping(Qt::LayoutDirection direction)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(direction);
    return option;
}

// Qt's layout of the whole paragraph, its lines stacked as
// QPlainTextDocumentLayout::layoutBlock stacks them.
struct WholeLayout {
    QTextLayout layout;

    WholeLayout(const QString &text, const QTextOption &option, qreal width = lineWidth)
        : layout(text, QGuiApplication::font())
    {
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
            if (line.leading() < 0)
                y += std::ceil(line.leading());
        }
        layout.endLayout();
    }
};

struct Lazy {
    ParagraphLayout layout;

    Lazy(const QString &text, const QTextOption &option, qreal width = lineWidth)
        : layout(text)
    {
        layout.setFont(QGuiApplication::font());
        layout.setTextOption(option);
        layout.setLineWidth(width);
    }
};

// Texts made of pieces drawn at random from a fixed seed, up to a length;
// each piece draws its parts in turn, so that any compiler makes the same
// text.
QString randomText(int length, quint32 seed, const std::function<QString(QRandomGenerator &)> &piece)
{
    QRandomGenerator random(seed);
    QString text;
    text.reserve(length + 64);
    while (text.size() < length)
        text += piece(random);
    return text;
}

QString pick(QRandomGenerator &random, const QStringList &choices)
{
    return choices[int(random.bounded(quint32(choices.size())))];
}

QString base64(int length)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    return QStringLiteral("data:image/png;base64,") +
        randomText(length, 36, [](QRandomGenerator &random) { return QString(alphabet[int(random.bounded(64u))]); });
}

// A word of up to so many characters (whole code points) of the letters.
QString word(QRandomGenerator &random, const QString &letters, int longest)
{
    const QList<uint> characters = letters.toUcs4();
    QString made;
    const int length = 1 + int(random.bounded(quint32(longest)));
    for (int i = 0; i < length; ++i) {
        const char32_t character = characters[int(random.bounded(quint32(characters.size())))];
        made += QString::fromUcs4(&character, 1);
    }
    return made;
}

QString words(int length)
{
    return randomText(length, 7, [](QRandomGenerator &random) {
        const QString made = word(random, QStringLiteral("abcdefghijklmnopqrstuvwxyzAVTWYo"), 12);
        return made +
            pick(random,
                {QStringLiteral(" "), QStringLiteral(", "), QStringLiteral(". "), QStringLiteral("  "),
                    QStringLiteral("-"), QStringLiteral("\t")});
    });
}

QString bodyTag(int length)
{
    return QStringLiteral("<BODY onLoad=\"popUp('http://www.example.com/") + QString(length, u'a') +
        QStringLiteral(".html')\"> and some words after it, to wrap");
}

QString mixedScripts(int length)
{
    return randomText(length, 11, [](QRandomGenerator &random) {
        static const QStringList alphabets{QStringLiteral("abcdefghij"), QStringLiteral("αβγδεζηθ"),
            QStringLiteral("абвгдежз"), QStringLiteral("漢字仮名交じり文"), QStringLiteral("कखगघङचछज"),
            QStringLiteral("0123456789")};
        const QString made = word(random, pick(random, alphabets), 9);
        return made +
            pick(random,
                {QStringLiteral(" "), QStringLiteral("/"), QStringLiteral(" \U0001F600 "), QStringLiteral(". ")});
    });
}

// The text with the low half of every few of its surrogate pairs taken out,
// as edits that cut a pair leave it.
QString withCutPairs(QString text, int every)
{
    int pairs = 0;
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate() && ++pairs % every == 0)
            text.remove(i + 1, 1);
    }
    return text;
}

QString rightToLeft(int length)
{
    return randomText(length, 13, [](QRandomGenerator &random) {
        static const QStringList alphabets{QStringLiteral("אבגדהוזחטי"), QStringLiteral("ابتثجحخدذر"),
            QStringLiteral("0123456789"), QStringLiteral("abcdef")};
        const QString made = word(random, pick(random, alphabets), 8);
        if (random.bounded(200u) == 0)
            return made + QStringLiteral(" (");
        if (random.bounded(8u) == 0)
            return QStringLiteral("(") + made + pick(random, {QStringLiteral(") "), QStringLiteral(" [1]) ")});
        return made + pick(random, {QStringLiteral(" "), QStringLiteral(", "), QStringLiteral(": ")});
    });
}

// Words of many alphabets (with marks, emoji and modifiers) after
// separators of many kinds: blanks, tabs, breaking and not, hyphens,
// slashes, brackets, quotes.
QString manyKinds(int length, quint32 seed)
{
    return randomText(length, seed, [](QRandomGenerator &random) {
        static const QStringList alphabets{QStringLiteral("abcdefghijklmnopqrstuvwxyzAVTWYo"),
            QStringLiteral("αβγδεζηθ"), QStringLiteral("漢字仮名交じり文"), QStringLiteral("कखगघङचछज्"),
            QStringLiteral("0123456789"), QStringLiteral("אבגדהוזחטי"), QStringLiteral("ابتثجحخدذر"),
            QStringLiteral("ABCxyz+/="), QStringLiteral("\U0001F600\U0001F44D\U0001F3FD"),
            QStringLiteral("e\u0301a\u0308")};
        static const QStringList separators{QStringLiteral(" "), QStringLiteral("  "), QStringLiteral("\t"),
            QStringLiteral("-"), QStringLiteral("/"), QStringLiteral(", "), QStringLiteral("("), QStringLiteral(") "),
            QStringLiteral("\u00a0"), QString(), QStringLiteral("\u200b"), QStringLiteral("."), QStringLiteral("\""),
            QStringLiteral("'")};
        const QString letters = pick(random, alphabets);
        const int longest = random.bounded(10u) == 0 ? 200 : 12;
        const QString made = word(random, letters, longest);
        return made + pick(random, separators);
    });
}

QImage drawn(const std::function<void(QPainter &)> &draw, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter);
    return image;
}

} // namespace

class ParagraphLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void linesAreThoseOfTheWholeLayout_data();
    void linesAreThoseOfTheWholeLayout();
    void editedParagraphKeepsTheWholeLayoutsLines_data() { linesAreThoseOfTheWholeLayout_data(); }
    void editedParagraphKeepsTheWholeLayoutsLines();
    void linesDrawAsTheWholeLayout_data() { linesAreThoseOfTheWholeLayout_data(); }
    void linesDrawAsTheWholeLayout();
    void linesFromAGuessedStartMeetTheParagraphs_data();
    void linesFromAGuessedStartMeetTheParagraphs();
    void laysOutOnlyWhatIsAsked();
    void measuresALongLineOnlyAsFarAsAsked();
};

void ParagraphLayoutTest::linesAreThoseOfTheWholeLayout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<qreal>("width");
    const auto row = [](const char *name, const QString &text, Qt::LayoutDirection direction, qreal width = lineWidth) {
        QTest::newRow(name) << text << direction << width;
    };
    row("base64, 1 MiB", base64(1024 * 1024), Qt::LayoutDirectionAuto);
    row("base64 of an odd length", base64(70001), Qt::LayoutDirectionAuto);
    row("words and tabs", words(300 * 1024), Qt::LayoutDirectionAuto);
    row("one long word in a body tag", bodyTag(150 * 1024), Qt::LayoutDirectionAuto);
    row("mixed scripts", mixedScripts(200 * 1024), Qt::LayoutDirectionAuto);
    // Qt 6.9 and later read emoji out of step with the text past a high
    // surrogate without its low one.
    row("mixed scripts with cut surrogate pairs", withCutPairs(mixedScripts(100 * 1024), 7), Qt::LayoutDirectionAuto);
    row("right to left", rightToLeft(200 * 1024), Qt::RightToLeft);
    row("right to left, automatic", rightToLeft(60 * 1024), Qt::LayoutDirectionAuto);
    row("right to left after more unpaired brackets than the bidi algorithm reads",
        QString(70, u'(') + rightToLeft(40 * 1024), Qt::RightToLeft);
    // A line that Qt ends after a tab too narrow to count as a cluster
    // where a chunk starts.
    row("pieces of many kinds, a line after a narrow tab", manyKinds(31233, 3), Qt::RightToLeft, 789);
    row("pieces of many kinds, narrow", manyKinds(80 * 1024, 41), Qt::LayoutDirectionAuto, 157);
    row("short", QStringLiteral("a few words"), Qt::LayoutDirectionAuto);
    row("empty", QString(), Qt::LayoutDirectionAuto);
}

// Whether a character beside the position, or one past them, is of more
// than one unit, as the emoji of the tests are.
bool isAmongEmoji(const QString &text, int position)
{
    for (int i = std::max(0, position - 4); i < std::min<int>(int(text.size()), position + 4); ++i)
        if (text.at(i).isSurrogate())
            return true;
    return false;
}

// The lazy layout's lines, laid out to the end and measured, against Qt's
// layout of the whole paragraph, with caret places and hit-tests in some.
void compareWithWholeLayout(ParagraphLayout &lazy, const QString &text, const QTextOption &option, qreal width)
{
    const WholeLayout whole(text, option, width);
    while (lazy.layOutMore()) {}
    while (lazy.measureMore()) {}
    QCOMPARE(lazy.lineCount(), whole.layout.lineCount());
    QRandomGenerator random(5);
    for (int i = 0; i < whole.layout.lineCount(); ++i) {
        const QTextLine expected = whole.layout.lineAt(i);
        const ParagraphLayout::Line &line = lazy.lineAt(i);
        QVERIFY(lazy.isWidthExact(i));
        QCOMPARE(line.start, expected.textStart());
        QCOMPARE(line.length, expected.textLength());
        QCOMPARE(line.naturalWidth, expected.naturalTextWidth());
        QCOMPARE(line.top, expected.y());
        QCOMPARE(line.height, expected.height());
        if (whole.layout.lineCount() > 50 && random.bounded(20u) != 0 && i != whole.layout.lineCount() - 1)
            continue;
        for (int sample = 0; sample < 16; ++sample) {
            const int position = line.start + int(random.bounded(quint32(line.length + 1)));
            QCOMPARE(lazy.cursorToX(i, position), expected.cursorToX(position));
            for (const auto mode : {QTextLayout::SkipCharacters, QTextLayout::SkipWords}) {
                const int next = whole.layout.nextCursorPosition(position, mode);
                const int previous = whole.layout.previousCursorPosition(position, mode);
                // A known difference: among emoji, Qt 6.4's grapheme
                // boundaries depend on text further back than the window
                // graphemes are read in.
                const bool amongEmoji = mode == QTextLayout::SkipCharacters && isAmongEmoji(text, position);
                if (!amongEmoji)
                    QCOMPARE(lazy.nextCursorPosition(position, mode), next);
                if (!amongEmoji)
                    QCOMPARE(lazy.previousCursorPosition(position, mode), previous);
            }
            const qreal x = random.bounded(std::max(width, line.naturalWidth) + 40) - 20;
            for (const auto mode : {QTextLine::CursorBetweenCharacters, QTextLine::CursorOnCharacter})
                QCOMPARE(lazy.xToCursor(i, x, mode), expected.xToCursor(x, mode));
        }
    }
}

void ParagraphLayoutTest::linesAreThoseOfTheWholeLayout()
{
    QFETCH(QString, text);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(qreal, width);
    Lazy lazy(text, wrapping(direction), width);
    compareWithWholeLayout(lazy.layout, text, wrapping(direction), width);
}

// Edits at random places, after the paragraph is laid out part of the way
// or whole, each followed by the lines laid out again against Qt's; the
// edits are drawn from PARAGRAPH_EDIT_SEED where it is set.
void ParagraphLayoutTest::editedParagraphKeepsTheWholeLayoutsLines()
{
    QFETCH(QString, text);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(qreal, width);
    text.truncate(120 * 1024);
    Lazy lazy(text, wrapping(direction), width);
    const char *const seedName = "PARAGRAPH_EDIT_SEED";
    QRandomGenerator random(qEnvironmentVariableIsSet(seedName) ? quint32(qEnvironmentVariableIntValue(seedName)) : 23);
    for (int edit = 0; edit < 4; ++edit) {
        if (edit % 2 == 0)
            lazy.layout.layOutToPosition(int(random.bounded(quint32(text.size() + 1))));
        const int position = int(random.bounded(quint32(text.size() + 1)));
        const int removed = std::min(int(text.size()) - position, int(random.bounded(300u)));
        const QString inserted = text.mid(int(random.bounded(quint32(text.size() + 1))), int(random.bounded(200u)));
        text.replace(position, removed, inserted);
        lazy.layout.changed(position, removed, int(inserted.size()));
        compareWithWholeLayout(lazy.layout, text, wrapping(direction), width);
        if (QTest::currentTestFailed())
            return;
    }
}

// Views on lines far into the paragraph, and along a line wider than the
// view, with a selection that starts above or inside and ends inside or
// below, as the output window draws them.
void ParagraphLayoutTest::linesDrawAsTheWholeLayout()
{
    QFETCH(QString, text);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(qreal, width);
    const WholeLayout whole(text, wrapping(direction), width);
    Lazy lazy(text, wrapping(direction), width);
    const QSize view(640, 300);
    QRandomGenerator random(17);
    const qreal widest = whole.layout.maximumWidth();
    for (int round = 0; round < 6; ++round) {
        const qreal bottom = whole.layout.lineAt(whole.layout.lineCount() - 1).y();
        const qreal top = round == 0 ? 0 : std::floor(random.bounded(std::max<qreal>(bottom, 1)));
        // Scrolled along a line wider than the view, in the later rounds.
        const qreal left = round < 4 ? 0 : std::floor(random.bounded(std::max<qreal>(widest - view.width(), 1)));
        const int selected = int(random.bounded(quint32(text.size() + 1)));
        QTextLayout::FormatRange selection;
        selection.start = round % 2 ? 0 : selected;
        selection.length = round % 2 ? selected : int(text.size()) + 1 - selected;
        selection.format.setBackground(Qt::darkBlue);
        selection.format.setForeground(Qt::white);
        const QPointF position(4 - left, 4 - top);
        const QRectF clip(QPointF(0, 0), QSizeF(view));
        // Drawn first, as Qt's whole layout was shaped before anything was
        // drawn: a font engine that has drawn a glyph places a mark on it a
        // fraction of a pixel apart when it shapes it again.
        const QImage actual =
            drawn([&](QPainter &painter) { lazy.layout.draw(painter, position, clip, {selection}); }, view);
        const QImage expected =
            drawn([&](QPainter &painter) { whole.layout.draw(&painter, position, {selection}, clip); }, view);
        QVERIFY2(actual == expected, qPrintable(QStringLiteral("a view from x %1, y %2").arg(left).arg(top)));
    }
}

void ParagraphLayoutTest::linesFromAGuessedStartMeetTheParagraphs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("base64") << base64(512 * 1024) << Qt::LayoutDirectionAuto;
    QTest::newRow("words and tabs") << words(200 * 1024) << Qt::LayoutDirectionAuto;
    QTest::newRow("mixed scripts") << mixedScripts(200 * 1024) << Qt::LayoutDirectionAuto;
    QTest::newRow("right to left") << rightToLeft(100 * 1024) << Qt::RightToLeft;
}

// A view on the top of a long paragraph lays out a chunk or two of it; a
// line far down lays out as far as it.
void ParagraphLayoutTest::laysOutOnlyWhatIsAsked()
{
    const QString text = base64(4 * 1024 * 1024);
    Lazy lazy(text, wrapping(Qt::LayoutDirectionAuto));
    lazy.layout.layOutToY(400);
    QVERIFY(lazy.layout.laidOutTo() < 64 * 1024);
    QVERIFY(!lazy.layout.isComplete());
    QVERIFY(lazy.layout.estimatedHeight() > 100 * lazy.layout.laidOutHeight());
    const int middle = int(text.size() / 2);
    const int line = lazy.layout.lineForPosition(middle);
    QVERIFY(lazy.layout.lineAt(line).start <= middle);
    QVERIFY(lazy.layout.lineAt(line).start + lazy.layout.lineAt(line).length > middle);
    QVERIFY(lazy.layout.laidOutTo() < middle + 64 * 1024);
}

// A word megabytes long is one line, found and placed without being
// measured whole: its width is estimated, and made exact piece by piece.
void ParagraphLayoutTest::measuresALongLineOnlyAsFarAsAsked()
{
    const QString text = bodyTag(4 * 1024 * 1024);
    Lazy lazy(text, wrapping(Qt::LayoutDirectionAuto));
    lazy.layout.layOutToY(400);
    QVERIFY(lazy.layout.isComplete());
    QCOMPARE(lazy.layout.lineCount(), 3);
    QCOMPARE(lazy.layout.lineAt(1).start, 44);
    QCOMPARE(lazy.layout.lineAt(2).start, text.indexOf(QStringLiteral("and some")));
    QVERIFY(!lazy.layout.isWidthExact(1));
    const qreal estimated = lazy.layout.lineAt(1).naturalWidth;
    const int near = lazy.layout.xToCursor(1, 1000);
    QVERIFY(near > 44 && near < 44 + 1000);
    QVERIFY(!lazy.layout.isWidthExact(1));
    while (lazy.layout.measureMore()) {}
    QVERIFY(lazy.layout.isWidthExact(1));
    QVERIFY(std::abs(lazy.layout.lineAt(1).naturalWidth - estimated) < estimated / 100);
    // Past its end, before the blank that ends it, as Qt's line that wraps.
    const int end = lazy.layout.lineAt(2).start;
    QCOMPARE(lazy.layout.xToCursor(1, lazy.layout.lineAt(1).naturalWidth + 50), end - 1);
}

// Laid out from a place far into the paragraph where a line may start, as
// a view sent to the end is before the paragraph is laid out that far: the
// lines meet the paragraph's (within a few in base64, which breaks often,
// within a couple of hundred in words, whose wrapping can keep out of step
// for long), and are its lines from there.
void ParagraphLayoutTest::linesFromAGuessedStartMeetTheParagraphs()
{
    QFETCH(QString, text);
    QFETCH(Qt::LayoutDirection, direction);
    const WholeLayout whole(text, wrapping(direction));
    Lazy lazy(text, wrapping(direction));
    QRandomGenerator random(29);
    for (int round = 0; round < 4; ++round) {
        const int guessed = lazy.layout.wordStartAfter(int(random.bounded(quint32(text.size() + 1))));
        lazy.layout.startAt(guessed, 0);
        lazy.layout.layOutToLine(300);
        int met = -1;
        for (int i = 0; i < lazy.layout.lineCount() && met < 0; ++i) {
            for (int j = 0; j < whole.layout.lineCount() && met < 0; ++j)
                if (whole.layout.lineAt(j).textStart() == lazy.layout.lineAt(i).start)
                    met = i;
        }
        QVERIFY2(
            met >= 0 && met < 200, qPrintable(QStringLiteral("from %1, met after %2 lines").arg(guessed).arg(met)));
        int j = 0;
        while (whole.layout.lineAt(j).textStart() != lazy.layout.lineAt(met).start)
            ++j;
        for (int i = met; i < lazy.layout.lineCount(); ++i, ++j) {
            QCOMPARE(lazy.layout.lineAt(i).start, whole.layout.lineAt(j).textStart());
            QCOMPARE(lazy.layout.lineAt(i).length, whole.layout.lineAt(j).textLength());
            QCOMPARE(lazy.layout.lineAt(i).naturalWidth, whole.layout.lineAt(j).naturalTextWidth());
        }
    }
}

QTEST_MAIN(ParagraphLayoutTest)
#include "test_paragraph_layout.moc"
