/*
 * Fills two data tables with runs of steps, each a raw string in the fuzzer's notation. The first
 * table streams the steps alone and the second streams an identifier after them, so the test must
 * have declared its columns in that order before it calls in. Offsets and lengths in the steps
 * count UTF-16 units, so an emoji outside the basic plane takes two, while the numbers after mouse
 * and drop steps are pixels. Many long texts put a particular character at or across offset 4096,
 * so making one a single unit longer or shorter changes what its row meets.
 */
#include "field_diff_rows.h"

#include <QTest>

// Runs found and shortened, as the fuzzer prints them (the issue's rows
// written the same way): each must end as in Qt's line edit, or, until its
// mend is merged, at its entry awaiting the mend.
void addFoundRows()
{
    // The rows of issue 30.
    QTest::newRow("a flag at a cut, Delete")
        << QStringLiteral(R"step(setText "a"*4094 "\U0001f1eb\U0001f1f7bb"; caret 4094; key Delete)step");
    // The two blanks take offsets 4095 and 4096, so the gap between the words lies on both sides
    // of 4096.
    QTest::newRow("Ctrl+Right over blanks at a cut")
        << QStringLiteral(R"step(setText "a"*4095 "  bbbb cc"; caret 0; key Ctrl+Right)step");
    // The dots fill 4095 to 4097 and the caret already stands before the first, so the move starts
    // one unit short of 4096.
    QTest::newRow("Ctrl+Right over dots at a cut")
        << QStringLiteral(R"step(setText "a"*4095 "...bbbb"; caret 4095; key Ctrl+Right)step");
    // Each emoji is a surrogate pair: they take 4094-4095, 4096-4097 and 4098-4099, so 4096 falls
    // between two emoji and not inside one.
    QTest::newRow("Ctrl+Right over emoji at a cut")
        << QStringLiteral(R"step(setText "a"*4094 "\U0001f600\U0001f600\U0001f600 x"; caret 0; key Ctrl+Right)step");
    // The blanks fill 4094 to 4097 and "bbbb" starts at 4098, so a move back from the word to the
    // start has to cross 4096 within the blanks.
    QTest::newRow("Ctrl+Left twice over blanks at a cut")
        << QStringLiteral(R"step(setText "a"*4094 "    bbbb"; key End; key Ctrl+Left; key Ctrl+Left)step");
    // Ctrl+A and Right change no text, yet they stand between two edits: the row tells whether the
    // undo takes back "#" alone or the dot with it.
    QTest::newRow("Select All ends the undo step")
        << QStringLiteral(R"step(type "."; key Ctrl+A; key Right; insert "#"; key Ctrl+Z)step");
    QTest::newRow("an empty input method event keeps the selection")
        << QStringLiteral(R"step(commit "/" 0 0; key Ctrl+Shift+Left; commit "" 0 0)step");
    // Shift+Left selects "b", Delete removes it and Backspace then removes "a", so the undo
    // follows two removals of different kinds.
    QTest::newRow("undo after deleting a selection")
        << QStringLiteral(R"step(type "a"; type "b"; key Shift+Left; key Delete; key Backspace; key Ctrl+Z)step");
    QTest::newRow("undo after an undo") << QStringLiteral(
        R"step(type "a"; key Backspace; key Ctrl+Z; type "/"; key Ctrl+Z)step");
    // The second commit is empty but replaces one unit starting one before the caret (-1 1), so it
    // deletes the letter the first commit put in.
    QTest::newRow("undo of an input method's replacement")
        << QStringLiteral(R"step(commit "\u00e9" 0 0; commit "" -1 1; key Ctrl+Z)step");
    QTest::newRow("U+FFFC, Ctrl+Backspace") << QStringLiteral(R"step(setText "\ufffcd"; key Ctrl+Backspace)step");

    // Found by the fuzzer, of the issue's rows.
    QTest::newRow("a skin-tone modifier at the end of a long text, Ctrl+Right") << QStringLiteral(
        R"step(setText "\u05d3"*4093 "\u0645\u0631 ab" "\u05d3"*4091 "\U0001f44d\U0001f3fd"; key Ctrl+Right)step");
    // The parts add up to 2 + 7 + 4082 + 1 = 4092 units, so the flag takes 4092 to 4095 and the
    // last "b" stands at 4096. setText leaves the caret at the end, where the move starts.
    QTest::newRow("Ctrl+Shift+Left back over marks to a cut") << QStringLiteral(
        R"step(setText "a\u0301" "...bbbb" "a\u0301"*2041 "a" "\U0001f1eb\U0001f1f7b"; key Ctrl+Shift+Left)step");
    QTest::newRow("U+FFFC, the caret's rectangle") << QStringLiteral(R"step(insert "\ufffc")step");
    QTest::newRow("U+FFFC, hit-tests") << QStringLiteral(R"step(setText "a" "\ufffcd")step");
    // The override stands at 4092 and "c" at 4095, so the text is exactly 4096 units long and the
    // typed key adds the first unit beyond.
    QTest::newRow("a right-to-left override at a cut, hit-tests")
        << QStringLiteral(R"step(setText "a"*4092 "\u202e\u05d0bc"; key X)step");
    QTest::newRow("a double click at a cut in a long CJK text") << QStringLiteral(
        R"step(setText "\u4e2d"*4096 "\U0001f1eb\U0001f1f7bb"; drop "\U0001f600" 103; doubleClick 68)step");
    // The primary step only changes what the primary selection holds; the key after it acts on the
    // field. The 3 units set and the 4094 of the primary selection make 4097 together.
    QTest::newRow("a selection in a long text with a right-to-left start") << QStringLiteral(
        R"step(setText "\U0001d400" "\u05d2"; primary "a\u0301"*2041 "  bbbb cc" "x y"; key Ctrl+Shift+Insert; select 22 1)step");

    // Found by the fuzzer, not in the issue.
    QTest::newRow("undo back to the text as set") << QStringLiteral(R"step(type "c"; key Ctrl+Z)step");
    QTest::newRow("hit-tests after an empty preedit")
        << QStringLiteral(R"step(setText "\u202e" "a"; preedit "" 0 0 0; type "x")step");
    QTest::newRow("hit-tests while composing") << QStringLiteral(R"step(preedit "a" 1 0 0)step");
    QTest::newRow("Ctrl+Shift+Down") << QStringLiteral(R"step(key Ctrl+Shift+Down)step");
    // The text is 2 + 6 + 6 = 14 units long, so a selection of 3 from 12 asks for one unit more
    // than there is.
    QTest::newRow("Ctrl+Down offers the selection")
        << QStringLiteral(R"step(setText "\U0001f467" "e\u0301"*3 "..."*2; select 12 3; key Ctrl+Down)step");
    // The third number of a drag is how far below the middle line it ends: 14 below the middle of
    // a field 24 high is y 26, under its lower edge.
    QTest::newRow("a drag below the line in a right-to-left text")
        << QStringLiteral(R"step(setText "\u05d4"; key Ctrl+V; drag 24 34 14)step");
    QTest::newRow("Key_Direction_R") << QStringLiteral(R"step(setText "ab"; key Direction_R)step");
    QTest::newRow("the caret after an undo brings a selection back")
        << QStringLiteral(R"step(insert "abcd"; select 1 2; key A; key Ctrl+Z)step");
    // The text is the one letter "b", so the input method asks for a caret at 4, beyond the end,
    // while that letter is selected.
    QTest::newRow("the caret after an input method's selection")
        << QStringLiteral(R"step(type "b"; key Ctrl+Shift+Left; imSelect 4 0)step");
    // The first parts take 3 + 2 + 2 = 7 units and the repeated part 4089, so 4096 falls just
    // before the last two letters, far from the tabs.
    QTest::newRow("a long text with tabs") << QStringLiteral(R"step(setText "%2F" "a"*2 "\t\t" "%2F"*1363 "a"*2)step");
    // The flag starts at 4097, after 4095 + 2 units, and the last two letters start at 8192, so
    // the text passes two multiples of 4096 before the dot is typed at 8194.
    QTest::newRow("a long text with a flag, typing at its end")
        << QStringLiteral(R"step(setText "%2F"*1365 "a"*2 "\U0001f1eb\U0001f1f7bb" "%2F"*1363 "a"*2; type ".")step");
    QTest::newRow("emoji joined at the end of an overridden run, in view")
        << QStringLiteral(R"step(setText "%2F"*29 "\u202e\u05d0bc" "\U0001f469\U0001f469\u200d\U0001f467")step");
    // The text is 3894 + 2 = 3896 units long. A negative length selects backwards, so the anchor
    // is at the end and the caret at 3.
    QTest::newRow("a selecting move at the end tells of the selection, and the caret shows") << QStringLiteral(
        R"step(setText "ab "*1298 "\u0301\u0301"; select 3896 -3893; key Ctrl+K; key Ctrl+Z; key Ctrl+Shift+Right)step");
    // The Arabic letters take 4093 and 4094, the blank 4095 and "b" 4096, so the change of
    // direction comes just before 4096.
    QTest::newRow("a word selected in a long text ending in Arabic")
        << QStringLiteral(R"step(setText "d" "   bbbb" "%2F"*1361 "a"*2 "\u0645\u0631 b"; doubleClick 122)step");
    // Qt 6.9 and later lay out an emoji sequence as a run of its own.
    QTest::newRow("emoji joined into one character where the view meets it twice") << QStringLiteral(
        R"step(setText "a"*126 "\U0001f44d\U0001f3fd"; type "\u200d\U0001f469\u200d"; commit "\u2764" 0 0)step");
    QTest::newRow("a selection that ends where an emoji sequence starts") << QStringLiteral(
        R"step(setText "a"*126 "\U0001f44d\U0001f3fd"; type "\U0001f469\U0001f469\U0001f467"; commit "\u2764" 0 0; drag 39 148 0)step");
    // The preedit text is empty, but its replacement start of 2 is not zero, so the event still
    // carries an empty commit, placed 2 units after the caret.
    QTest::newRow("Qt's hit-test inside a surrogate pair")
        << QStringLiteral(R"step(setText "\U0001f469\u200d\U0001f467"; preedit "" 0 2 0; type ".")step");
    QTest::newRow("Hebrew and Arabic inserted after an address") << QStringLiteral(
        R"step(setText "//example.com/"; insert "http://example.com/"*3 "%2F"*2 "\ufffd" "b"; insert "\u05d3\u05e3 \u05d1\u05d3\u05d9\u05e7\u05d4"*3 "\u05d3\u05e3 \u05d1\u05d3\u05e7\u05d4" "\u0645\u0631\u062d\u0628"*2 "a")step");
    QTest::newRow("a commit over a selection, textChanged")
        << QStringLiteral(R"step(setText "ab"; select 0 1; commit "x" 0 0)step");
    // Letters stand at even offsets and their marks at odd ones, so the selection from 180 to 3121
    // ends between a letter and its mark. The last step touches neither field: its snapshot shows
    // how they paint once the paste is over.
    QTest::newRow("the next paint after a paste shortened the text")
        << QStringLiteral(R"step(setText "a\u0301"*1850; select 180 2941; key Shift+Insert; primary "x")step");
    // The text is 12287 units long, so the one unit dropped brings it to 12288, three times 4096.
    QTest::newRow("a long text of one script ending in a flag and an isolate, a drop") << QStringLiteral(
        R"step(setText "%2F"*1364 "a"*2 "\U0001f600\U0001f600\U0001f600 x" "%2F"*1362 "a" "\U0001f1f7bb" "%2F"*1363 "\U0001f1eb\U0001f1f7" "\u2067"; drop "\u200f" 10)step");
    QTest::newRow("a word selected before a right-to-left run ending in it")
        << QStringLiteral(R"step(setText "a"*104 "a" "\u05d3\u05e3 \u05d1"; doubleClick 11)step");
    QTest::newRow("a long text of wide characters and tabs selected whole")
        << QStringLiteral(R"step(setText "\u4e2d" "\u4e2d"*88 "\t\t"; doubleClick 186)step");
    QTest::newRow("emoji inserted into a long text with a tab and a Hebrew letter") << QStringLiteral(
        R"step(setText "%2F"*1365 "a"*2 "\u05d1" "\t"; drop "-" 6; insert "\U0001f44d\U0001f3fd" "\U0001f3fd" "..."*3)step");
    QTest::newRow("a drop into a long text after an override and Hebrew") << QStringLiteral(
        R"step(setText "a\u0301"*2033 "\U0001f600\U0001f600\U0001f600 x" "1"; click 86 Shift; insert "\u202d" "http://example.com/" "abc \u05d0\u05d1\u05d2 123"*2; insert "-"*3; drop "/" 145)step");
    QTest::newRow("a middle click into a long text with an override and an embedding") << QStringLiteral(
        R"step(setText "a" "\t\t" "ab "*1363 "a" "\u202e\u05d0bc" "\u202b"; key Ctrl+Shift+Z; doubleClick 88; type "\u0301"; middleClick 180)step");
    // Both ends, 133 and 131, are odd offsets, and each lies between an "a" and its mark.
    QTest::newRow("a selection ending between a letter and its mark")
        << QStringLiteral(R"step(setText "a\u0301"*105 "_b1"; select 133 -2)step");
    // The heart is at 4094, its variation selector at 4095 and the direction control alone at
    // 4096.
    QTest::newRow("a drag after an undo in a long text with a direction control")
        << QStringLiteral(R"step(setText "ab "*1364 "a"*2 "\u2764\ufe0f" "\u2069"; key Ctrl+Z; drag 163 61 0)step");
    // The second text has 1 + 2 + 4092 = 4095 units before the heart, so 4096 falls between the
    // heart and its variation selector until "b" is inserted.
    QTest::newRow("a long text of one direction set after one of the other, an edit and its caret") << QStringLiteral(
        R"step(setText "\u0627"; setText " " "\t\t" "ab "*1364 "\u2764\ufe0f"; insert "b"; key Ctrl+A)step");
    // The selection asks for offsets 2 to 4105 in a text of 4097 units, so its end lies 8 units
    // past the text's end.
    QTest::newRow("a long text ending in a closing direction control, most of it selected")
        << QStringLiteral(R"step(setText "\u4e2d"*4096 "\u2069"; select 2 4103)step");
    QTest::newRow("a drag after a drop") << QStringLiteral(
        R"step(setText "\u4e2d"*646 "e"; drop "d" 150; drag 123 149 0)step");
    QTest::newRow("a drag after a drop of no text and a key")
        << QStringLiteral(R"step(setText "\u4e2d"*646 "e"; drop "" 150; key Y; drag 123 149 0)step");
    // The text is 6823 units long and the selection runs back from 6697 to 3. Typing over it
    // leaves 6823 - 6694 + 1 = 130 units with the typed character at 3, which Shift+Left then
    // selects.
    QTest::newRow("an object replacement character selected after a long text shrank") << QStringLiteral(
        R"step(setText "ab "*909 "b1" "ab "*1363 "a" "\U0001f44d\U0001f3fd"; select 6697 -6694; type "\ufffc"; key Shift+Left)step");
    QTest::newRow("a long line of one direction after Direction_R, drawn at its end")
        << QStringLiteral(R"step(key Direction_R; setText "ab "*41 "a" "_b1")step");
    QTest::newRow("tabs before a run of the other direction after Direction_R, drawn where they show")
        << QStringLiteral(R"step(setText "%2F"*25 "\t\t"; key Direction_R)step");
    // The preedit replaces the two units before the caret (-2 2) and puts its own cursor at 2, one
    // past its single letter.
    QTest::newRow("a drop while an input method composes") << QStringLiteral(
        R"step(setText "\u200f" "htp://example.com/"*2 "\ufffc"; preedit "e" 2 -2 2; drop "\u05d4" 35)step");
    QTest::newRow("a word selected up to a cut, the next piece's ink kept off the selection")
        << QStringLiteral(R"step(setText "a"*4095 "\ufffcd"; doubleClick 116)step");
    // The selection covers the heart at 4093 and its selector at 4094; the two ideographs after it
    // stand on either side of 4096.
    QTest::newRow("an input method's selection up to a cut, the next piece's ink kept off it")
        << QStringLiteral(R"step(setText "ab "*1364 "a" "\u2764\ufe0f" "\u4e2d\u6587"; imSelect 4093 2)step");
    // The tabs take 4094 and 4095, which leaves the mark alone at 4096 with no letter before it in
    // its piece.
    QTest::newRow("a hit-test where a long text ends in a lone mark after tabs")
        << QStringLiteral(R"step(setText "a"*4094 "\t\t\u0301")step");
    QTest::newRow("a click at the start of a line of no width") << QStringLiteral(R"step(type "\u202d"; click 3)step");
    QTest::newRow("a double click after Ctrl+Delete took a selection, the caret's blink")
        << QStringLiteral(R"step(setText "a" "c" "_"; click 14 Shift; key Ctrl+Delete; doubleClick 122)step");
}

// Runs that meet a difference the field keeps, and the identifier of the
// difference they meet (none where Qt's line edit is made to do as the field
// does).
void addIntendedRows()
{
    // The selection covers "b c". If only that goes, "ad" is left, and the typed "x" shows where
    // the caret stands.
    QTest::newRow("Ctrl+Backspace over a selection")
        << QStringLiteral(R"step(setText "ab cd"; select 1 3; key Ctrl+Backspace; type "x")step") << QString();
    QTest::newRow("redo after typing")
        << QStringLiteral(
               R"step(type "a"; type "b"; clip "xyz"; key Ctrl+V; type "c"; key Ctrl+Z; key Ctrl+Z; key Ctrl+Shift+Z)step")
        << QStringLiteral("caret-after-redo");
    QTest::newRow("redo of typing over a selection, a paste after it")
        << QStringLiteral(
               R"step(setText "b1" "\ufffd"; click 23 Shift; type "y"; middleClick 11; key Ctrl+Z; key Ctrl+Z; key Ctrl+Shift+Z)step")
        << QStringLiteral("caret-after-redo");
    // With "ab" removed the caret is at 0 in "cdef", and a replacement of 2 units starting 2 after
    // it covers "ef", so one commit removes two separate ranges.
    QTest::newRow("redo of an input method's removal of a selection and a range after it")
        << QStringLiteral(
               R"step(setText "abcdef"; select 0 2; commit "" 2 2; key Ctrl+Z; key Ctrl+Z; key Ctrl+Shift+Z)step")
        << QStringLiteral("redo-at-replacements-range");
    QTest::newRow("redo of typing over a selected direction control")
        << QStringLiteral(R"step(insert "\u202d"; key Ctrl+Shift+Left; key Z; key Ctrl+Z; key Ctrl+Shift+Z)step")
        << QStringLiteral("selection-before-text");
    // The modifier's surrogate pair takes 4095 and 4096, so offset 4096 lies inside a single code
    // point.
    QTest::newRow("a skin-tone modifier across Qt's shaping cut")
        << QStringLiteral(R"step(setText "ab "*1364 "a" "\U0001f44d\U0001f3fd")step")
        << QStringLiteral("character-at-shaping-cut");
    QTest::newRow("a drop on the second letter of a flag")
        << QStringLiteral(R"step(setText "\U0001f1eb\U0001f1f7"*2; type "0"; drop "\u200f" 29)step")
        << QStringLiteral("hit-in-character");
    QTest::newRow("a double click on the second letter of a flag")
        << QStringLiteral(R"step(setText "\U0001f1eb\U0001f1f7"*2 "%" "\ufffd"; doubleClick 29)step")
        << QStringLiteral("hit-in-character");
    // The text after the Arabic letter starts at offset 2; 4096 units on from there is 4098,
    // between the two halves of the last emoji, at 4097 and 4098.
    QTest::newRow("an emoji across Qt's shaping cut in a text of both directions")
        << QStringLiteral(R"step(setText "b" "\u0631ab" "ab "*1363 "a" "\U0001f3fd" "a" "\U0001f600"; click 61)step")
        << QStringLiteral("character-at-shaping-cut");
    // A unit dropped in front moves everything after it by one: 4096 fell between the two "a"s
    // before, and falls just ahead of them afterwards.
    QTest::newRow("a drop before Qt's cut in a long text")
        << QStringLiteral(R"step(setText "%2F"*1365 "a"*2 "b"; drop "-" 6)step")
        << QStringLiteral("cuts-moved-by-edit");
    // Shared by the rows below whose replacement reaches outside the text, so that their
    // identifier changes in one place.
    const QString keptToTheText = QStringLiteral("replacement-outside-text");
    QTest::newRow("a commit replacing past the end")
        << QStringLiteral(R"step(commit "\u0627" 0 1)step") << keptToTheText;
    QTest::newRow("a commit starting past the end")
        << QStringLiteral(R"step(commit "\U0001d400" 3 0)step") << keptToTheText;
    QTest::newRow("a commit replacing past the end of what a selection leaves")
        << QStringLiteral(R"step(setText ".." "  "; click 1 Shift; commit "_" 1 3)step") << keptToTheText;
    // The text is empty, so a replacement starting 3 before the caret begins ahead of the text's
    // start.
    QTest::newRow("a selection kept from a replacement past the end, met by typing")
        << QStringLiteral(R"step(commit "" -3 1; type "d")step") << keptToTheText;
    QTest::newRow("a selection kept from a preedit's replacement, met by a commit")
        << QStringLiteral(R"step(preedit "" 0 2 1; commit "\u062d\u0628\u0627" 0 0)step") << keptToTheText;
    // The text is one unit long with the caret at 1, so a replacement from 2 after it covers 3 to
    // 5, all past the end.
    QTest::newRow("a selection kept from a replacement past the end, met by redo")
        << QStringLiteral(R"step(setText "\u2069"; commit "" 2 2; commit "." 0 1; key Ctrl+Z; key Ctrl+Shift+Z)step")
        << keptToTheText;
    // The first commit leaves 9 units and the caret at 9; the second then asks for 12 to 15.
    QTest::newRow("the caret redo brings back with a selection kept from a replacement past the end")
        << QStringLiteral(R"step(commit "%E2%82%AC" -3 3; commit "" 3 3; key Ctrl+Z; key Ctrl+Z; key Ctrl+Shift+Z)step")
        << keptToTheText;
    // The steps are those of the found row of the same name; here they come with the identifier of
    // the difference they meet.
    QTest::newRow("hit-tests while composing")
        << QStringLiteral(R"step(preedit "a" 1 0 0)step") << QStringLiteral("hits-count-preedit");
    QTest::newRow("hit-tests after an empty preedit")
        << QStringLiteral(R"step(setText "\u202e" "a"; preedit "" 0 0 0; type "x")step")
        << QStringLiteral("empty-preedit-formats");
    QTest::newRow("hit-tests over a flag Qt's grapheme finder splits")
        << QStringLiteral(R"step(insert "\U0001f600"*3 "\U0001f1eb\U0001f1f7" "b")step")
        << QStringLiteral("hit-in-character");
    QTest::newRow("hit-tests after a joiner of no width")
        << QStringLiteral(R"step(setText "\U0001f600"*3; drop "%2F" 13; commit "\u200d" 0 0)step")
        << QStringLiteral("hit-in-character");
    // The Hebrew letters start at 3, after one unit and a surrogate pair, and 4096 units on is
    // 4099, the variation selector right after its heart at 4098.
    QTest::newRow("a hit-test between a heart and its variation selector in a long right-to-left text")
        << QStringLiteral(R"step(setText "\u05d3" "\U0001d401" "\u05d3"*4095 "\u2764\ufe0f" "\u2764")step")
        << QStringLiteral("hit-between-code-points");
    QTest::newRow("a click on the last of emoji joined in a long text")
        << QStringLiteral(
               R"step(setText "a" "...bbbb" "%2F"*1363; doubleClick 17; type "c"; type "\U0001f469\U0001f469\u200d\U0001f467"; click 44)step")
        << QStringLiteral("hit-in-character");
}
