#include "field_diff_rows.h"

#include <QTest>

// Runs the fuzzer found and shortened, as it printed them: each must end as
// in Qt's line edit (or, until its mend is merged, at its entry awaiting
// the mend).
void addFoundRows()
{
    QTest::newRow("undo back to the text as set") << QStringLiteral(R"step(type "c"; key Ctrl+Z)step");
}

// Runs that meet a difference the field keeps, and the difference they meet
// (none where Qt's line edit is made to do as the field does).
void addIntendedRows()
{
    QTest::newRow("Ctrl+Backspace over a selection")
        << QStringLiteral(R"step(setText "ab cd"; select 1 3; key Ctrl+Backspace; type "x")step") << QString();
    QTest::newRow("redo after typing")
        << QStringLiteral(
               R"step(type "a"; type "b"; clip "xyz"; key Ctrl+V; type "c"; key Ctrl+Z; key Ctrl+Z; key Ctrl+Shift+Z)step")
        << QStringLiteral("redo leaves the caret after the redone edit");
}
