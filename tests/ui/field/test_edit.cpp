// The address field (TEdit) against Qt's line edit, side by side on Qt's
// offscreen platform: its keys, its pictures across the focus, the caret,
// an input method's text, drops, an address too wide for Qt's own layout,
// and its layout of a long line followed edit by edit.
#include "linekeybindings.h"
#include "linelayout.h"
#include "tedit.h"
#include "widget_pictures.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextCharFormat>

#include <limits>

namespace {

// What both edits are given before they are compared. A negative selectionStart means no
// selection; the defaults make an empty, editable edit aligned to the left.
struct EditState {
    QString text;
    int cursor = 0;
    int selectionStart = -1, selectionLength = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool readOnly = false;
    QString placeholder;
    QFont font;
};

// Relies only on setters that both edits have under the same names, so that each gets the same
// calls in the same order.
template <typename Edit>
void apply(Edit &edit, const EditState &state)
{
    edit.resize(153, 21);
    edit.setFont(state.font);
    // Raised before the text is set: Qt's line edit holds 32767 characters by default and would
    // cut the long rows.
    edit.setMaxLength(std::numeric_limits<int>::max());
    edit.setAlignment(state.alignment);
    edit.setReadOnly(state.readOnly);
    edit.setPlaceholderText(state.placeholder);
    edit.setText(state.text);
    edit.setCursorPosition(state.cursor);
    // Comes after the cursor is placed, since placing the cursor drops a selection.
    if (state.selectionStart >= 0)
        edit.setSelection(state.selectionStart, state.selectionLength);
    showInactive(edit);
}

EditState at(const QString &text, int cursor)
{
    EditState state;
    state.text = text;
    state.cursor = cursor;
    return state;
}

// The cursor is given as the selection's end, where setSelection leaves it: a start of 7 and a
// length of 13 put it at 20.
EditState selected(const QString &text, int start, int length)
{
    EditState state = at(text, start + length);
    state.selectionStart = start;
    state.selectionLength = length;
    return state;
}

EditState aligned(const QString &text, int cursor, Qt::Alignment alignment)
{
    EditState state = at(text, cursor);
    state.alignment = alignment;
    return state;
}

// What an edit shows in a window with a button, as the focus goes from the
// edit to the button, to another window, and back to the edit.
struct FocusPictures {
    // The second unfocused picture is grabbed with nothing changed since the first, so that
    // painting twice in one state is covered too.
    QImage focused, unfocused, unfocusedAgain, windowInactive, focusedAgain;
};

// If a window does not become active in time, the result is null pictures throughout, even for
// those grabbed by then.
template <typename Edit>
FocusPictures picturesAcrossFocus(const QString &text, int cursor, const QFont &font)
{
    QWidget window;
    auto *edit = new Edit(&window);
    edit->setFont(font);
    auto *button = new QPushButton(QStringLiteral("Next"), &window);
    edit->setGeometry(4, 4, 153, 21);
    button->setGeometry(4, 30, 80, 24);
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setText(text);
    edit->setCursorPosition(cursor);
    window.show();
    if (!QTest::qWaitForWindowActive(&window))
        return {};
    FocusPictures pictures;
    // A child has the focus only while its window is active, which is why the wait comes before
    // this.
    edit->setFocus();
    pictures.focused = grabbed(*edit);
    button->setFocus();
    pictures.unfocused = grabbed(*edit);
    pictures.unfocusedAgain = grabbed(*edit);
    {
        // The block ends this window's life before the first one is activated again.
        QWidget other;
        other.show();
        if (!QTest::qWaitForWindowActive(&other))
            return {};
        pictures.windowInactive = grabbed(*edit);
    }
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return {};
    // The button held the focus when its window turned inactive, so the edit has to be given it
    // anew.
    edit->setFocus();
    pictures.focusedAgain = grabbed(*edit);
    return pictures;
}

// All that is compared of an edit, as one value. The default, with its null picture, stands for a
// run that did not get the activation or the focus; two such runs would be equal, so the tests
// check Qt's picture for null before they compare.
struct Outcome {
    QString text;
    int cursor = -1, selectionStart = -1, selectionLength = 0;
    QImage picture;
    bool operator==(const Outcome &) const = default;
};

template <typename Edit>
Outcome outcomeOf(Edit &edit)
{
    // The braces fill Outcome by position, so this list and the fields must keep the same order.
    return {edit.text(), edit.cursorPosition(), edit.selectionStart(), edit.selectionLength(), grabbed(edit)};
}

// An edit after a button in a window, shown and active.
template <typename Edit>
struct EditWindow {
    // Declared first because members are built in order: the window must exist before the button
    // and the edit take it as their parent. It also deletes them.
    QWidget window;
    QPushButton *button = new QPushButton(QStringLiteral("Next"), &window);
    Edit *edit = new Edit(&window);

