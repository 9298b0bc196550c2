// What an assistive tool reads of the address field by boundary (its
// accessible interface on TextBoundaries), on Qt's offscreen platform.
#include "fieldaccessible.h"
#include "tedit.h"

#include <QAccessible>
#include <QTest>

class FieldAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void editTextByBoundary_data();
    void editTextByBoundary();
    void editAnswersEveryBoundaryAtEveryOffset();
};

namespace {

// The field's accessible interface, as the forms' layer's factory makes it
// for the program.
QAccessibleInterface *fieldAccessible(const QString &className, QObject *object)
{
    return className == QLatin1String("TEdit") ? new FieldAccessible(static_cast<TEdit *>(object)) : nullptr;
}

enum class Side { Before, At, After };

// The piece of an edit's text that an assistive tool reads by boundary.
QString textBy(TEdit *edit, Side side, int offset, QAccessible::TextBoundaryType boundary, int *start, int *end)
{
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(edit)->textInterface();
    switch (side) {
    case Side::Before:
        return text->textBeforeOffset(offset, boundary, start, end);
    case Side::At:
        return text->textAtOffset(offset, boundary, start, end);
    case Side::After:
        return text->textAfterOffset(offset, boundary, start, end);
    }
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(Side)
Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

void FieldAccessibleTest::initTestCase() { QAccessible::installFactory(fieldAccessible); }

void FieldAccessibleTest::editTextByBoundary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("start");

    const QString words = QStringLiteral("open it now");
    const QString emoji = QStringLiteral("a\U0001F600b");
    QTest::newRow("word at the end is the last word")
        << words << Side::At << 11 << QAccessible::WordBoundary << QStringLiteral("now") << 8;
    QTest::newRow("word at the start") << words << Side::At << 0 << QAccessible::WordBoundary << QStringLiteral("open")
                                       << 0;
    QTest::newRow("word on a blank") << words << Side::At << 4 << QAccessible::WordBoundary << QStringLiteral(" ") << 4;
    QTest::newRow("word before the last")
        << words << Side::Before << 11 << QAccessible::WordBoundary << QStringLiteral(" ") << 7;
    QTest::newRow("word after the first")
        << words << Side::After << 1 << QAccessible::WordBoundary << QStringLiteral(" ") << 4;
    QTest::newRow("no word after the end")
        << words << Side::After << 11 << QAccessible::WordBoundary << QString() << 11;
    QTest::newRow("no word before the start")
        << words << Side::Before << 0 << QAccessible::WordBoundary << QString() << 0;
    QTest::newRow("character at the end is none")
        << words << Side::At << 11 << QAccessible::CharBoundary << QString() << 11;
    QTest::newRow("character before the end")
        << words << Side::Before << 11 << QAccessible::CharBoundary << QStringLiteral("w") << 10;
    QTest::newRow("a character outside the basic plane is whole")
        << emoji << Side::At << 2 << QAccessible::CharBoundary << QStringLiteral("\U0001F600") << 1;
    QTest::newRow("line at the end is the whole text")
        << words << Side::At << 11 << QAccessible::LineBoundary << words << 0;
    QTest::newRow("sentence at the end") << words << Side::At << 11 << QAccessible::SentenceBoundary << words << 0;
    QTest::newRow("nothing in an empty edit")
        << QString() << Side::At << 0 << QAccessible::WordBoundary << QString() << 0;
}

void FieldAccessibleTest::editTextByBoundary()
{
    QFETCH(QString, text);
    QFETCH(Side, side);
    QFETCH(int, offset);
    QFETCH(QAccessible::TextBoundaryType, boundary);
    QFETCH(QString, piece);
    QFETCH(int, start);
    TEdit edit;
    edit.setText(text);
    int from = -1;
    int to = -1;
    QCOMPARE(textBy(&edit, side, offset, boundary, &from, &to), piece);
    QCOMPARE(from, start);
    QCOMPARE(to, start + piece.size());
}

// Every query on an edit holding what one of the settings window's edits
// starts with, at every offset up to the end of its text, comes back at
// once with a range inside the text; the caret at the end once made the
// word query loop for ever. The attributes cover the whole text in one run,
// so that a reader building the line from the runs gets every character of
// it.
void FieldAccessibleTest::editAnswersEveryBoundaryAtEveryOffset()
{
    const QAccessible::TextBoundaryType boundaries[] = {QAccessible::CharBoundary, QAccessible::WordBoundary,
        QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary, QAccessible::LineBoundary,
        QAccessible::NoBoundary};
    for (const char *text : {"http://www.example.com/popup.html", "300", "600", "popUp"}) {
        TEdit edit;
        edit.setText(QString::fromLatin1(text));
        TEdit *field = &edit;
        const int length = int(field->text().size());
        for (const QAccessible::TextBoundaryType boundary : boundaries) {
            for (int offset = 0; offset <= length; ++offset) {
                for (const Side side : {Side::Before, Side::At, Side::After}) {
                    int start = -1;
                    int end = -1;
                    const QString piece = textBy(field, side, offset, boundary, &start, &end);
                    QVERIFY2(0 <= start && start <= end && end <= length, text);
                    QCOMPARE(piece, field->text().mid(start, end - start));
                }
            }
        }
        int start = -1;
        int end = -1;
        QAccessible::queryAccessibleInterface(field)->textInterface()->attributes(length - 1, &start, &end);
        QCOMPARE(end - start, length);
    }
}

QTEST_MAIN(FieldAccessibleTest)
#include "test_field_accessible.moc"
