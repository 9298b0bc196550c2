// The field's layout of long lines against Qt's line edit, side by side on
// Qt's offscreen platform: where the field lays a text out in pieces, keys,
// clicks and the caret must land where they land in Qt's one line.
#include "linelayout.h"
#include "tedit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextLayout>

#include <limits>
#include <memory>
#include <variant>

namespace {

// A key pressed, or a click at a distance from the field's left edge.
struct Click {
    int x;
};
// A text dragged from elsewhere and dropped at a distance from the left.
struct Drop {
    int x;
    QString text;
};
using Action = std::variant<QKeyCombination, Click, Drop>;

struct State {
    QString text;
    int cursor = 0, selectionStart = -1;
    QString selected;
    QRect caret;
    bool operator==(const State &) const = default;
};

QString described(const State &state)
{
    return QStringLiteral("length %1, caret %2 at x %5, selection from %3 \"%4\"")
        .arg(state.text.size())
        .arg(state.cursor)
        .arg(state.selectionStart)
        .arg(state.selected.left(40))
        .arg(state.caret.x());
}

// An edit shown in a window of its own with the focus, as wide as the
// address field's tests make it.
template <typename Edit>
struct Shown {
    QWidget window;
    Edit *edit = new Edit(&window);

    Shown(const QString &text, int cursor)
    {
        edit->setGeometry(4, 4, 153, 21);
        edit->setMaxLength(std::numeric_limits<int>::max());
        edit->setText(text);
        edit->setCursorPosition(cursor);
        window.show();
        window.activateWindow();
        if (QTest::qWaitForWindowActive(&window))
            edit->setFocus();
    }

    // The caret where it stands once painted, as Qt's line edit scrolls as
    // it paints.
    State state() const
    {
        edit->repaint();
        return {edit->text(), edit->cursorPosition(), edit->selectionStart(), edit->selectedText(),
            edit->inputMethodQuery(Qt::ImCursorRectangle).toRect()};
    }

    void perform(const Action &action)
    {
        edit->repaint();
        if (const auto *key = std::get_if<QKeyCombination>(&action))
            QTest::keyClick(edit, key->key(), key->keyboardModifiers());
        else if (const auto *click = std::get_if<Click>(&action))
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(click->x, edit->height() / 2));
        else
            drop(std::get<Drop>(action));
    }

    void drop(const Drop &drop)
    {
        QMimeData data;
        data.setText(drop.text);
        const QPoint at(drop.x, edit->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &dropped);
    }
};

QKeyCombination key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { return QKeyCombination(modifiers, key); }
const QKeyCombination ctrlRight = key(Qt::Key_Right, Qt::ControlModifier);
const QKeyCombination ctrlLeft = key(Qt::Key_Left, Qt::ControlModifier);

QString as(int count) { return QString(count, QLatin1Char('a')); }

// An address of about the length with the words between its slashes,
// repeated.
QString address(const QString &words, int length)
{
    QString text = QStringLiteral("http://www.example.com/");
    while (text.size() < length)
        text += words + QLatin1Char('/');
    return text;
}

// What an edit shows of a text with the caret at the position.
template <typename Edit>
QImage picture(const QString &text, int cursor)
{
    Shown<Edit> shown(text, cursor);
    if (!shown.edit->hasFocus())
        return {};
    shown.edit->repaint();
    return shown.edit->grab().toImage();
}

// An edit of the text: characters removed at a position, others put there.
struct TextEdit {
    int position, removed;
    QString inserted;
};

// A text of the length whose pieces differ from each other: letters,
// digits and signs in a fixed pseudo-random order, with pairs that kern,
// and a Greek letter every few hundred, where Qt itself ends a run it
// shapes, as in the edited lines below.
QString ownPieces(int length)
{
    static const QLatin1StringView signs("AVATWAYTo0123456789+/abcdefghijklmnopqrstuvwxyz");
    QString text;
    text.reserve(length);
    quint32 state = 7;
    while (text.size() < length) {
        state = state * 1664525u + 1013904223u;
        text += text.size() % 400 == 399 ? QChar(0x03b1) : QChar(signs.at((state >> 16) % signs.size()));
    }
    return text;
}