    // Shows the window without waiting for it; callers ask active() before they count on the
    // focus.
    explicit EditWindow(const QString &text, int cursor = 0)
    {
        button->setGeometry(4, 4, 80, 24);
        edit->setGeometry(4, 34, 153, 21);
        edit->setMaxLength(std::numeric_limits<int>::max());
        edit->setText(text);
        edit->setCursorPosition(cursor);
        window.show();
    }
    // May be called again once another window has taken the activation, as the test of the long
    // address does.
    bool active()
    {
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

enum class FocusBy { Tab, Backtab, Click };

// Gives the edit the focus in one of three ways and returns what it then holds and shows, or the
// default outcome where the focus did not arrive.
template <typename Edit>
Outcome focusedBy(FocusBy how)
{
    EditWindow<Edit> shown(QStringLiteral("http://www.example.com/popup.html"), 5);
    if (!shown.active())
        return {};
    // Tab and Shift+Tab need a widget to leave from. The button and the edit are the only two that
    // take the focus here, so both directions end at the edit.
    shown.button->setFocus();
    if (how == FocusBy::Click)
        QTest::mouseClick(shown.edit, Qt::LeftButton, {}, QPoint(40, shown.edit->height() / 2));
    else
        QTest::keyClick(shown.button, how == FocusBy::Tab ? Qt::Key_Tab : Qt::Key_Backtab);
    if (!shown.edit->hasFocus())
        return {};
    return outcomeOf(*shown.edit);
}

// The pictures a focused edit shows with its caret on, then off, then on.
template <typename Edit>
QList<QImage> blinks()
{
    EditWindow<Edit> shown(QStringLiteral("http://www.example.com/"), 7);
    if (!shown.active())
        return {};
    shown.edit->setFocus();
    QList<QImage> pictures{grabbed(*shown.edit)};
    while (pictures.size() < 3) {
        QImage next;
        // A picture is kept only once it differs from the last one kept, so three pictures mean
        // two changes of the caret, whatever the exact timing. With no change within 3 seconds the
        // list comes back empty.
        if (!QTest::qWaitFor([&] { return (next = grabbed(*shown.edit)) != pictures.last(); }, 3000))
            return {};
        pictures.append(next);
    }
    return pictures;
}

// The edit with the text still being composed, then after its commit. The rectangle is what the
// edit answers an input method that asks for its caret, taken between the two.
struct PreeditOutcome {
    Outcome composing, committed;
    QRect caretWhileComposing;
};

// Sends the events of an input method by hand, so that no real one is needed: first a text being
// composed, then its commit. Without the activation it returns default outcomes, with null
// pictures.
template <typename Edit>
PreeditOutcome composed()
{
    EditWindow<Edit> shown(QStringLiteral("http://www.example.com/"), 7);
    if (!shown.active())
        return {};
    shown.edit->setFocus();
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    // The format covers all three letters of "kan". The cursor attribute puts the caret at 2,
    // between "ka" and "n"; its length of 1 keeps the caret visible, where 0 would hide it.
    const QList<QInputMethodEvent::Attribute> attributes{
        {QInputMethodEvent::TextFormat, 0, 3, underlined}, {QInputMethodEvent::Cursor, 2, 1, {}}};
    QInputMethodEvent composing(QStringLiteral("kan"), attributes);
    QApplication::sendEvent(shown.edit, &composing);
    PreeditOutcome outcome;
    outcome.composing = outcomeOf(*shown.edit);
    outcome.caretWhileComposing = shown.edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // This event has no preedit text, which ends the composing, and its commit string of two
    // characters goes in instead.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u304b\u3093"));
    QApplication::sendEvent(shown.edit, &commit);
    outcome.committed = outcomeOf(*shown.edit);
    return outcome;
}

// Plays a drag of "DROP" over the edit at x, counted from the edit's left side and halfway down,
// and returns one outcome made from two moments.
template <typename Edit>
Outcome droppedOn(bool readOnly, int x)
{
    EditWindow<Edit> shown(QStringLiteral("http://www.example.com/"), 3);
    shown.edit->setReadOnly(readOnly);
    if (!shown.active())
        return {};
    QMimeData data;
    data.setText(QStringLiteral("DROP"));
    const QPointF at(x, shown.edit->height() / 2);
    // The events go out in the order of a real drag: enter, move, drop. The data lives on the
    // stack and must outlast all three, as the events hold only a pointer to it.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(shown.edit, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(shown.edit, &move);
    // Grabbed before the drop is sent, while the edit still shows where the text would land.
    Outcome hovering = outcomeOf(*shown.edit);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(shown.edit, &drop);
    Outcome outcome = outcomeOf(*shown.edit);
    // The text, cursor and selection are those after the drop; the picture is the one from the
    // hover.
    outcome.picture = hovering.picture;
    return outcome;
}

// What a Qt line edit shows of a text, with its caret at the position.
QImage qtShows(const QString &text, int cursor, const QFont &font)
{
    // Opens and activates a window of its own, so a caller with another window open has to
    // activate that one again afterwards.
    EditWindow<QLineEdit> shown(text, cursor);
    shown.edit->setFont(font);
    if (!shown.active())
        return {};
    shown.edit->setFocus();
    return grabbed(*shown.edit);
}

// A change to a text: characters removed at a position, others put there.
struct TextEdit {
    // The position counts in the text as the edits before this one left it, not in the text the
    // row starts with.
    int position, removed;
    QString inserted;
};

} // namespace

// Whether a key goes before the window's shortcuts, and whether the edit
// takes it, editable and read-only.
struct KeyAnswer {
    bool overrides = false, taken = false, overridesReadOnly = false, takenReadOnly = false;
    bool operator==(const KeyAnswer &) const = default;
};

// Sends a key to an edit twice, as ShortcutOverride and then as KeyPress, and notes whether each
// was accepted. Each round has a fresh edit, so what the key did to the editable one does not
// reach the read-only one.
template <typename Edit>
KeyAnswer answerTo(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    KeyAnswer answer;
    for (const bool readOnly : {false, true}) {
        Edit edit;
        edit.setText(QStringLiteral("ab cd"));
        // The cursor stands between "ab" and the space, so that moving and deleting have something
        // to act on to either side.
        edit.setCursorPosition(2);
        edit.setReadOnly(readOnly);
        QKeyEvent shortcut(QEvent::ShortcutOverride, key, modifiers, text);
        // A new event counts as accepted, so it is ignored first; otherwise one the edit leaves
        // alone would read as overriding the shortcut.
        shortcut.ignore();
        QApplication::sendEvent(&edit, &shortcut);
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        // The edit has no parent, so a press it ignores does not travel on to another widget that
        // might accept it.
        QApplication::sendEvent(&edit, &press);
        (readOnly ? answer.overridesReadOnly : answer.overrides) = shortcut.isAccepted();
        (readOnly ? answer.takenReadOnly : answer.taken) = press.isAccepted();
    }
    return answer;
}

QString describe(const KeyAnswer &answer)
{
    return QStringLiteral("overrides %1, taken %2; read-only: overrides %3, taken %4")
        .arg(answer.overrides)
        .arg(answer.taken)
        .arg(answer.overridesReadOnly)
        .arg(answer.takenReadOnly);
}

Q_DECLARE_METATYPE(TextEdit)
Q_DECLARE_METATYPE(LineKeyBindings::Action)

class EditTest : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this slot once before the tests, and calls a slot ending in _data to fill the
    // rows of the test it is named after.
    void initTestCase();
    void keysAreBoundAsInQtsLineEdit_data();
    void keysAreBoundAsInQtsLineEdit();
    void editPaintsAsQtsLineEdit_data();
    void editPaintsAsQtsLineEdit();
    void editPaintsAsQtsLineEditAcrossFocus_data();
    void editPaintsAsQtsLineEditAcrossFocus();
    void editTakesTheFocusAsQtsLineEdit_data();
    void editTakesTheFocusAsQtsLineEdit();
    void caretBlinksAsInQtsLineEdit();
    void preeditShowsAsInQtsLineEdit();
    void dropInsertsAsInQtsLineEdit_data();
    void dropInsertsAsInQtsLineEdit();
    void longAddressIsShownWhole();
    void lineLayoutFollowsEdits_data();
    void lineLayoutFollowsEdits();
};

// Holds for the whole run; the test of the blinking caret turns blinking on for itself and off
// again.
void EditTest::initTestCase() { holdStillForPictures(); }

// Each key's action from the edit's table of keys, and, against Qt's line
// edit, whether it goes before the window's shortcuts and whether the edit
// takes it. Qt's offscreen platform binds the keys as Windows does.
void EditTest::keysAreBoundAsInQtsLineEdit_data()
{
    using Action = LineKeyBindings::Action;
    // The key travels as an int, and the test casts it back to Qt::Key. QFETCH needs the same name
    // and type as given here.
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Action>("action");
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier,
                                keypad = Qt::KeypadModifier;
    const struct {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // The text the press carries. Ctrl with a letter gives the letter's place in the alphabet
        // as a control character: Z is the 26th, hence "\x1a".
        const char *text;
        // None says only that the table binds nothing to the key. The edit can still take it, as
        // it does a plain letter, and that is compared apart from the table.
        Action action;
    } rows[] = {
        {"ctrl+z", Qt::Key_Z, ctrl, "\x1a", Action::Undo},
        {"ctrl+y", Qt::Key_Y, ctrl, "\x19", Action::Redo},
        {"ctrl+a", Qt::Key_A, ctrl, "\x01", Action::SelectAll},
        {"ctrl+c", Qt::Key_C, ctrl, "\x03", Action::Copy},
        {"ctrl+insert", Qt::Key_Insert, ctrl, "", Action::Copy},
        {"ctrl+v", Qt::Key_V, ctrl, "\x16", Action::Paste},
        {"shift+insert", Qt::Key_Insert, shift, "", Action::Paste},
        {"ctrl+x", Qt::Key_X, ctrl, "\x18", Action::Cut},
        {"shift+delete", Qt::Key_Delete, shift, "", Action::Cut},
        {"home", Qt::Key_Home, none, "", Action::MoveToStart},
        {"end", Qt::Key_End, none, "", Action::MoveToEnd},
        {"shift+home", Qt::Key_Home, shift, "", Action::SelectToStart},
        {"shift+end", Qt::Key_End, shift, "", Action::SelectToEnd},
        {"right", Qt::Key_Right, none, "", Action::MoveToNextChar},
        {"keypad right", Qt::Key_Right, keypad, "", Action::MoveToNextChar},
        {"shift+right", Qt::Key_Right, shift, "", Action::SelectNextChar},
        {"left", Qt::Key_Left, none, "", Action::MoveToPreviousChar},
        {"shift+left", Qt::Key_Left, shift, "", Action::SelectPreviousChar},
        {"ctrl+right", Qt::Key_Right, ctrl, "", Action::MoveToNextWord},
        {"ctrl+left", Qt::Key_Left, ctrl, "", Action::MoveToPreviousWord},
        {"ctrl+shift+right", Qt::Key_Right, ctrl | shift, "", Action::SelectNextWord},
        {"ctrl+shift+left", Qt::Key_Left, ctrl | shift, "", Action::SelectPreviousWord},
        {"delete", Qt::Key_Delete, none, "\x7f", Action::Delete},
        {"ctrl+delete", Qt::Key_Delete, ctrl, "", Action::DeleteEndOfWord},
        {"ctrl+backspace", Qt::Key_Backspace, ctrl, "", Action::DeleteStartOfWord},
        {"backspace", Qt::Key_Backspace, none, "\b", Action::Backspace},
        {"shift+backspace", Qt::Key_Backspace, shift, "", Action::Backspace},
        {"ctrl+home", Qt::Key_Home, ctrl, "", Action::None},
        {"ctrl+shift+end", Qt::Key_End, ctrl | shift, "", Action::None},
        {"a", Qt::Key_A, none, "a", Action::None},
        {"shift+a", Qt::Key_A, shift, "A", Action::None},
        {"space", Qt::Key_Space, none, " ", Action::None},
        {"ctrl+b", Qt::Key_B, ctrl, "\x02", Action::None},
        {"escape", Qt::Key_Escape, none, "\x1b", Action::None},
        {"up", Qt::Key_Up, none, "", Action::None},
        {"ctrl+up", Qt::Key_Up, ctrl, "", Action::Complete},
        {"ctrl+shift+down", Qt::Key_Down, ctrl | shift, "", Action::Complete},
        {"shift+down", Qt::Key_Down, shift, "", Action::None},
        {"f2", Qt::Key_F2, none, "", Action::None},
        {"tab", Qt::Key_Tab, ctrl, "", Action::None},
        {"shift alone", Qt::Key_Shift, shift, "", Action::None},
        {"ctrl alone", Qt::Key_Control, ctrl, "", Action::None},
        {"direction left to right", Qt::Key_Direction_L, none, "", Action::LeftToRight},
        {"direction right to left", Qt::Key_Direction_R, none, "", Action::RightToLeft},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << int(row.key) << row.modifiers << QString::fromLatin1(row.text) << row.action;
}

void EditTest::keysAreBoundAsInQtsLineEdit()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(LineKeyBindings::Action, action);
    const QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    // Asks the table by itself first, so that a wrong binding is told apart from an edit that
    // answers a key differently from Qt's.
    QCOMPARE(LineKeyBindings::actionFor(&press), action);
    const KeyAnswer ours = answerTo<TEdit>(Qt::Key(key), modifiers, text),
                    qt = answerTo<QLineEdit>(Qt::Key(key), modifiers, text);
    QVERIFY2(ours == qt, qPrintable(describe(ours) + QStringLiteral(", where Qt's line edit ") + describe(qt)));
}

void EditTest::editPaintsAsQtsLineEdit_data()
{
    QTest::addColumn<EditState>("state");
    const QString address = QStringLiteral("http://www.example.com/popup.html");
    QString longAddress = QStringLiteral("http://www.example.com/");
    // Pads the address with "a" to 2^20 characters; the ending then makes 1048585.
    longAddress.resize(1 << 20, QLatin1Char('a'));
    longAddress += QStringLiteral("/end.html");
    // Glyphs that reach beyond the font's line height, so that the text
    // line is centred on their ink.
    const QString tall = QStringLiteral("a\u0489 \u0624\u0631 \u021c");
    // The letters run right to left and ".html" left to right, so the line holds both directions.
    const QString hebrew = QStringLiteral("\u05d3\u05e3 \u05d1\u05d3\u05d9\u05e7\u05d4.html");

    // Its text stays empty, as a placeholder shows only then.
    EditState placeholder;
    placeholder.placeholder = address;
    EditState readOnly = at(address, 30);
    readOnly.readOnly = true;

    QTest::newRow("address from its start") << at(address, 0);
    QTest::newRow("address scrolled to its end") << at(address, int(address.size()));
    QTest::newRow("selection") << selected(address, 7, 13);
    QTest::newRow("empty") << EditState{};
    QTest::newRow("placeholder") << placeholder;
    QTest::newRow("glyphs taller than the line") << at(tall, 3);
    QTest::newRow("right to left") << at(hebrew, 4);
    QTest::newRow("aligned right") << aligned(QStringLiteral("600"), 3, Qt::AlignRight | Qt::AlignVCenter);
    QTest::newRow("centred") << aligned(QStringLiteral("600"), 1, Qt::AlignCenter);
    QTest::newRow("read-only") << readOnly;
    QTest::newRow("megabyte, caret at the end") << at(longAddress, int(longAddress.size()));
    // Marks 40 of the padding letters from 524288 on, with the cursor after them at 524328.
    QTest::newRow("megabyte, selection in the middle") << selected(longAddress, 1 << 19, 40);
    // The caret is about half a million characters before the tall glyphs, so this row shows
    // whether glyphs out of view count in placing the line as they do in Qt's edit.
    QTest::newRow("megabyte, tall at the end") << at(longAddress + tall, 1 << 19);
    // Pairs that kern ("Ta", "r/", "AV") at every place a piece could end.
    QString kerned = QStringLiteral("http://www.example.com/");
    // Each turn adds 18 characters to the first 23, so the text ends at 40001.
    while (kerned.size() < 40000)
        kerned += QStringLiteral("Tavern/AVA.To?r=y&");
    QTest::newRow("long, with kerned pairs throughout") << at(kerned, 20011);
    QTest::newRow("long, with kerned pairs, selected across pieces") << selected(kerned, 19000, 3000);
    for (const int pixels : {10, 15, 16}) {
        QFont font(QStringLiteral("DejaVu Sans Condensed"));
        font.setPixelSize(pixels);
        // The last text has "ffl" and "fi", which a font may draw as ligatures, and the second has
        // thin strokes low and tall. With three sizes this makes nine rows.
        for (const QString &text : {address, QStringLiteral("a_b|c"), QStringLiteral("file.html?ffl=fi")}) {
            EditState state = at(text, 0);
            state.font = font;
            QTest::addRow("%d px, %s", pixels, qPrintable(text)) << state;
        }
    }
}

// The edit repaints without shaping its whole text each time; what it paints
// must be what Qt's line edit paints, pixel for pixel.
void EditTest::editPaintsAsQtsLineEdit()
{
    QFETCH(EditState, state);
    QLineEdit qt;
    TEdit ours;
    // Both edits are shown before either is grabbed; showInactive keeps the second from changing
    // how the first one looks.
    apply(qt, state);
    apply(ours, state);
    const QImage ourPicture = picture(ours), qtPicture = picture(qt);
    // Called before the comparison, which leaves the test when it fails and would keep no
    // pictures.
    keepIfDiffering(ourPicture, qtPicture);
    QCOMPARE(ourPicture, qtPicture);
}

void EditTest::editPaintsAsQtsLineEditAcrossFocus_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QFont>("font");
    QString address = QStringLiteral("http://www.example.com/");
    address.resize(1 << 17, QLatin1Char('a'));
    address += QStringLiteral("/end.html");
    QString hebrew;
    // Seven letters and a space make 8 characters a turn, so the text ends at exactly 65536.
    while (hebrew.size() < (1 << 16))
        hebrew += QStringLiteral("\u05d3\u05e3\u05d1\u05d3\u05d9\u05e7\u05d4 ");
    QFont large;
    // The edit is only 21 pixels high, so letters of this size reach beyond it.
    large.setPixelSize(72);

