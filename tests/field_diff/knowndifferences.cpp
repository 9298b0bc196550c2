#include "knowndifferences.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace {

using Kind = FieldStep::Kind;

// Where the field's layout cuts a long text.
constexpr int cut = 4096;

bool isKey(const FieldStep &step, QKeySequence::StandardKey key)
{
    if (step.kind != Kind::Key)
        return false;
    QKeyEvent event(QEvent::KeyPress, step.key, step.modifiers);
    return event.matches(key);
}

bool isAnyKey(const FieldStep &step, std::initializer_list<QKeySequence::StandardKey> keys)
{
    return std::any_of(keys.begin(), keys.end(), [&](QKeySequence::StandardKey key) { return isKey(step, key); });
}

bool isUndoOrRedo(const FieldStep &step) { return isAnyKey(step, {QKeySequence::Undo, QKeySequence::Redo}); }

bool isWordKey(const FieldStep &step)
{
    return isAnyKey(step,
               {QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord, QKeySequence::SelectNextWord,
                   QKeySequence::SelectPreviousWord, QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord}) ||
        (step.kind == Kind::Key && step.key == Qt::Key_Backspace && (step.modifiers & Qt::ControlModifier));
}

bool isMouse(const FieldStep &step)
{
    return step.kind == Kind::Click || step.kind == Kind::DoubleClick || step.kind == Kind::Drag ||
        step.kind == Kind::Drop || step.kind == Kind::MiddleClick;
}

bool differsIn(const StepContext &context, std::initializer_list<const char *> whats)
{
    return std::any_of(
        whats.begin(), whats.end(), [&](const char *what) { return context.difference.what == QLatin1String(what); });
}

bool anyEarlier(const StepContext &context, bool (*test)(const FieldStep &))
{
    return std::any_of(context.earlier.begin(), context.earlier.end(), test);
}

bool isLong(const StepContext &context)
{
    return std::max({context.qtBefore.text.size(), context.qt.text.size(), context.ours.text.size()}) > cut;
}

bool holdsAny(const QString &text, std::initializer_list<char16_t> characters)
{
    return std::any_of(characters.begin(), characters.end(), [&](char16_t c) { return text.contains(QChar(c)); });
}

// Whether a character (a grapheme) of the text stands across one of the cuts.
bool cutsACharacter(const QString &text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = cut; at < text.size(); at += cut) {
        graphemes.setPosition(at);
        if (!graphemes.isAtBoundary())
            return true;
    }
    return false;
}

bool mixesDirections(const QString &text)
{
    for (const QChar c : text)
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirLRI:
        case QChar::DirFSI:
            return true;
        default:
            break;
        }
    return false;
}

// ---- intended

// Qt 6.4 moves a word from the caret and deletes what it then selects, which
// is often nothing; later Qt deletes the selection, as the field does.
bool deleteSelectionByWord(const FieldStep &step, QLineEdit &qt)
{
    if (!qt.hasSelectedText() || qt.isReadOnly() ||
        !isAnyKey(step, {QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord}))
        return false;
    qt.del();
    return true;
}

// Where more edits followed the redone one, Qt's line edit leaves its caret
// a character further (past the end of the text when the edit ended it), so
// that the next key typed puts a gap before itself.
bool redoCaretAfterTheEdit(const StepContext &context)
{
    return isKey(context.step, QKeySequence::Redo) && differsIn(context, {"cursor"}) &&
        context.qt.text == context.ours.text && context.qt.cursor == context.ours.cursor + 1;
}

// ---- awaiting a mend

// Row 1: a character cut in two at a cut.
bool characterCutInTwo(const StepContext &context)
{
    return isLong(context) && (cutsACharacter(context.qtBefore.text) || cutsACharacter(context.qt.text)) &&
        !isUndoOrRedo(context.step) &&
        differsIn(context, {"text", "cursor", "selection start", "selection length", "selected text"});
}

// Row 2: word moves and deletes stop at a cut, and so does the word a
// double click selects.
bool wordMoveStopsAtACut(const StepContext &context)
{
    // An edited text is cut elsewhere than at multiples of the cut's length.
    return (isWordKey(context.step) || context.step.kind == Kind::DoubleClick) && isLong(context) &&
        differsIn(context, {"text", "cursor", "selection start", "selection length", "selected text"});
}

// Row 7: U+FFFC and a lone variation selector have no width and are words of
// their own.
bool objectReplacementHasNoWidth(const StepContext &context)
{
    return holdsAny(context.qtBefore.text, {0xfffc, 0xfe0f}) || holdsAny(context.qt.text, {0xfffc, 0xfe0f});
}