// One Qt text layout of the whole text, laid out as the field lays out its
// pieces.
std::unique_ptr<QTextLayout> qtLine(const QString &text)
{
    auto layout = std::make_unique<QTextLayout>(text, QFont());
    QTextOption option = layout->textOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout->setTextOption(option);
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    return layout;
}

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(TextEdit)

class LineLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void editActsAsQtsLineEdit_data();
    void editActsAsQtsLineEdit();
    void lineOfBothDirectionsShowsAsQts_data();
    void lineOfBothDirectionsShowsAsQts();
    void editedLineLaysOutAsQtsLine_data();
    void editedLineLaysOutAsQtsLine();
};

// A caret that does not blink.
void LineLayoutTest::initTestCase() { QApplication::setCursorFlashTime(0); }

void LineLayoutTest::editActsAsQtsLineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QList<Action>>("actions");
    QTest::addColumn<bool>("caretDrawnAsQts");
    const QKeyCombination right = key(Qt::Key_Right), del = key(Qt::Key_Delete), end = key(Qt::Key_End);
    const QKeyCombination ctrlBackspace = key(Qt::Key_Backspace, Qt::ControlModifier);

    // Characters of several code units placed across the place Qt ends the
    // first part of a text it shapes. Qt draws a character cut there as two,
    // and scrolls to a caret beside it by their widths: there only the
    // caret's position is compared.
    const QList<std::pair<const char *, QString>> characters{
        {"a flag", QStringLiteral("\U0001f1eb\U0001f1f7")},
        {"a skin-tone modifier sequence", QStringLiteral("\U0001f44d\U0001f3fd")},
        {"a ZWJ sequence", QStringLiteral("\U0001f468\u200d\U0001f469\u200d\U0001f467")},
        {"a base with its marks", QStringLiteral("e\u0301\u0323\u0302")},
        {"a surrogate pair", QStringLiteral("\U00010348")},
        {"a variation sequence", QStringLiteral("\u2764\ufe0f")},
    };
    for (const auto &[name, character] : characters)
        for (const int before : {4093, 4094, 4095}) {
            const QString text = as(before) + character + QStringLiteral("bb");
            QTest::addRow("%s at %d, Delete", name, before) << text << before << QList<Action>{del, del} << false;
            QTest::addRow("%s at %d, Right", name, before) << text << before << QList<Action>{right, right} << false;
            QTest::addRow("%s at %d, Left", name, before)
                << text << before + int(character.size()) << QList<Action>{key(Qt::Key_Left)} << false;
        }

    QTest::newRow("word move over spaces across a cut")
        << as(4095) + QStringLiteral("  bbbb cc") << 0 << QList<Action>{ctrlRight, ctrlRight} << true;
    QTest::newRow("word move over separators across a cut")
        << as(4095) + QStringLiteral("...bbbb") << 4095 << QList<Action>{ctrlRight, ctrlRight} << true;
    QTest::newRow("word move over emoji across a cut") << as(4094) + QStringLiteral("\U0001f600\U0001f600\U0001f600 x")
                                                       << 0 << QList<Action>{ctrlRight, ctrlRight} << true;
    QTest::newRow("word moves back over spaces across a cut")
        << as(4094) + QStringLiteral("    bbbb") << 0 << QList<Action>{end, ctrlLeft, ctrlLeft} << true;
    QTest::newRow("word deletes across cuts")
        << address(QStringLiteral("a.b c_d-e f\u0301g"), 20000) << 0
        << QList<Action>{key(Qt::Key_Delete, Qt::ControlModifier), end, ctrlBackspace, ctrlBackspace} << true;
    QTest::newRow("word moves through an address of many cuts")
        << address(QStringLiteral("part?x=1&y=%20z"), 13000) << 3000
        << QList<Action>{ctrlRight, ctrlRight, ctrlRight, ctrlLeft, ctrlLeft, ctrlLeft, ctrlLeft} << true;

    QTest::newRow("object replacement, word delete")
        << QStringLiteral("\ufffcd") << 2 << QList<Action>{ctrlBackspace} << true;
    QTest::newRow("lone variation selector, word delete")
        << QStringLiteral("\ufe0fd") << 2 << QList<Action>{ctrlBackspace} << true;
    QTest::newRow("object replacement and variation selector, moves")
        << QStringLiteral("x\ufffc\ufe0f y\ufe0f\ufffcz") << 0
        << QList<Action>{ctrlRight, ctrlRight, ctrlRight, ctrlLeft, ctrlLeft, right, right, right} << true;
    QTest::newRow("object replacement across a cut, word delete")
        << as(4095) + QStringLiteral("\ufffcd") << 4097 << QList<Action>{ctrlBackspace} << true;

    const QString clicked = address(QStringLiteral("Tavern/AVA.To?r=y&ffi=fl"), 15426);
    QList<Action> clicks;
    for (const int x : {3, 40, 77, 109, 150})
        clicks << key(Qt::Key_Right) << Click{x};
    QTest::newRow("clicks in a long address") << clicked << 8193 << clicks << true;
    const QString tabbed = address(QStringLiteral("a\tbc\tdef"), 15426);
    QTest::newRow("clicks in a long address with tabs") << tabbed << 8193 << clicks << true;
    QTest::newRow("clicks in a long address with tabs after an edit")
        << tabbed << 8193 << (QList<Action>{key(Qt::Key_Backspace), key(Qt::Key_A)} + clicks) << true;
    // Runs of both directions across the pieces, and a right-to-left
    // override that turns all that follows it.
    const QString hebrew = QStringLiteral("\u05d0\u05d1\u05d2\u05d3 \u05d4\u05d5\u05d6");
    const QString mixed =
        address(QStringLiteral("abc ") + hebrew + QStringLiteral(" 123 (") + hebrew + QStringLiteral(")"), 46 * 1024);
    QList<Action> across{key(Qt::Key_Home)};
    for (const int x : {3, 35, 77, 106, 150})
        across << Click{x} << key(Qt::Key_Right);
    across << key(Qt::Key_End);
    for (const int x : {3, 35, 77, 106, 150})
        across << Click{x} << key(Qt::Key_Left);
    QTest::newRow("clicks in a long address of both directions") << mixed << 20000 << across << true;
    QTest::newRow("a right-to-left override dropped, then clicks")
        << mixed << 0 << (QList<Action>{key(Qt::Key_Home), Drop{35, QStringLiteral("\u202e")}, Click{106}} + across)
        << true;
    QTest::newRow("clicks after a right-to-left override")
        << mixed.left(5) + QChar(0x202e) + mixed.mid(5) << 20000 << across << true;
    const QString longRun = QStringLiteral("http://example.com/") + hebrew.repeated(1500) + QStringLiteral("/end");
    QTest::newRow("clicks in a right-to-left run across pieces") << longRun << 6000 << across << true;
    QTest::newRow("clicks in a right-to-left address")
        << hebrew.repeated(1500) + QStringLiteral(" abc ") + hebrew.repeated(1000) << 6000 << across << true;
    QTest::newRow("clicks in a long address after an edit")
        << clicked << 8193 << (QList<Action>{key(Qt::Key_Backspace), key(Qt::Key_A)} + clicks) << true;
}