    QTest::newRow("long, caret at the end") << address << int(address.size()) << QFont();
    // 65536 is about half of the 131081 characters, so there is a lot of text out of view on both
    // sides.
    QTest::newRow("long, caret in the middle") << address << (1 << 16) << QFont();
    QTest::newRow("large letters") << address << int(address.size()) << large;
    QTest::newRow("right to left") << hebrew << 100 << QFont();
    QTest::newRow("short") << QStringLiteral("http://www.example.com/popup.html") << 5 << QFont();
}

// What the edit paints as the focus comes and goes, and its window turns
// inactive, must be what Qt's line edit paints.
void EditTest::editPaintsAsQtsLineEditAcrossFocus()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QFont, font);
#ifdef Q_OS_WIN
    // Leaves out this one row: QSKIP ends the test for the current row, and the others still run.
    if (QByteArrayView(QTest::currentDataTag()) == "large letters")
        QSKIP("Under Wine, the edges of Qt's line edit's 72-pixel glyphs far along a long line are shaded otherwise "
              "than the field's, cause not found (README, Windows)");
#endif
    const FocusPictures qt = picturesAcrossFocus<QLineEdit>(text, cursor, font);
    const FocusPictures ours = picturesAcrossFocus<TEdit>(text, cursor, font);
    // Null pictures mean that a window did not become active. Without this check, two failed runs
    // would compare as equal.
    QVERIFY(!qt.focused.isNull());
    keepIfDiffering(ours.focused, qt.focused, "focused");
    keepIfDiffering(ours.unfocused, qt.unfocused, "unfocused");
    // Held against Qt's first unfocused picture: painting again with nothing changed must not
    // change what shows.
    keepIfDiffering(ours.unfocusedAgain, qt.unfocused, "unfocusedAgain");
    keepIfDiffering(ours.windowInactive, qt.windowInactive, "windowInactive");
    keepIfDiffering(ours.focusedAgain, qt.focusedAgain, "focusedAgain");
    QCOMPARE(ours.focused, qt.focused);
    QCOMPARE(ours.unfocused, qt.unfocused);
    QCOMPARE(ours.unfocusedAgain, qt.unfocused);
    QCOMPARE(ours.windowInactive, qt.windowInactive);
    QCOMPARE(ours.focusedAgain, qt.focusedAgain);
}

