// The text area's accessible interface against Qt's own for a plain-text
// edit holding the same text: every text query at every offset and
// boundary, the attributes, the caret and the selection, and random edits
// through both interfaces, on Qt's offscreen platform.
#include "memoaccessible.h"
#include "plaintextview.h"

#include <QAccessible>
#include <QApplication>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>

class MemoAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void textQueriesAsQt_data();
    void textQueriesAsQt();
    void randomEditsAsQt_data();
    void randomEditsAsQt();
    void valueAndStateAsQt();
    void placesOnScreen();
};

namespace {

QtMessageHandler previousHandler = nullptr;

// The warning Qt's cursor gives for an offset outside the text, which the
// queries ask for on purpose, is left unsaid.
void quietOutOfRange(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("QTextCursor::setPosition: Position")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

// Qt's plain-text edit and the text area on a model of the same text, each
// with its accessible interface; both the same size, so that they wrap
// their lines alike.
struct Pair {
    QPlainTextEdit qt;
    PlainTextView view;
    QAccessibleTextInterface *qtText = nullptr;
    QAccessibleEditableTextInterface *qtEditable = nullptr;
    QAccessibleInterface *ours = nullptr;

    explicit Pair(const QString &text)
    {
        for (QWidget *widget : {static_cast<QWidget *>(&qt), static_cast<QWidget *>(&view.twin())}) {
            widget->resize(160, 120);
            widget->show();
        }
        // Both put the text in as one edit, to undo alike.
        QTextCursor(qt.document()).insertText(text);
        view.document().insertText(text);
        view.document().setPosition(0);
        view.sync();
        qt.setTextCursor(QTextCursor(qt.document()));
        QAccessibleInterface *qtInterface = QAccessible::queryAccessibleInterface(&qt);
        qtText = qtInterface->textInterface();
        qtEditable = qtInterface->editableTextInterface();
        ours = new MemoAccessible(&view.twin(), &view);
        QAccessible::registerAccessibleInterface(ours);
    }

    QAccessibleTextInterface *oursText() const { return ours->textInterface(); }
    QAccessibleEditableTextInterface *oursEditable() const { return ours->editableTextInterface(); }
    int count() const { return qtText->characterCount(); }

    void select(int anchor, int position)
    {
        QTextCursor cursor(qt.document());
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        qt.setTextCursor(cursor);
        view.setSelection(anchor, position);
    }
};

enum class Side { Before, At, After };

struct Piece {
    QString text;
    int start = -1;
    int end = -1;
    friend bool operator==(const Piece &, const Piece &) = default;
};

Piece pieceOf(QAccessibleTextInterface *text, Side side, int offset, QAccessible::TextBoundaryType boundary)
{
    Piece piece;
    switch (side) {
    case Side::Before:
        piece.text = text->textBeforeOffset(offset, boundary, &piece.start, &piece.end);
        break;
    case Side::At:
        piece.text = text->textAtOffset(offset, boundary, &piece.start, &piece.end);
        break;
    case Side::After:
        piece.text = text->textAfterOffset(offset, boundary, &piece.start, &piece.end);
        break;
    }
    return piece;
}

Piece attributesOf(QAccessibleTextInterface *text, int offset)
{
    Piece piece;
    piece.text = text->attributes(offset, &piece.start, &piece.end);
    return piece;
}

const QAccessible::TextBoundaryType allBoundaries[] = {QAccessible::CharBoundary, QAccessible::WordBoundary,
    QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};

QString describe(const Piece &piece)
{
    return QStringLiteral("[%1, %2) \"%3\"").arg(piece.start).arg(piece.end).arg(piece.text);
}

// Where the two interfaces first answer a query apart, or nothing.
QString queryDifference(Pair &pair, int offset, QAccessible::TextBoundaryType boundary, Side side)
{
    const Piece qt = pieceOf(pair.qtText, side, offset, boundary);
    const Piece ours = pieceOf(pair.oursText(), side, offset, boundary);
    if (qt == ours)
        return {};
    return QStringLiteral("side %1 boundary %2 offset %3: Qt %4, ours %5")
        .arg(int(side))
        .arg(int(boundary))
        .arg(offset)
        .arg(describe(qt), describe(ours));
}

QString stateDifference(Pair &pair)
{
    int qtStart = 0, qtEnd = 0, ourStart = 0, ourEnd = 0;
    pair.qtText->selection(0, &qtStart, &qtEnd);
    pair.oursText()->selection(0, &ourStart, &ourEnd);
    const QString qtValue = QAccessible::queryAccessibleInterface(&pair.qt)->text(QAccessible::Value);
    const QString ourValue = pair.ours->text(QAccessible::Value);
    if (qtValue != ourValue)
        return QStringLiteral("value: Qt \"%1\", ours \"%2\"").arg(qtValue, ourValue);
    if (pair.qtText->cursorPosition() != pair.oursText()->cursorPosition())
        return QStringLiteral("caret: Qt %1, ours %2")
            .arg(pair.qtText->cursorPosition())
            .arg(pair.oursText()->cursorPosition());
    if (pair.qtText->selectionCount() != pair.oursText()->selectionCount() || qtStart != ourStart || qtEnd != ourEnd)
        return QStringLiteral("selection: Qt %1-%2, ours %3-%4").arg(qtStart).arg(qtEnd).arg(ourStart).arg(ourEnd);
    if (pair.qtText->characterCount() != pair.oursText()->characterCount())
        return QStringLiteral("character count differs");
    if (pair.qt.document()->isUndoAvailable() != pair.view.document().isUndoAvailable() ||
        pair.qt.document()->isRedoAvailable() != pair.view.document().isRedoAvailable())
        return QStringLiteral("undo or redo availability differs");
    return {};
}

// Two paragraphs long enough that sentences are looked for in windows of
// them: sentences of every length, and one long sentence.
QString longParagraphs()
{
    QString text;
    const QString sentences[] = {QStringLiteral("Short one. "), QStringLiteral("A longer sentence of words here! "),
        QStringLiteral("e.g. U.S. style? "), QStringLiteral("\u05E9\u05DC\u05D5\u05DD. ")};
    for (int i = 0; i < 60; ++i)
        text += sentences[(i * 7) % 4];
    text += u'\n';
    for (int i = 0; i < 120; ++i)
        text += QStringLiteral("word, ");
    return text + u'.';
}

// Texts of several paragraphs: words and sentences, abbreviations and
// quotes, emoji, flags and joined sequences, lone surrogates, combining
// marks, right-to-left and caseless scripts, line separators, empty
// paragraphs, and a paragraph long enough to wrap.
const QList<QPair<const char *, QString>> &texts()
{
    static const QList<QPair<const char *, QString>> all = {
        {"sentences", QStringLiteral("Open the door. Then close it!\nIs it shut? Yes, it is.\n\nLast line")},
        {"abbreviations", QStringLiteral("The U.S. Army is here. e.g. this one... \"Quoted.\" (Paren.) Next one.")},
        {"emoji",
            QStringLiteral("a\U0001F600b \U0001F44D\U0001F3FD \U0001F1E9\U0001F1EA "
                           "\U0001F468\u200D\U0001F469\u200D\U0001F467 e\u0301\nx\xD83D y") +
                QChar(0xDE00) + QStringLiteral("z")},
        {"right to left",
            QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD. \u05DE\u05D4?\n"
                           "\u0645\u0631\u062D\u0628\u0627 \u0628\u0643. \u0643\u064A\u0641\u061F\n"
                           "mixed \u05E2\u05D1\u05E8\u05D9\u05EA and English.")},
        {"line separators", QStringLiteral("one\u2028two three.\u2028\nFour five")},
        {"wrapping",
            QStringLiteral("lorem ipsum dolor sit amet, consectetur adipiscing elit. Sed do eiusmod "
                           "tempor incididunt ut labore.\tEt dolore   magna aliqua. Ut enim ad minim")},
        {"empty", QString()},
        {"empty paragraphs", QStringLiteral("\n\n")},
        {"caseless",
            QStringLiteral("\u4ECA\u5929\u5929\u6C14\u5F88\u597D\u3002\u6211\u4EEC\u53BB\u5427\uFF01\n"
                           "\u30C6\u30B9\u30C8\u3002")},
        {"punctuation", QStringLiteral("a.b,c;d--e...f!?g (h) [i] {j} 'k' \"l\" 3.14 1,000. Z")},
        {"long paragraphs", longParagraphs()},
    };
    return all;
}

} // namespace

