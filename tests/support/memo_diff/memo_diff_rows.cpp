#include "memo_diff_rows.h"

#include <QLibraryInfo>
#include <QTest>
#include <QVersionNumber>

namespace {

// Qt 6.4 marks a selection's end inside a wrapped line a pixel short of
// where Qt 6.8 and the text area mark it.
bool marksSelectionEndsShort() { return QLibraryInfo::version() < QVersionNumber(6, 8); }

const QString selectionEndBeforeWrappingBlank = QStringLiteral(
    R"step(generate "aB0+"*21 " y " "aB0+"*96 "htm"; click 149 9 Shift; key Shift+End; key Left; click 233 61 Shift; key A; click 105 134 Shift)step");

} // namespace

// Runs found and shortened, as the fuzzer prints them, and runs written by
// hand of each kind of step: each must end as in Qt's text area.
void addFoundMemoRows()
{
    QTest::newRow("a snippet, Select All, Copy")
        << QStringLiteral(R"step(generate "http://www.example.com/page.html"; selectAll; copy)step");
    QTest::newRow("a long address, End, Ctrl+End")
        << QStringLiteral(R"step(generate "http://www.example.com/" "a"*20000 ".html"; key End; key Ctrl+End)step");
    QTest::newRow("base64 that wraps, Ctrl+Home, wheel") << QStringLiteral(
        R"step(generate "data:image/png;base64," "QUJDRA+/eHl6"*2000; key Ctrl+Home; wheel 0 -240; click 100 50 Shift)step");

    // Found by the fuzzer.
    QTest::newRow("a break typed with Shift+Return is a line break") << QStringLiteral(R"step(key Shift+Return)step");
    QTest::newRow("a break typed with Shift+Return is copied as a line break")
        << QStringLiteral(R"step(type "a"; key Shift+Return; type "b"; selectAll; copy)step");
    QTest::newRow("Select All of no text leaves the primary selection")
        << QStringLiteral(R"step(generate ""; click 175 144 Shift; key Ctrl+Z; selectAll)step");
    QTest::newRow("a long line after an emoji sequence at a line's end")
        << QStringLiteral(R"step(generate "\U0001f469\u200d\U0001f467" "a"*435 "htm")step");
    if (!marksSelectionEndsShort())
        QTest::newRow("a selection's end before a wrapping blank, in a paragraph with a long line")
            << selectionEndBeforeWrappingBlank;
    QTest::newRow("a long line with a right-to-left letter, selected")
        << QStringLiteral(R"step(generate " \u05d4" "%2F"*123 "tml"; selectAll)step");
    QTest::newRow("a long line in a paragraph read right to left")
        << QStringLiteral(R"step(lines "\u05d3\u05d3 " "a"*3000)step");
}

// Runs that end at a known difference, each with the difference's id.
void addKnownMemoRows()
{
    QTest::newRow("a no-break space, Select All")
        << QStringLiteral(R"step(lines "a\u00a0b"; selectAll)step") << QStringLiteral("no-break-spaces-copied");
    QTest::newRow("a no-break space, Copy") << QStringLiteral(R"step(generate "a\u00a0b"; selectAll; copy)step")
                                            << QStringLiteral("no-break-spaces-copied");
    if (marksSelectionEndsShort())
        QTest::newRow("a selection's end before a wrapping blank, in a paragraph with a long line")
            << selectionEndBeforeWrappingBlank << QStringLiteral("selection-edge-a-pixel-on");
}