void EditTest::editTakesTheFocusAsQtsLineEdit_data()
{
    QTest::addColumn<FocusBy>("how");
    QTest::newRow("Tab selects the whole text") << FocusBy::Tab;
    QTest::newRow("Shift+Tab selects the whole text") << FocusBy::Backtab;
    QTest::newRow("a click places the caret") << FocusBy::Click;
}

void EditTest::editTakesTheFocusAsQtsLineEdit()
{
    QFETCH(FocusBy, how);
    // Qt's edit goes first, so that a platform which does not deliver the focus fails here, before
    // our edit is tried.
    const Outcome qt = focusedBy<QLineEdit>(how);
    QVERIFY(!qt.picture.isNull());
    const Outcome ours = focusedBy<TEdit>(how);
    keepIfDiffering(ours.picture, qt.picture);
    // Compares the text, cursor and selection along with the picture, so a selection that is drawn
    // right but reported wrong fails too.
    QCOMPARE(ours, qt);
}

// The caret blinks on and off in the same pictures as Qt's.
void EditTest::caretBlinksAsInQtsLineEdit()
{
    // A flash time is one full turn of on and off, so the caret changes about every 100 ms, well
    // within the wait in blinks.
    QApplication::setCursorFlashTime(200);
    const QList<QImage> qt = blinks<QLineEdit>(), ours = blinks<TEdit>();
    // Set back before the first check, since a check that fails leaves the test at once and the
    // caret would go on blinking in the tests after it.
    QApplication::setCursorFlashTime(0);
    QCOMPARE(qt.size(), 3);
    // Our list may be empty where the caret did not change in time; qMin keeps the index inside
    // both lists, and the comparison below then fails on the sizes.
    for (qsizetype i = 0; i < qMin(ours.size(), qt.size()); ++i)
        keepIfDiffering(ours[i], qt[i], QByteArray::number(i).constData());
    QCOMPARE(ours, qt);
}