// Row 8: clicks in long texts land 1-3 characters off.
bool clickInALongTextOff(const StepContext &context)
{
    if (!isLong(context))
        return false;
    if (differsIn(context, {"hit-tests"}))
        return true;
    // A drop or a middle click then puts its text elsewhere.
    if (isMouse(context.step) && differsIn(context, {"text"}))
        return context.qt.text.size() == context.ours.text.size();
    // A few characters, counted in UTF-16 units: a family of emoji is eight.
    return isMouse(context.step) && std::abs(context.qt.cursor - context.ours.cursor) <= 8;
}

// Row 9: a long text that mixes directions is ordered piece by piece.
bool longMixedTextOrderedByPiece(const StepContext &context)
{
    return isLong(context) && (mixesDirections(context.qtBefore.text) || mixesDirections(context.qt.text)) &&
        (differsIn(context, {"hit-tests", "pixels", "input method cursor rectangle"}) ||
            ((isMouse(context.step) || context.step.kind == Kind::Key) &&
                differsIn(context, {"cursor", "selection start", "selection length", "selected text"})) ||
            (isMouse(context.step) && differsIn(context, {"text"})));
}

// ---- found by the fuzzer, not in the issue

// Whether an input method's text being composed may still show: the last
// input method's event was a preedit with text.
bool composing(const StepContext &context)
{
    const auto isInputMethod = [](const FieldStep &step) {
        return step.kind == Kind::Commit || step.kind == Kind::Preedit || step.kind == Kind::ImSelect;
    };
    if (isInputMethod(context.step))
        return context.step.kind == Kind::Preedit && !context.step.text.empty();
    const auto last = std::find_if(context.earlier.rbegin(), context.earlier.rend(), isInputMethod);
    return last != context.earlier.rend() && last->kind == Kind::Preedit && !last->text.empty();
}

// While an input method composes, Qt's hit-tests count the characters being
// composed (answering positions past the end of the text), and keys and
// clicks land by them.
bool qtCountsThePreedit(const StepContext &context)
{
    const bool pastTheEnd = std::any_of(
        context.qt.hits.begin(), context.qt.hits.end(), [&](int hit) { return hit > context.qt.text.size(); });
    return (differsIn(context, {"hit-tests"}) && pastTheEnd) ||
        (composing(context) &&
            (differsIn(context, {"hit-tests", "input method cursor rectangle", "pixels"}) ||
                ((context.step.kind == Kind::Key || isMouse(context.step)) &&
                    differsIn(context, {"cursor", "selection start", "selection length", "selected text"}))));
}

// An input method's replacement range reaching past the text's end: Qt's
// line edit pads the text with spaces up to its start, or keeps a selection
// past the end (and later steps meet that selection); the field keeps to
// the text.
bool replacementOutsideTheText(const StepContext &context)
{
    const FieldStep &step = context.step;
    int from = 0, length = 0;
    if (step.kind == Kind::Commit)
        from = step.a, length = step.b;
    else if (step.kind == Kind::Preedit)
        from = step.b, length = step.c;
    // Qt's line edit first removes a selection where the event brings text
    // or replaces any, then moves the start into the text and counts the
    // length from there.
    const FieldSnapshot &before = context.qtBefore;
    const bool removesSelection = before.selectionLength != 0 && (!step.text.empty() || length > 0);
    const int cursor = removesSelection ? before.selectionStart : before.cursor;
    const qsizetype size = before.text.size() - (removesSelection ? before.selectionLength : 0);
    const bool inputMethod = step.kind == Kind::Commit || step.kind == Kind::Preedit;
    const bool outside = inputMethod && std::max(0, cursor + from) + length > size;
    // What Qt's line edit is left with: a selection past the end of its text.
    const FieldSnapshot &qt = context.qt;
    const bool selectsPastTheEnd = qt.selectionLength != 0 && qt.selectionStart + qt.selectionLength > qt.text.size();
    return outside || selectsPastTheEnd;
}

// After Key_Direction_L or Key_Direction_R the field turns its alignment and
// its arrow keys as Qt's line edit does, but its layout's pieces keep the
// text's own direction: a hit-test beyond the text's ends, and a click
// there, lands at the other end.
bool directionKeyNotInTheLayout(const StepContext &context)
{
    const auto isDirectionKey = [](const FieldStep &step) {
        return step.kind == Kind::Key && (step.key == Qt::Key_Direction_L || step.key == Qt::Key_Direction_R);
    };
    return (isDirectionKey(context.step) || anyEarlier(context, isDirectionKey)) &&
        (differsIn(context, {"hit-tests", "input method cursor rectangle", "pixels"}) ||
            (isMouse(context.step) &&
                differsIn(context, {"cursor", "selection start", "selection length", "selected text", "text"})));
}

// Once an input method has composed (an empty preedit, an input method's
// event with no text and a caret, is enough), Qt's line edit lays the text
// out apart even after the composition ends: its hit-tests and clicks land
// elsewhere.
bool layoutApartAfterAPreedit(const StepContext &context)
{
    const auto preedit = [](const FieldStep &step) { return step.kind == Kind::Preedit; };
    return (preedit(context.step) || anyEarlier(context, preedit)) &&
        (differsIn(context, {"hit-tests", "pixels", "input method cursor rectangle"}) ||
            (isMouse(context.step) && differsIn(context, {"cursor", "selection start", "selection length"})));
}