Q_DECLARE_METATYPE(Side)

void MemoAccessibleTest::initTestCase() { previousHandler = qInstallMessageHandler(quietOutOfRange); }

void MemoAccessibleTest::textQueriesAsQt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selecting");
    for (const auto &[name, text] : texts()) {
        QTest::addRow("%s, caret at the start", name) << text << false;
        QTest::addRow("%s, a selection", name) << text << true;
    }
}

// Every query at every offset, from the caret's -2 to past the end, by
// every boundary and side; every range's text; the attributes.
void MemoAccessibleTest::textQueriesAsQt()
{
    QFETCH(QString, text);
    QFETCH(bool, selecting);
    Pair pair(text);
    const int count = pair.count();
    if (selecting)
        pair.select(std::min(count, 3), std::min(count, 11));
    QCOMPARE(stateDifference(pair), QString());
    for (int offset = -2; offset <= count + 1; ++offset) {
        for (const QAccessible::TextBoundaryType boundary : allBoundaries)
            for (const Side side : {Side::Before, Side::At, Side::After})
                QCOMPARE(queryDifference(pair, offset, boundary, side), QString());
        // Every range in a short text, ranges at a stride in a long one.
        const int stride = count > 200 ? 37 : 1;
        for (int end = -2; end <= count + 1; end += stride)
            QCOMPARE(pair.oursText()->text(offset, end), pair.qtText->text(offset, end));
        QCOMPARE(describe(attributesOf(pair.oursText(), offset)), describe(attributesOf(pair.qtText, offset)));
    }
}