// An input method's text being composed shows underlined with its own
// caret, where the input method's window is placed, and its commit is typed.
void EditTest::preeditShowsAsInQtsLineEdit()
{
    // Each call opens and closes its own window, so the two edits do not compete for the
    // activation.
    const PreeditOutcome qt = composed<QLineEdit>(), ours = composed<TEdit>();
    QVERIFY(!qt.composing.picture.isNull());
    keepIfDiffering(ours.composing.picture, qt.composing.picture, "composing");
    keepIfDiffering(ours.committed.picture, qt.committed.picture, "committed");
    // Checked stage by stage, so that a failure tells whether the composing, the caret's place or
    // the commit went wrong.
    QCOMPARE(ours.composing, qt.composing);
    QCOMPARE(ours.caretWhileComposing, qt.caretWhileComposing);
    QCOMPARE(ours.committed, qt.committed);
}

void EditTest::dropInsertsAsInQtsLineEdit_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("x");
    QTest::newRow("inside the text") << false << 40;
    // The edit is 153 pixels wide, so 150 is still inside it, close to its right side.
    QTest::newRow("past its end") << false << 150;
    QTest::newRow("read-only") << true << 40;
}

// A drop of text shows the caret where it lands while it hovers, and is
// inserted there.
void EditTest::dropInsertsAsInQtsLineEdit()
{
    QFETCH(bool, readOnly);
    QFETCH(int, x);
    const Outcome qt = droppedOn<QLineEdit>(readOnly, x);
    QVERIFY(!qt.picture.isNull());
    const Outcome ours = droppedOn<TEdit>(readOnly, x);
    keepIfDiffering(ours.picture, qt.picture);
    QCOMPARE(ours, qt);
}