// A short text that mixes directions is scrolled and drawn apart from Qt's
// line edit: at its end the field shows a gap where Qt shows the runs.
bool mixedTextDrawnApart(const StepContext &context)
{
    return mixesDirections(context.qt.text) &&
        differsIn(context, {"pixels", "hit-tests", "input method cursor rectangle"});
}

// A selection that ends inside a character (between a base and its mark)
// is drawn apart.
bool selectionInsideACharacterDrawnApart(const StepContext &context)
{
    if (!differsIn(context, {"pixels"}) || context.qt.selectionLength == 0)
        return false;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, context.qt.text);
    for (const int edge : {context.qt.selectionStart, context.qt.selectionStart + context.qt.selectionLength}) {
        graphemes.setPosition(edge);
        if (!graphemes.isAtBoundary())
            return true;
    }
    return false;
}

// A long text (tabs, flags, emoji near a cut) is drawn a pixel or so apart
// from Qt's line edit.
bool longTextDrawnApart(const StepContext &context) { return differsIn(context, {"pixels"}) && isLong(context); }

// Qt's hit-test can land between the two halves of a surrogate pair.
bool qtHitTestInsideASurrogatePair(const StepContext &context)
{
    const QString &text = context.qt.text;
    return differsIn(context, {"hit-tests"}) &&
        std::any_of(context.qt.hits.begin(), context.qt.hits.end(), [&](int hit) {
            return hit > 0 && hit < text.size() && text.at(hit - 1).isHighSurrogate() && text.at(hit).isLowSurrogate();
        });
}

// A step that changes nothing, after a paste over a selection ending inside
// a character: one of the two fields paints itself scrolled apart from its
// last picture (the field ends scrolled past the text's end), though the
// hit-tests agree; which one changes its mind is not traced yet.
bool repaintOfAnUnchangedStateApart(const StepContext &context)
{
    const FieldSnapshot &qt = context.qt, &before = context.qtBefore;
    const bool unchanged = qt.text == before.text && qt.cursor == before.cursor &&
        qt.selectionStart == before.selectionStart && qt.selectionLength == before.selectionLength;
    return differsIn(context, {"pixels"}) && unchanged &&
        (qt.picture != before.picture || context.ours.picture != context.oursBefore.picture);
}

} // namespace

const std::vector<KnownDifference> &KnownDifferences::intended()
{
    static const std::vector<KnownDifference> list{
        {"Ctrl+Backspace and Ctrl+Delete delete a selection",
            "as Qt after 6.4 does; Qt 6.4 moves a word from the caret and often deletes nothing", nullptr,
            deleteSelectionByWord},
        {"redo leaves the caret after the redone edit",
            "Qt's line edit leaves it a character further where edits followed, past the end of the text when the "
            "edit ended it",
            redoCaretAfterTheEdit},
        {"an input method's replacement reaching past the text's end is kept to the text",
            "Qt's line edit pads the text with spaces no one typed up to a start past its end, and for a range "
            "past its end removes nothing and keeps a selection beyond the text",
            replacementOutsideTheText},
    };
    return list;
}

// The first that recognises a difference names it: the more particular
// come first.
const std::vector<KnownDifference> &KnownDifferences::awaitingMend()
{
    static const std::vector<KnownDifference> list{
        {"the text laid out apart from Qt's line edit once an input method composed", "new", layoutApartAfterAPreedit},
        {"Qt's hit-tests, keys and clicks count the characters an input method composes", "new", qtCountsThePreedit},
        {"a character cut in two at a cut", "issue 30, row 1", characterCutInTwo},
        {"word moves and word deletes stop at a cut", "issue 30, row 2", wordMoveStopsAtACut},
        {"U+FFFC and a lone U+FE0F have no width and are words of their own", "issue 30, row 7",
            objectReplacementHasNoWidth},
        {"clicks in long texts land 1-3 characters off", "issue 30, row 8", clickInALongTextOff},
        {"a long text that mixes directions is ordered piece by piece", "issue 30, row 9", longMixedTextOrderedByPiece},
        {"after a direction key the layout's pieces keep the text's own direction", "new; in the layout",
            directionKeyNotInTheLayout},
        {"a long text drawn a pixel apart", "new", longTextDrawnApart},
        {"Qt's hit-test lands inside a surrogate pair", "new; Qt's answer cuts a character",
            qtHitTestInsideASurrogatePair},
        {"a short text that mixes directions scrolled and drawn apart", "new", mixedTextDrawnApart},
        {"a selection that ends inside a character drawn apart", "new", selectionInsideACharacterDrawnApart},
        {"a field paints an unchanged state scrolled apart on its next paint", "new", repaintOfAnUnchangedStateApart},
    };
    return list;
}