void MemoAccessibleTest::randomEditsAsQt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("seed");
    quint32 seed = 36;
    for (const auto &[name, text] : texts())
        QTest::addRow("%s", name) << text << seed++;
}

// Random insertions, removals, replacements, selections, caret moves,
// undo and redo through both interfaces (offsets inside the text and
// outside it), the same text, caret and selection after each, the same
// answers to queries at a random offset, and the same attributes and runs
// at every offset.
void MemoAccessibleTest::randomEditsAsQt()
{
    QFETCH(QString, text);
    QFETCH(quint32, seed);
    const QStringList insertions = {QStringLiteral("x"), QStringLiteral("two words"), QStringLiteral("\n"),
        QStringLiteral("End. Start"), QStringLiteral("\U0001F600"), QStringLiteral("a\nb\nc"),
        QStringLiteral("\u05D0\u05D1"), QString()};
    QRandomGenerator random(seed);
    Pair pair(text);
    const auto offset = [&] { return int(random.bounded(pair.count() + 4)) - 2; };
    for (int step = 0; step < 120; ++step) {
        const int roll = int(random.bounded(10));
        const int from = offset(), to = offset();
        const QString inserted = insertions[int(random.bounded(int(insertions.size())))];
        QString done;
        switch (roll) {
        case 0:
            pair.qtEditable->insertText(from, inserted);
            pair.oursEditable()->insertText(from, inserted);
            done = QStringLiteral("insert at %1").arg(from);
            break;
        case 1:
            pair.qtEditable->deleteText(from, to);
            pair.oursEditable()->deleteText(from, to);
            done = QStringLiteral("delete %1-%2").arg(from).arg(to);
            break;
        case 2:
            pair.qtEditable->replaceText(from, to, inserted);
            pair.oursEditable()->replaceText(from, to, inserted);
            done = QStringLiteral("replace %1-%2").arg(from).arg(to);
            break;
        case 3:
            pair.qtText->setSelection(0, from, to);
            pair.oursText()->setSelection(0, from, to);
            done = QStringLiteral("select %1-%2").arg(from).arg(to);
            break;
        case 4:
            pair.qtText->addSelection(from, to);
            pair.oursText()->addSelection(from, to);
            done = QStringLiteral("add selection %1-%2").arg(from).arg(to);
            break;
        case 5:
            pair.qtText->removeSelection(from & 1);
            pair.oursText()->removeSelection(from & 1);
            done = QStringLiteral("remove selection %1").arg(from & 1);
            break;
        case 6:
            pair.qtText->setCursorPosition(from);
            pair.oursText()->setCursorPosition(from);
            done = QStringLiteral("caret to %1").arg(from);
            break;
        case 7:
            pair.qt.undo();
            pair.view.document().undo();
            done = QStringLiteral("undo");
            break;
        case 8:
            pair.qt.redo();
            pair.view.document().redo();
            done = QStringLiteral("redo");
            break;
        default:
            pair.qtText->setSelection(1, from, to);
            pair.oursText()->setSelection(1, from, to);
            done = QStringLiteral("select another %1-%2").arg(from).arg(to);
            break;
        }
        pair.view.sync();
        const QString difference = stateDifference(pair);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("step %1, %2: %3").arg(step).arg(done, difference)));
        const int at = offset();
        for (const QAccessible::TextBoundaryType boundary : allBoundaries)
            QCOMPARE(queryDifference(pair, at, boundary, Side::At), QString());
        for (int offset = -2; offset <= pair.count() + 1; ++offset) {
            const QString qt = describe(attributesOf(pair.qtText, offset));
            const QString ours = describe(attributesOf(pair.oursText(), offset));
            QVERIFY2(qt == ours,
                qPrintable(QStringLiteral("step %1, %2, attributes at %3 of \"%4\": Qt %5, ours %6")
                               .arg(step)
                               .arg(done)
                               .arg(offset)
                               .arg(pair.ours->text(QAccessible::Value), qt, ours)));
        }
    }
}