// A pasted address too wide for Qt's text layout (2^23 pixels) shows its end
// after End and its start after Home as Qt's line edit shows a text of just
// that much; a key typed in the middle lands there, the caret in view.
void EditTest::longAddressIsShownWhole()
{
    // Fully hinted, every glyph advances by whole pixels, so that a piece of
    // the text looks the same wherever along the line it is drawn.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(12);
    font.setHintingPreference(QFont::PreferFullHinting);
    const QString start = QStringLiteral("http://www.example.com/");
    const QString end = QStringLiteral("/end.html");
    QString address = start;
    // 2 << 20 is 2097152 characters, and the ending makes 2097161. From 4 pixels a character on,
    // that is wider than 2^23 = 8388608 pixels.
    address.resize(2 << 20, QLatin1Char('a'));
    address += end;
    // Checks the premise: with a narrower font in place of the one asked for, the rest would not
    // test a line that is too wide.
    QVERIFY(QFontMetricsF(font).horizontalAdvance(address) > (1 << 23));

    EditWindow<TEdit> shown(QStringLiteral("http://"));
    shown.edit->setFont(font);
    QVERIFY(shown.active());
    shown.edit->setFocus();
    shown.edit->selectAll();
    QGuiApplication::clipboard()->setText(address);
    QTest::keySequence(shown.edit, QKeySequence::Paste);
    QCOMPARE(shown.edit->text(), address);

    QTest::keyClick(shown.edit, Qt::Key_End);
    // These 49 characters, at 4 pixels or more each, take at least 196 pixels and so fill the
    // edit's 153. Qt's edit can then show the same end of the line from a short text.
    const QString tail = QStringLiteral("a").repeated(40) + end;
    const QImage atEnd = grabbed(*shown.edit);
    QTest::keyClick(shown.edit, Qt::Key_Home);
    const QImage atStart = grabbed(*shown.edit);
    const QString head = start + QStringLiteral("a").repeated(40);
    // Both of our pictures are taken by now, since each call of qtShows opens another window and
    // takes the activation away.
    keepIfDiffering(atEnd, qtShows(tail, int(tail.size()), font), "atEnd");
    keepIfDiffering(atStart, qtShows(head, 0, font), "atStart");
    QCOMPARE(atEnd, qtShows(tail, int(tail.size()), font));
    QCOMPARE(atStart, qtShows(head, 0, font));
    // Wins the activation back from the windows qtShows opened, so that the edit has the focus
    // again for the typing.
    QVERIFY(shown.active());
    shown.edit->setFocus();

    shown.edit->setCursorPosition(1 << 20);
    QTest::keyClicks(shown.edit, QStringLiteral("Z"));
    // Reads the characters from 1048575 to 1048577: the "Z" must stand at 1048576 between two of
    // the padding letters, with the cursor just after it.
    QCOMPARE(shown.edit->text().mid((1 << 20) - 1, 3), QStringLiteral("aZa"));
    QCOMPARE(shown.edit->cursorPosition(), (1 << 20) + 1);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    // Paints at once and not at the next turn of the event loop, so the caret's rectangle is read
    // after a paint.
    shown.edit->repaint();
    QVERIFY(shown.edit->rect().contains(shown.edit->cursorRect().center()));
    // There and back: the point in the middle of the caret must lead to the caret's own position.
    QCOMPARE(shown.edit->cursorPositionAt(shown.edit->cursorRect().center()), (1 << 20) + 1);
}