// The states an edit goes through, one after each action.
template <typename Edit>
QList<State> statesAfter(const QString &text, int cursor, const QList<Action> &actions)
{
    Shown<Edit> shown(text, cursor);
    if (!shown.edit->hasFocus())
        return {};
    QList<State> states;
    for (const Action &action : actions) {
        shown.perform(action);
        states.append(shown.state());
    }
    return states;
}

// Keys and clicks on a long text leave the same text, caret and selection as
// in Qt's line edit, after every action.
void LineLayoutTest::editActsAsQtsLineEdit()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QList<Action>, actions);
    QFETCH(bool, caretDrawnAsQts);
    const QList<State> qt = statesAfter<QLineEdit>(text, cursor, actions);
    const QList<State> ours = statesAfter<TEdit>(text, cursor, actions);
    QCOMPARE(qt.size(), actions.size());
    QCOMPARE(ours.size(), actions.size());
    for (qsizetype step = 0; step < actions.size(); ++step) {
        State expected = qt[step];
        if (!caretDrawnAsQts)
            expected.caret = ours[step].caret;
        QVERIFY2(ours[step] == expected,
            qPrintable(
                QStringLiteral("after step %1: %2; Qt: %3").arg(step).arg(described(ours[step]), described(qt[step]))));
    }
}

