// The platform layer's own controls against the Qt widgets they stand in
// for, on Qt's offscreen platform.
#include "tedit.h"

#include <QLineEdit>
#include <QTest>

#include <limits>

namespace {

// Puts a QLineEdit and a TEdit into the same state and compares grabbed pictures of the two. An
// EditState holds the whole state as plain values; at, selected and aligned build the usual ones,
// and the data slot adds the rest by hand. The test passes one state through apply to both edits,
// and picture waits until each is on screen before it grabs it.
struct EditState {
    QString text;
    int cursor = 0;
    int selectionStart = -1, selectionLength = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool readOnly = false;
    QString placeholder;
    QFont font;
};

void apply(QLineEdit &edit, const EditState &state)
{
    edit.resize(153, 21);
    edit.setFont(state.font);
    // Comes before setText, since a QLineEdit's default limit of 32767 characters would cut the
    // megabyte texts.
    edit.setMaxLength(std::numeric_limits<int>::max());
    edit.setAlignment(state.alignment);
    edit.setReadOnly(state.readOnly);
    edit.setPlaceholderText(state.placeholder);
    edit.setText(state.text);
    // setText leaves the caret at the end, so the caret is placed after it. The selection comes
    // last, because moving the caret would clear it; a start of -1 means none.
    edit.setCursorPosition(state.cursor);
    if (state.selectionStart >= 0)
        edit.setSelection(state.selectionStart, state.selectionLength);
    edit.show();
}

EditState at(const QString &text, int cursor)
{
    EditState state;
    state.text = text;
    state.cursor = cursor;
    return state;
}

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

QImage picture(QLineEdit &edit)
{
    if (!QTest::qWaitForWindowExposed(&edit))
        return {};
    return edit.grab().toImage();
}

} // namespace

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void editPaintsAsQtsLineEdit_data();
    void editPaintsAsQtsLineEdit();
};

void ControlsTest::editPaintsAsQtsLineEdit_data()
{
    QTest::addColumn<EditState>("state");
    const QString address = QStringLiteral("http://www.example.com/popup.html");
    QString longAddress = QStringLiteral("http://www.example.com/");
    // Keeps the 23 characters already there and pads with the letter a to 1048576; the ending then
    // brings the text to 1048585.
    longAddress.resize(1 << 20, QLatin1Char('a'));
    longAddress += QStringLiteral("/end.html");
    // Glyphs that reach beyond the font's line height, so that the text
    // line is centred on their ink.
    const QString tall = QStringLiteral("a\u0489 \u0624\u0631 \u021c");
    const QString hebrew = QStringLiteral("\u05d3\u05e3 \u05d1\u05d3\u05d9\u05e7\u05d4.html");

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
    QTest::newRow("megabyte, selection in the middle") << selected(longAddress, 1 << 19, 40);
    // The caret at 524288 keeps the tall glyphs, half a megabyte further on, out of view, yet the
    // picture must still match Qt's.
    QTest::newRow("megabyte, tall at the end") << at(longAddress + tall, 1 << 19);
    // Three sizes by three texts give nine rows, each with the caret at the start.
    for (const int pixels : {10, 15, 16}) {
        QFont font(QStringLiteral("DejaVu Sans Condensed"));
        font.setPixelSize(pixels);
        for (const QString &text : {address, QStringLiteral("a_b|c"), QStringLiteral("file.html?ffl=fi")}) {
            EditState state = at(text, 0);
            state.font = font;
            QTest::addRow("%d px, %s", pixels, qPrintable(text)) << state;
        }
    }
}

// The edit repaints without shaping its whole text each time; what it paints
// must be what Qt's line edit paints, pixel for pixel.
void ControlsTest::editPaintsAsQtsLineEdit()
{
    QFETCH(EditState, state);
    QLineEdit qt;
    TEdit ours;
    apply(qt, state);
    apply(ours, state);
    QCOMPARE(picture(ours), picture(qt));
}

QTEST_MAIN(ControlsTest)
#include "test_controls.moc"