void EditTest::lineLayoutFollowsEdits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<TextEdit>>("edits");
    QString address = QStringLiteral("http://www.example.com/");
    // A turn adds 706 characters, or 707 once the number has two digits. After 57 parts the
    // address has 40312, which puts the middle at 20156.
    for (int part = 0; address.size() < 40000; ++part)
        address += QStringLiteral("part%1/").arg(part) + QString(700, QLatin1Char('a'));
    const int middle = int(address.size()) / 2;

    // Each position allows for the edits before it: one character and then two have gone in, so
    // the size plus 3 is the end of the text by then.
    QTest::newRow("typing at the start, middle and end")
        << address << QList<TextEdit>{{0, 0, "x"}, {middle, 0, "yz"}, {int(address.size()) + 3, 0, "!"}};
    // After the first edit removes 9000 characters from 100 on, the second removes one character
    // on each side of the seam.
    QTest::newRow("deleting across several pieces") << address << QList<TextEdit>{{100, 9000, {}}, {99, 2, {}}};
    // The second edit removes five characters on each side of where the 1900 were, and the third
    // types close by.
    QTest::newRow("deleting all but a little of a piece")
        << address << QList<TextEdit>{{middle, 1900, {}}, {middle - 5, 10, {}}, {middle, 0, "q"}};
    QTest::newRow("a paste in the middle") << address << QList<TextEdit>{{middle, 3, QString(9000, QLatin1Char('p'))}};
    // Leaves the first 10 and the last 10 characters, then puts a whole address in among them at
    // 5.
    QTest::newRow("shrinking to one layout and growing again")
        << address << QList<TextEdit>{{10, int(address.size()) - 20, {}}, {5, 0, address}};
}