void LineLayoutTest::lineOfBothDirectionsShowsAsQts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    const QString hebrew = QStringLiteral("\u05d0\u05d1\u05d2\u05d3 \u05d4\u05d5\u05d6");
    const QString longRun = QStringLiteral("http://example.com/") + hebrew.repeated(1500) + QStringLiteral("/end");
    QString mixed =
        address(QStringLiteral("abc ") + hebrew + QStringLiteral(" 123 (") + hebrew + QStringLiteral(")"), 46 * 1024);
    QTest::newRow("a right-to-left run across pieces, its end beside the start") << longRun << 0;
    QTest::newRow("a right-to-left run across pieces, its middle") << longRun << 5000;
    QTest::newRow("short runs of both directions") << mixed << 20000;
    mixed.insert(5, QChar(0x202e));
    QTest::newRow("after a right-to-left override, the start") << mixed << 0;
    QTest::newRow("after a right-to-left override, the middle") << mixed << 20000;
    // Where the bidi algorithm leaves every character at an even level, ICU
    // tells the paragraph's level for all, even under an override.
    const QString overridden = QString(4050, u'a') + QStringLiteral("\u202dhttp://example.com/") +
        (QStringLiteral("abc ") + hebrew + QStringLiteral(" 123")).repeated(30);
    QTest::newRow("a left-to-right override over Hebrew, across pieces") << overridden << int(overridden.size());
    // Qt's glyph runs of part of a right-to-left run ending in an emoji
    // sequence are placed apart from where its layout draws them.
    QTest::newRow("a right-to-left run ending in a modifier sequence, its middle") << QString(4093, QChar(0x05d3)) +
            QStringLiteral("\u0645\u0631 ab") + QString(4091, QChar(0x05d3)) +
            QStringLiteral("\U0001f44d\U0001f3fd") << 4096;
}

// A long line of both directions shows in the field what Qt's line edit
// shows of it, pixel for pixel.
void LineLayoutTest::lineOfBothDirectionsShowsAsQts()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QCOMPARE(picture<TEdit>(text, cursor), picture<QLineEdit>(text, cursor));
}

void LineLayoutTest::editedLineLaysOutAsQtsLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<TextEdit>>("edits");
    // Every neighbour kerns or joins, but before each Greek letter, where
    // Qt itself ends a run it shapes; so the runs it shapes stay shorter than
    // the parts it would cut them in, and only a cut of the field's own
    // could change a glyph.
    const QString unit = QStringLiteral("AVAVATAVTo\u0301\u0323AWAYA\U0001f1eb\U0001f1f7V\U0001f44d\U0001f3fdAV"
                                        "\u2764\ufe0fAT\U00010348\U0001f468\u200d\U0001f469\u200d\U0001f467AVffiVA");
    QString text;
    while (text.size() < 40000)
        text += unit.repeated(8) + QStringLiteral("\u03b1");
    const int middle = int(text.size()) / 2;
    const QString pasted = unit.repeated(200);

    QTest::newRow("typing at the start, middle and end")
        << text << QList<TextEdit>{{0, 0, "V"}, {middle, 0, "A"}, {middle + 1, 0, "V"}, {int(text.size()) + 2, 0, "A"}};
    QTest::newRow("deleting across several pieces") << text << QList<TextEdit>{{100, 9000, {}}, {99, 2, {}}};
    QTest::newRow("deleting all but a little of a piece")
        << text << QList<TextEdit>{{middle, 1900, {}}, {middle - 5, 10, {}}, {middle, 0, "T"}};
    QTest::newRow("a paste in the middle") << text << QList<TextEdit>{{middle, 3, pasted}, {middle + 7, 0, pasted}};
    // Many pieces at once, most of the same text as another, the rest each
    // of its own, measured apart from each other.
    QTest::newRow("a paste of many pieces in the middle")
        << text << QList<TextEdit>{{middle, 0, unit.repeated(1500)}, {middle + 7, 0, ownPieces(30000)}};
    QTest::newRow("a text of many pieces of their own, and a paste over most of it")
        << ownPieces(120000) << QList<TextEdit>{{10, 100000, ownPieces(90000)}, {middle, 0, QStringLiteral("V")}};
    // Runs of both directions, some across the pieces, ordered as one line.
    const QString hebrew = QStringLiteral("\u05d0\u05d1\u05d2\u05d3 \u05d4\u05d5\u05d6");
    QString mixed;
    while (mixed.size() < 40000)
        mixed += QStringLiteral("AVAT abc ") + hebrew + QStringLiteral(" 123 (") + hebrew + QStringLiteral(")/") +
            (mixed.size() % 5000 < 60 ? hebrew.repeated(600) : QString());
    QTest::newRow("both directions, typing and deleting")
        << mixed
        << QList<TextEdit>{{middle, 0, QStringLiteral("\u05d0")}, {middle + 1, 0, "V"}, {100, 9000, {}},
               {middle - 9000, 0, hebrew.repeated(300)}};
    const QString longRun = QStringLiteral("http://example.com/") + hebrew.repeated(4000) + QStringLiteral("/end");
    QTest::newRow("a long right-to-left run, typing and deleting in it")
        << longRun
        << QList<TextEdit>{{9000, 0, QStringLiteral("\u05d0")}, {9001, 0, QStringLiteral("12 a")}, {12000, 3000, {}},
               {20, 2, {}}, {9000, 0, hebrew.repeated(700)}};
    QTest::newRow("both directions, a right-to-left override and its end")
        << mixed << QList<TextEdit>{{5, 0, QStringLiteral("\u202e")}, {middle, 0, QStringLiteral("\u202c")}};
    QTest::newRow("a mark and a regional indicator typed after each other")
        << text << QList<TextEdit>{{middle, 0, QStringLiteral("\u0301")}, {middle, 0, QStringLiteral("\U0001f1e9")}};
    // Qt 6.9 and later read emoji out of step with the text past a high
    // surrogate without its low one.
    QTest::newRow("a lone high surrogate before emoji, and one typed")
        << QStringLiteral("AV") + QChar(0xd83d) + text << QList<TextEdit>{{5, 0, QString(QChar(0xd83d))}};
    QTest::newRow("both directions, a lone high surrogate typed before emoji")
        << mixed + unit << QList<TextEdit>{{5, 0, QString(QChar(0xd83d))}, {middle, 0, QStringLiteral("\U0001f600")}};
}