// The value read and set, the role and the states, editable and read only.
void MemoAccessibleTest::valueAndStateAsQt()
{
    Pair pair(QStringLiteral("first\nsecond"));
    QAccessibleInterface *qt = QAccessible::queryAccessibleInterface(&pair.qt);
    QCOMPARE(pair.ours->role(), qt->role());
    for (const bool readOnly : {false, true}) {
        pair.qt.setReadOnly(readOnly);
        pair.view.twin().setReadOnly(readOnly);
        const QAccessible::State qtState = qt->state(), ourState = pair.ours->state();
        QCOMPARE(ourState.readOnly, qtState.readOnly);
        QCOMPARE(ourState.editable, qtState.editable);
        QCOMPARE(ourState.multiLine, qtState.multiLine);
        QCOMPARE(ourState.selectableText, qtState.selectableText);
        QCOMPARE(ourState.focusable, qtState.focusable);
        const QString value = readOnly ? QStringLiteral("refused") : QStringLiteral("new\r\nvalue\u2029here");
        pair.select(2, 4);
        qt->setText(QAccessible::Value, value);
        pair.ours->setText(QAccessible::Value, value);
        pair.view.sync();
        QCOMPARE(pair.ours->text(QAccessible::Value), qt->text(QAccessible::Value));
        QCOMPARE(pair.oursText()->cursorPosition(), pair.qtText->cursorPosition());
        QCOMPARE(pair.oursText()->selectionCount(), pair.qtText->selectionCount());
    }
    pair.qt.setAccessibleName(QStringLiteral("Output"));
    pair.view.twin().setAccessibleName(QStringLiteral("Output"));
    QCOMPARE(pair.ours->text(QAccessible::Name), qt->text(QAccessible::Name));
}

// The characters' cells on screen, as Qt places them in a first paragraph
// that is not scrolled, but where the edit draws them: Qt leaves out the
// document's margin above the block. The offset at a point, which Qt's
// plain-text edit never answers (-1), is where the view's hit test puts
// the caret.
void MemoAccessibleTest::placesOnScreen()
{
    Pair pair(QStringLiteral("Some words that wrap over lines in a narrow area.\nNext"));
    const int firstParagraph = int(pair.qt.document()->firstBlock().length()) - 1;
    const int margin = int(pair.qt.document()->documentMargin());
    for (int offset = 0; offset <= firstParagraph; ++offset)
        QCOMPARE(pair.oursText()->characterRect(offset), pair.qtText->characterRect(offset).translated(0, margin));
    QCOMPARE(pair.oursText()->characterRect(-1), pair.qtText->characterRect(-1));
    QCOMPARE(pair.oursText()->characterRect(pair.count()), QRect());
    QWidget *viewport = pair.view.viewport();
    for (const QPoint local : {QPoint(10, 5), QPoint(60, 25), QPoint(150, 100), QPoint(2, 60)}) {
        const QPoint global = viewport->mapToGlobal(local);
        QCOMPARE(pair.oursText()->offsetAtPoint(global), pair.view.twin().cursorForPosition(local).position());
    }
    QCOMPARE(pair.oursText()->offsetAtPoint(viewport->mapToGlobal(QPoint(-5, -5))), -1);
    const int caret = pair.oursText()->cursorPosition();
    pair.oursText()->scrollToSubstring(40, pair.count());
    QCOMPARE(pair.oursText()->cursorPosition(), caret);
}

QTEST_MAIN(MemoAccessibleTest)
#include "test_memo_accessible.moc"