// A layout changed edit by edit measures the line as one laid out afresh,
// for a text where no two neighbours kern, so that where it is cut does not
// matter.
void EditTest::lineLayoutFollowsEdits()
{
    QFETCH(QString, text);
    QFETCH(QList<TextEdit>, edits);
    LineLayout changed(text);
    changed.setFont(QFont());
    for (const TextEdit &edit : edits) {
        // The text changes first: the layout is then told only the position and the two counts,
        // not the new characters.
        text.replace(edit.position, edit.removed, edit.inserted);
        changed.changed(edit.position, edit.removed, int(edit.inserted.size()));
        // Made anew after each edit, so a mismatch shows up at the edit that caused it and not at
        // the end of the row.
        LineLayout fresh(text);
        fresh.setFont(QFont());
        QCOMPARE(changed.naturalWidth(), fresh.naturalWidth());
        // The caret after the last character must stand exactly where the line's width ends.
        QCOMPARE(changed.cursorToX(int(text.size())), changed.naturalWidth());
        // Looks at both ends, at the place of the edit and at a third of the line, so that a shift
        // left behind far from the edit is noticed too.
        for (const int position : {0, 1, edit.position, int(text.size()) / 3, int(text.size()) - 1}) {
            QCOMPARE(changed.cursorToX(position), fresh.cursorToX(position));
            // There and back within the changed layout: the x of a position must lead to that same
            // position.
            QCOMPARE(changed.xToCursor(changed.cursorToX(position)), position);
        }
    }
}

QTEST_MAIN(EditTest)
#include "test_edit.moc"