// Where the layout of the text differs from Qt's one line of it: its width,
// a caret, or a move by a character; empty where it does not.
QString differenceFromQt(const LineLayout &layout, const QString &text)
{
    const auto qt = qtLine(text);
    const QTextLine line = qt->lineAt(0);
    if (layout.naturalWidth() != line.naturalTextWidth())
        return QStringLiteral("width %1, Qt: %2").arg(layout.naturalWidth()).arg(line.naturalTextWidth());
    for (int position = 0; position <= text.size(); ++position) {
        // A glyph changed moves every caret after it along the line.
        if (position % 61 == 0 && layout.cursorToX(position) != line.cursorToX(position))
            return QStringLiteral("caret at %1: x %2, Qt: %3")
                .arg(position)
                .arg(layout.cursorToX(position))
                .arg(line.cursorToX(position));
        if (layout.nextCursorPosition(position) != qt->nextCursorPosition(position) ||
            layout.previousCursorPosition(position) != qt->previousCursorPosition(position))
            return QStringLiteral("moves from %1: to %2 and %3, Qt: %4 and %5")
                .arg(position)
                .arg(layout.previousCursorPosition(position))
                .arg(layout.nextCursorPosition(position))
                .arg(qt->previousCursorPosition(position))
                .arg(qt->nextCursorPosition(position));
    }
    return {};
}

// However a long line has been edited, it is cut only where no character is
// cut and no glyph changes, and ordered as one line: after every edit, the
// caret and every move by a character are where they are in Qt's one line of
// the same text.
void LineLayoutTest::editedLineLaysOutAsQtsLine()
{
    QFETCH(QString, text);
    QFETCH(QList<TextEdit>, edits);
    LineLayout layout(text);
    layout.setFont(QFont());
    QString difference = differenceFromQt(layout, text);
    QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("set whole: ") + difference));
    for (qsizetype step = 0; step < edits.size(); ++step) {
        const TextEdit &edit = edits[step];
        text.replace(edit.position, edit.removed, edit.inserted);
        layout.changed(edit.position, edit.removed, int(edit.inserted.size()));
        difference = differenceFromQt(layout, text);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("after edit %1: ").arg(step) + difference));
    }
}

QTEST_MAIN(LineLayoutTest)
#include "test_line_layout.moc"
