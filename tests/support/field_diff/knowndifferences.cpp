#include "knowndifferences.h"

#include "shapingruns.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <utility>

namespace {

using Kind = FieldStep::Kind;

// Where Qt's layout cuts a long run to shape it, and the field's layout a
// long text.
constexpr int cut = ShapingRuns::qtShapingLength;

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

// Where the runs Qt's line edit shapes end in a text of one direction, the
// text's end among them.
using QtRunEnd = ShapingRuns::Start;

std::vector<QtRunEnd> qtRunEnds(const QString &text)
{
    std::vector<QtRunEnd> ends = ShapingRuns::of(text, 0, int(text.size()));
    ends.push_back({int(text.size()), false});
    return ends;
}

// Whether Qt's line edit shapes a character of the text in two runs.
bool qtShapesACharacterInTwo(const QString &text)
{
    if (text.size() <= cut)
        return false;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (const QtRunEnd &end : qtRunEnds(text)) {
        if (!end.byLength || end.position >= text.size())
            continue;
        graphemes.setPosition(end.position);
        if (!graphemes.isAtBoundary())
            return true;
    }
    return false;
}

bool isRegionalIndicator(char32_t c) { return c >= 0x1f1e6 && c <= 0x1f1ff; }

// The code point that starts at a position, a lone surrogate as itself.
char32_t codePointAt(const QString &text, int position)
{
    const QChar c = text.at(position);
    if (c.isHighSurrogate() && position + 1 < text.size() && text.at(position + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(position + 1));
    return c.unicode();
}

// Whether the shaper parts its clusters of glyphs at a grapheme boundary of
// Qt's: it joins what follows a zero-width joiner to what comes before it,
// and the two regional indicators of a flag, which Qt 6.4's grapheme finder
// parts.
bool shaperPartsAt(const QString &text, int position)
{
    if (position <= 0 || position >= text.size())
        return true;
    if (text.at(position - 1) == QChar(0x200d))
        return false;
    if (!isRegionalIndicator(codePointAt(text, position)))
        return true;
    int indicatorsBefore = 0;
    for (int at = position; at >= 2 && isRegionalIndicator(codePointAt(text, at - 2)); at -= 2)
        ++indicatorsBefore;
    return indicatorsBefore % 2 == 0;
}

// The scripts whose runs QTextEngine::positionInLigature reads by the
// clusters of their glyphs (qtbase 6.8.2; Qt 6.4's layout answers alike for
// Latin, Greek, Han and Common runs, and by the character for Cyrillic);
// in a run of another script it answers where the glyph by x starts.
bool qtReadsClustersIn(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Common:
    case QChar::Script_Greek:
    case QChar::Script_Latin:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
    case QChar::Script_Han:
        return true;
    default:
        return false;
    }
}

// The script Qt's layout gives a run: that of its first character of a
// script of its own, common characters and marks before it taking it
// (QUnicodeTools::initScripts), else Common.
QChar::Script qtsScriptOf(const QString &text, int from, int to)
{
    for (int at = from; at < to; at += QChar::requiresSurrogates(codePointAt(text, at)) ? 2 : 1)
        if (const QChar::Script script = QChar::script(codePointAt(text, at)); script > QChar::Script_Common)
            return script;
    return QChar::Script_Common;
}

// Where Qt's hit-test lands in a character of several code points, which
// its shaper draws in several glyphs of one cluster (a base and its marks,
// emoji joined by U+200D that no font joins, a flag): once
// QTextLine::xToCursor hands QTextEngine::positionInLigature the glyph by
// x (the one before, where x lies before that glyph's start), it measures
// the character by that glyph alone, so that past half of the character's
// first glyph it answers the character's end, and over a later glyph, which
// no character at a grapheme boundary starts, the end of the run it shapes.
// The field answers the character's edge nearer x, or, where x lay inside a
// cluster of several characters, a grapheme boundary inside it.
class QtHitsInACharacter {
public:
    explicit QtHitsInACharacter(const QString &text)
        : m_text(text)
        , m_ends(qtRunEnds(text))
        , m_graphemes(QTextBoundaryFinder::Grapheme, text)
        , m_oneDirection(!mixesDirections(text))
    {
    }

    // Whether Qt's answer (qt) is where positionInLigature lands past the
    // field's (ours).
    bool explain(int qt, int ours)
    {
        if (!m_oneDirection || ours < 0 || qt <= ours || qt > m_text.size() || !isBoundary(ours))
            return false;
        return answersTheCharactersEnd(qt, ours) || answersTheRunsEnd(qt, ours);
    }

    const std::vector<QtRunEnd> &runEnds() const { return m_ends; }

private:
    struct Span {
        int start, end;
    };

    // Qt's answer the end of the character of several code points that
    // starts a cluster at the field's.
    bool answersTheCharactersEnd(int qt, int ours)
    {
        return shaperPartsAt(m_text, ours) && nextBoundary(ours) == qt && codePoints({ours, qt}) > 1 &&
            readsClusters(runHolding(ours), qt);
    }

    // Qt's answer the end of the run that holds a character of several code
    // points at the field's answer: the cluster that ends at it or holds it,
    // or the character that starts there (where the shaper draws a later
    // code point of it as a cluster of its own, a character at no grapheme
    // boundary of Qt's starting it).
    bool answersTheRunsEnd(int qt, int ours)
    {
        Span before{ours, ours}, after{ours, nextBoundary(ours)};
        if (ours > 0) {
            do
                before.start = previousBoundary(before.start);
            while (before.start > 0 && !shaperPartsAt(m_text, before.start));
        }
        while (before.end < m_text.size() && !shaperPartsAt(m_text, before.end))
            before.end = nextBoundary(before.end);
        const auto endsTheRun = [&](const Span &character) {
            const Span run = runHolding(character.start);
            return codePoints(character) > 1 && qt == run.end && readsClusters(run, character.end);
        };
        return (ours > 0 && endsTheRun(before)) || (shaperPartsAt(m_text, ours) && endsTheRun(after));
    }

    // Whether the run reaches to the place given and Qt reads it by its
    // glyphs' clusters.
    bool readsClusters(const Span &run, int upTo) const
    {
        return upTo <= run.end && qtReadsClustersIn(qtsScriptOf(m_text, run.start, run.end));
    }

    Span runHolding(int position) const
    {
        Span run{0, int(m_text.size())};
        for (const QtRunEnd &boundary : m_ends) {
            if (boundary.position > position) {
                run.end = boundary.position;
                break;
            }
            run.start = boundary.position;
        }
        return run;
    }

    qsizetype codePoints(const Span &span) const
    {
        return QStringView(m_text).mid(span.start, span.end - span.start).toUcs4().size();
    }

    bool isBoundary(int position)
    {
        m_graphemes.setPosition(position);
        return m_graphemes.isAtBoundary();
    }
    int previousBoundary(int position)
    {
        m_graphemes.setPosition(position);
        return int(std::max<qsizetype>(0, m_graphemes.toPreviousBoundary()));
    }
    int nextBoundary(int position)
    {
        m_graphemes.setPosition(position);
        const qsizetype next = m_graphemes.toNextBoundary();
        return next < 0 ? int(m_text.size()) : int(next);
    }

    const QString &m_text;
    const std::vector<QtRunEnd> m_ends;
    QTextBoundaryFinder m_graphemes;
    const bool m_oneDirection;
};

bool qtAnswersTheRunsEnd(const QString &text, int qt, int ours) { return QtHitsInACharacter(text).explain(qt, ours); }

// ---- intended

// Qt's line edit shapes a long run in parts of 4096 characters, the last
// cut wherever it falls, and so draws the two halves of a character there
// apart (a flag as two letters, a surrogate pair as two replacement marks);
// the field cuts its pieces between characters and draws the character
// whole, so its line is wider or narrower from there on: what is measured
// along it (hit-tests, clicks, drops, pictures) differs.
bool qtCutsACharacterWhereItShapes(const StepContext &context)
{
    if (!qtShapesACharacterInTwo(context.qtBefore.text) && !qtShapesACharacterInTwo(context.qt.text))
        return false;
    return differsIn(context, {"hit-tests", "pixels", "input method cursor rectangle"}) ||
        (isMouse(context.step) &&
            differsIn(context, {"text", "cursor", "selection start", "selection length", "selected text"}));
}

// Whether Qt's line edit selected the word about the end of a run it
// shapes (QWidgetLineControl::selectWordAtPos at its hit there), where the
// field's hit, inside the word the field selected, is one that Qt answers
// with that run's end.
bool qtSelectsTheWordAtTheRunsEnd(const FieldSnapshot &qt, const FieldSnapshot &ours)
{
    if (qt.selectionStart < 0 || ours.selectionStart < 0)
        return false;
    const int qtFrom = qt.selectionStart, qtTo = qtFrom + qt.selectionLength;
    const int from = ours.selectionStart, to = from + ours.selectionLength;
    QtHitsInACharacter hits(qt.text);
    for (const QtRunEnd &end : hits.runEnds()) {
        if (end.position < qtFrom || end.position > qtTo || end.position <= from)
            continue;
        for (int hit = from; hit <= to && hit < end.position; ++hit)
            if (hits.explain(end.position, hit))
                return true;
    }
    return false;
}

// In a character Qt draws in several glyphs (a base and its marks, emoji
// joined by U+200D that no font joins, a flag), Qt's hit-test answers the
// character's end or the end of the run it shapes, where
// QTextEngine::positionInLigature lands (see QtHitsInACharacter); the field
// answers the nearer edge of that character. So do the clicks, drags, drops
// and double clicks that Qt places by such a hit.
bool qtHitsTheRunsEndInACharacter(const StepContext &context)
{
    const FieldSnapshot &qt = context.qt, &ours = context.ours, &before = context.qtBefore;
    // A drop or a middle click puts its text where each answered.
    const Kind kind = context.step.kind;
    if ((kind == Kind::Drop || kind == Kind::MiddleClick) && differsIn(context, {"text"}) &&
        qt.text.size() == ours.text.size()) {
        const int inserted = int(qt.text.size() - before.text.size());
        return qtAnswersTheRunsEnd(before.text, qt.cursor - inserted, ours.cursor - inserted);
    }
    if (qt.text != ours.text)
        return false;
    if (differsIn(context, {"hit-tests"}) && qt.hits.size() == ours.hits.size()) {
        for (qsizetype i = 0; i < qt.hits.size(); ++i)
            if (qt.hits[i] != ours.hits[i] && !qtAnswersTheRunsEnd(qt.text, qt.hits[i], ours.hits[i]))
                return false;
        return true;
    }
    if (kind == Kind::Drag && differsIn(context, {"selection start", "selection length"})) {
        const auto anchor = [](const FieldSnapshot &shot) {
            if (shot.selectionLength == 0)
                return shot.cursor;
            return shot.cursor == shot.selectionStart ? shot.selectionStart + shot.selectionLength
                                                      : shot.selectionStart;
        };
        return qtAnswersTheRunsEnd(qt.text, anchor(qt), anchor(ours));
    }
    // A double click selects the word about where each answered.
    if (kind == Kind::DoubleClick && differsIn(context, {"cursor", "selection start", "selection length"}))
        return qtSelectsTheWordAtTheRunsEnd(qt, ours);
    return (kind == Kind::Click || kind == Kind::MiddleClick || kind == Kind::Drag) && differsIn(context, {"cursor"}) &&
        qtAnswersTheRunsEnd(qt.text, qt.cursor, ours.cursor);
}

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

// Where the text after a change ends what the change inserted: past the
// part it shares with the text before at its start, up to the part at its
// end.
int endOfChange(const QString &before, const QString &after)
{
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
        before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return int(after.size() - suffix);
}

// Where more edits followed the redone one, Qt's line edit leaves its caret
// a character further (past the end of the text when the edit ended it), so
// that the next key typed puts a gap before itself; where the redone edit
// replaced a selection, at the selection's start, the caret the step after
// it began with.
bool redoCaretAfterTheEdit(const StepContext &context)
{
    if (!isKey(context.step, QKeySequence::Redo) || !differsIn(context, {"cursor"}) ||
        context.qt.text != context.ours.text)
        return false;
    const bool afterTheEdit = context.qt.text != context.qtBefore.text &&
        context.ours.cursor == endOfChange(context.qtBefore.text, context.qt.text);
    return context.qt.cursor == context.ours.cursor + 1 || (afterTheEdit && context.qt.cursor < context.ours.cursor);
}

// The input method's event a step sends: its commit, its preedit, and the
// range it replaces from the caret.
struct InputMethodEvent {
    QString commit, preedit;
    int from = 0, length = 0;
};

std::optional<InputMethodEvent> inputMethodEventOf(const FieldStep &step)
{
    if (step.kind == Kind::Commit)
        return InputMethodEvent{expanded(step.text), QString(), step.a, step.b};
    if (step.kind == Kind::Preedit)
        return InputMethodEvent{QString(), expanded(step.text), step.b, step.c};
    return std::nullopt;
}

// Qt's line edit records an input method's event that removes a selection
// and then the range it replaces as two removals, with a separator between
// them that holds the caret and the range of the second; redo of the first
// (QWidgetLineControl::internalRedo) stops at that separator and takes its
// caret and selection, a range still in the text. The field leaves the caret
// where the removal it redid left it, with nothing selected.
bool qtRedoStopsAtAReplacementsRange(const StepContext &context)
{
    const FieldSnapshot &qt = context.qt, &ours = context.ours;
    if (!isKey(context.step, QKeySequence::Redo) || qt.text != ours.text || ours.selectionLength != 0 ||
        qt.selectionLength <= 0 || qt.cursor != qt.selectionStart ||
        !differsIn(context, {"cursor", "selection start", "selection length", "selected text"}))
        return false;
    return std::any_of(context.earlier.begin(), context.earlier.end(), [&](const FieldStep &step) {
        const std::optional<InputMethodEvent> event = inputMethodEventOf(step);
        return event && event->length == qt.selectionLength &&
            std::max(0, ours.cursor + event->from) == qt.selectionStart;
    });
}

// After a redo Qt's line edit may hold a selection that starts before the
// text: it answers a start of -1 with a length, as though nothing and
// something were selected at once.
bool qtSelectsFromBeforeTheText(const StepContext &context)
{
    return differsIn(context, {"selection length", "selected text"}) && context.qt.selectionStart < 0 &&
        context.qt.selectionLength != 0;
}

// ---- awaiting a mend

// ---- found by the fuzzer, not in the issue

// The last input method's event, this step's or an earlier one, if any.
const FieldStep *lastInputMethodStep(const StepContext &context)
{
    const auto isInputMethod = [](const FieldStep &step) {
        return step.kind == Kind::Commit || step.kind == Kind::Preedit || step.kind == Kind::ImSelect;
    };
    if (isInputMethod(context.step))
        return &context.step;
    const auto last = std::find_if(context.earlier.rbegin(), context.earlier.rend(), isInputMethod);
    return last != context.earlier.rend() ? &*last : nullptr;
}

// Whether an input method's text being composed may still show: the last
// input method's event was a preedit with text.
bool composing(const StepContext &context)
{
    const FieldStep *last = lastInputMethodStep(context);
    return last && last->kind == Kind::Preedit && !last->text.empty();
}

// While an input method composes, Qt's line edit answers hit-tests with
// places in its layout, which holds the text being composed: past it, or
// inside it, Qt answers places up to its length further on (past the end of
// the text, too), and a click puts the caret there. The field answers places
// in its text.
bool qtCountsThePreeditInHitTests(const StepContext &context)
{
    const FieldSnapshot &qt = context.qt, &ours = context.ours;
    const bool pastTheEnd = std::any_of(qt.hits.begin(), qt.hits.end(), [&](int hit) { return hit > qt.text.size(); });
    if (differsIn(context, {"hit-tests"}) && pastTheEnd)
        return true;
    if (!composing(context) || qt.text != ours.text)
        return false;
    const int composed = int(expanded(lastInputMethodStep(context)->text).size());
    const auto further = [composed](int qtHit, int ourHit) {
        return qtHit == ourHit || (qtHit > ourHit && qtHit - ourHit <= composed);
    };
    if (differsIn(context, {"hit-tests"}) && qt.hits.size() == ours.hits.size()) {
        for (qsizetype i = 0; i < qt.hits.size(); ++i)
            if (!further(qt.hits[i], ours.hits[i]))
                return false;
        return true;
    }
    const Kind kind = context.step.kind;
    return (kind == Kind::Click || kind == Kind::MiddleClick) && differsIn(context, {"cursor"}) &&
        further(qt.cursor, ours.cursor);
}

// After an input method's preedit with no text (an event with formats and a
// caret only), Qt's line edit keeps its format ranges in its layout until
// the next input method's event, and so shapes its runs apart at the place
// the ranges start, even once the text has changed there: its hit-tests,
// clicks and pixels differ. The field lays out its text alone.
bool qtKeepsAnEmptyPreeditsFormats(const StepContext &context)
{
    const FieldStep *last = lastInputMethodStep(context);
    return last && last->kind == Kind::Preedit && last->text.empty() &&
        (differsIn(context, {"hit-tests", "pixels", "input method cursor rectangle"}) ||
            (isMouse(context.step) && differsIn(context, {"cursor", "selection start", "selection length"})));
}

// While an input method composes, Qt's hit-tests count the characters being
// composed (answering positions past the end of the text), and keys and
// clicks land by them, and a drop or a middle click puts its text by them.
bool qtCountsThePreedit(const StepContext &context)
{
    const bool pastTheEnd = std::any_of(
        context.qt.hits.begin(), context.qt.hits.end(), [&](int hit) { return hit > context.qt.text.size(); });
    const Kind kind = context.step.kind;
    const bool putsText = (kind == Kind::Drop || kind == Kind::MiddleClick) && differsIn(context, {"text"}) &&
        context.qt.text.size() == context.ours.text.size();
    return (differsIn(context, {"hit-tests"}) && pastTheEnd) ||
        (composing(context) &&
            (differsIn(context, {"hit-tests", "input method cursor rectangle", "pixels"}) || putsText ||
                ((kind == Kind::Key || isMouse(context.step)) &&
                    differsIn(context, {"cursor", "selection start", "selection length", "selected text"}))));
}

// What QWidgetLineControl holds of its text: the text, the caret and the
// selection's ends, which it shows only where the selection ends after it
// starts in a text not empty.
struct LineState {
    QString text;
    int cursor = 0, selectionStart = 0, selectionEnd = 0;
};

// The longest text a line edit takes by default, the field's as Qt's.
constexpr int defaultMaxLength = 32767;

// Whether the event brings text, a new preedit or a replacement, and so
// first removes the selection.
bool bringsInput(const InputMethodEvent &event, const QString &preedit)
{
    return !event.commit.isEmpty() || event.preedit != preedit || event.length > 0;
}

// The text being composed before the step: the last input method's event's
// preedit, if the last was a preedit (setting the text keeps it).
QString preeditBefore(const StepContext &context)
{
    const auto isInputMethod = [](const FieldStep &step) {
        return step.kind == Kind::Commit || step.kind == Kind::Preedit || step.kind == Kind::ImSelect;
    };
    const auto last = std::find_if(context.earlier.rbegin(), context.earlier.rend(), isInputMethod);
    return last != context.earlier.rend() && last->kind == Kind::Preedit ? expanded(last->text) : QString();
}

// As QWidgetLineControl::removeSelectedText: nothing where the selection
// reaches past the text's end.
void removeSelectedText(LineState &line)
{
    const int start = line.selectionStart, end = line.selectionEnd;
    if (start >= end || end > line.text.size())
        return;
    line.text.remove(start, end - start);
    if (line.cursor > start)
        line.cursor -= std::min(line.cursor, end) - start;
    line.selectionStart = line.selectionEnd = 0;
}

// Inserts at the caret what the longest text leaves room for.
void insertAtTheCaret(LineState &line, const QString &text)
{
    const qsizetype room = defaultMaxLength - line.text.size();
    if (room == 0)
        return;
    const QString inserted = room < 0 ? text : text.left(room);
    line.text.insert(line.cursor, inserted);
    line.cursor += int(inserted.size());
}

// Where the event leaves the caret with no commit: past what it replaced
// before the caret.
int caretWithoutCommit(const LineState &line, const InputMethodEvent &event)
{
    int caret = line.cursor;
    if (event.from <= 0)
        caret += int(event.commit.size()) - std::min(-event.from, event.length);
    return caret;
}

// As QWidgetLineControl::processInputMethodEvent in qtbase 6.8.2 (Qt 6.4
// ends the steps here alike): a start past the text's end stays there, so
// that the commit's insertion pads the text with spaces up to it
// (QString::insert), and a range past the end removes nothing and stays the
// selection.
LineState afterQtsInputMethodEvent(LineState line, const InputMethodEvent &event, const QString &preedit)
{
    if (bringsInput(event, preedit))
        removeSelectedText(line);
    const int caret = caretWithoutCommit(line, event);
    line.cursor = std::max(0, line.cursor + event.from);
    if (event.length != 0) {
        line.selectionStart = line.cursor;
        line.selectionEnd = line.cursor + event.length;
        removeSelectedText(line);
    }
    if (!event.commit.isEmpty())
        insertAtTheCaret(line, event.commit);
    else
        line.cursor = std::clamp(caret, 0, int(line.text.size()));
    return line;
}

// The field's way with the same event: the range kept to the text, what of
// it lies in the text removed, no selection left.
LineState afterTheFieldsInputMethodEvent(LineState line, const InputMethodEvent &event, const QString &preedit)
{
    const bool input = bringsInput(event, preedit);
    if (input)
        removeSelectedText(line);
    const int caret = caretWithoutCommit(line, event);
    const int size = int(line.text.size());
    const int replaced = std::clamp(line.cursor + event.from, 0, size);
    if (event.length > 0) {
        line.text.remove(replaced, std::min(size, replaced + event.length) - replaced);
        line.cursor = replaced;
    } else if (input) {
        line.cursor = replaced;
    }
    if (!event.commit.isEmpty())
        insertAtTheCaret(line, event.commit);
    else if (input)
        line.cursor = std::clamp(caret, 0, int(line.text.size()));
    return line;
}

// The selection a line edit answers for what it holds: a start of -1 and a
// length of 0 where none shows.
std::pair<int, int> shownSelection(const LineState &line)
{
    if (line.text.isEmpty() || line.selectionEnd <= line.selectionStart)
        return {-1, 0};
    return {line.selectionStart, line.selectionEnd - line.selectionStart};
}

bool shows(const FieldSnapshot &shot, const LineState &line)
{
    return shot.text == line.text && shot.cursor == line.cursor &&
        std::pair(shot.selectionStart, shot.selectionLength) == shownSelection(line);
}

LineState lineOf(const FieldSnapshot &shot)
{
    LineState line{shot.text, shot.cursor, 0, 0};
    if (shot.selectionLength != 0) {
        line.selectionStart = shot.selectionStart;
        line.selectionEnd = shot.selectionStart + shot.selectionLength;
    }
    return line;
}

// The selection an input method's replacement past the end of an empty text
// left in Qt's line edit, which shows nothing while the text is empty: the
// last replacement since the text was set, where it committed nothing (a
// commit would have shown it at once). The caret then stood at the text's
// start, where removing a selection leaves it.
std::optional<std::pair<int, int>> hiddenSelection(const StepContext &context)
{
    if (!context.qtBefore.text.isEmpty())
        return std::nullopt;
    for (auto step = context.earlier.rbegin(); step != context.earlier.rend(); ++step) {
        if (step->kind == Kind::SetText)
            return std::nullopt;
        const std::optional<InputMethodEvent> event = inputMethodEventOf(*step);
        if (!event || event->length == 0)
            continue;
        if (!event->commit.isEmpty() || event->length < 0)
            return std::nullopt;
        const int start = std::max(0, event->from);
        return std::pair(start, start + event->length);
    }
    return std::nullopt;
}

// Qt's line edit before the step: as it shows, and with the selection a
// replacement left hidden where it holds one.
LineState qtsLineBefore(const StepContext &context)
{
    LineState line = lineOf(context.qtBefore);
    if (const auto hidden = hiddenSelection(context))
        std::tie(line.selectionStart, line.selectionEnd) = *hidden;
    return line;
}

// An input method's replacement reaching past the text's end: Qt's line
// edit pads the text with spaces up to a start past its end, and for a range
// past its end removes nothing and keeps it as its selection, past the end
// of its text or over what the commit put there, shown at once, or where
// the text was empty, once a later step puts text into it. The field keeps
// the replacement to the text. Known where Qt's line edit ends the step as
// that predicts and the field as it means to, and the two differ.
bool replacementOutsideTheText(const StepContext &context)
{
    const LineState before = qtsLineBefore(context);
    if (const std::optional<InputMethodEvent> event = inputMethodEventOf(context.step)) {
        const QString preedit = preeditBefore(context);
        const LineState qt = afterQtsInputMethodEvent(before, *event, preedit);
        const LineState ours = afterTheFieldsInputMethodEvent(lineOf(context.oursBefore), *event, preedit);
        return shows(context.qt, qt) && shows(context.ours, ours) && !shows(context.qt, ours);
    }
    const std::optional<std::pair<int, int>> hidden = hiddenSelection(context);
    if (!hidden)
        return false;
    const auto [start, end] = *hidden;
    return context.qt.selectionStart == start && context.qt.selectionLength == end - start &&
        context.ours.selectionLength == 0 &&
        differsIn(context,
            {"selection start", "selection length", "selected text", "input method anchor", "input method selection",
                "pixels"});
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

// Qt's hit-test can land between the two halves of a surrogate pair.
bool qtHitTestInsideASurrogatePair(const StepContext &context)
{
    const QString &text = context.qt.text;
    return differsIn(context, {"hit-tests"}) &&
        std::any_of(context.qt.hits.begin(), context.qt.hits.end(), [&](int hit) {
            return hit > 0 && hit < text.size() && text.at(hit - 1).isHighSurrogate() && text.at(hit).isLowSurrogate();
        });
}

// Whether Qt's answer lands between two code points of one character (a
// base and the variation selector or mark after it) and the field's at an
// edge of that character.
bool qtLandsInsideTheFieldsCharacter(const QString &text, int qt, int ours)
{
    if (qt <= 0 || qt >= text.size() || ours < 0 || ours > text.size())
        return false;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(qt);
    if (graphemes.isAtBoundary())
        return false;
    const qsizetype previous = graphemes.toPreviousBoundary();
    graphemes.setPosition(qt);
    const qsizetype next = graphemes.toNextBoundary();
    return ours == previous || ours == next;
}

// Qt's hit-test, and a click by it, can land inside a character of several
// code points, between a base and a variation selector after it; the field
// answers an edge of the character.
bool qtHitTestInsideACharacter(const StepContext &context)
{
    const FieldSnapshot &qt = context.qt, &ours = context.ours;
    if (qt.text != ours.text)
        return false;
    if (differsIn(context, {"hit-tests"}) && qt.hits.size() == ours.hits.size()) {
        for (qsizetype i = 0; i < qt.hits.size(); ++i)
            if (qt.hits[i] != ours.hits[i] && !qtLandsInsideTheFieldsCharacter(qt.text, qt.hits[i], ours.hits[i]))
                return false;
        return true;
    }
    const Kind kind = context.step.kind;
    return (kind == Kind::Click || kind == Kind::MiddleClick || kind == Kind::Drag) && differsIn(context, {"cursor"}) &&
        qtLandsInsideTheFieldsCharacter(qt.text, qt.cursor, ours.cursor);
}

// Whether a step after the text was last set whole may have edited it:
// keys, typing, an insert, an input method's commit, a drop, a middle click.
bool editedSinceSet(const StepContext &context)
{
    const auto edits = [](const FieldStep &step) {
        switch (step.kind) {
        case Kind::Insert:
        case Kind::Type:
        case Kind::Key:
        case Kind::Commit:
        case Kind::Drop:
        case Kind::MiddleClick:
            return true;
        default:
            return false;
        }
    };
    bool edited = false;
    for (const FieldStep &step : context.earlier)
        edited = step.kind != Kind::SetText && (edited || edits(step));
    return edited || edits(context.step);
}

// After an edit to a long text, Qt's line edit shapes it in parts of 4096
// characters counted afresh from its start, while the field keeps the
// pieces it cut, each cut where Qt cut the text as it was set or where no
// glyph changes: where Qt's cut moved onto a kerned pair, or off the one a
// piece still ends at, the line is drawn a fraction of a pixel or a pixel
// apart from there on, and a hit-test there may land on the next half of
// a character.
bool qtsCutsMovedByAnEdit(const StepContext &context)
{
    return isLong(context) && editedSinceSet(context) &&
        !differsIn(context, {"text", "cursor", "selection start", "selection length", "selected text"}) &&
        (differsIn(context, {"hit-tests", "pixels", "input method cursor rectangle"}) || isMouse(context.step));
}

// A few pixels a shade apart, one step in a colour channel at most: Qt
// draws a glyph under a selection's edge so from one run of the same steps
// to the next, not from the layout.
bool pixelsAShadeApart(const StepContext &context)
{
    constexpr int fewest = 8;
    const QImage &qt = context.qt.picture, &ours = context.ours.picture;
    if (!differsIn(context, {"pixels"}) || qt.size() != ours.size())
        return false;
    int apart = 0;
    for (int y = 0; y < qt.height(); ++y)
        for (int x = 0; x < qt.width(); ++x) {
            const QRgb a = qt.pixel(x, y), b = ours.pixel(x, y);
            if (a == b)
                continue;
            const bool shade = std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 &&
                std::abs(qBlue(a) - qBlue(b)) <= 1 && qAlpha(a) == qAlpha(b);
            if (!shade || ++apart > fewest)
                return false;
        }
    return apart > 0;
}

} // namespace

const std::vector<KnownDifference> &KnownDifferences::intended()
{
    static const std::vector<KnownDifference> list{
        {"delete-word-over-selection", "Ctrl+Backspace and Ctrl+Delete delete a selection",
            "as Qt after 6.4 does; Qt 6.4 moves a word from the caret and often deletes nothing", nullptr,
            deleteSelectionByWord},
        {"redo-at-replacements-range", "redo of an input method's removal of a selection selects what it replaced next",
            "Qt's line edit records the event's removal of the selection and of the range it replaces apart, with a "
            "separator between them holding the caret and the range of the second; its redo of the first stops at "
            "that separator and takes its caret and selection, a range still in the text; the field leaves the "
            "caret where the removal left it",
            qtRedoStopsAtAReplacementsRange},
        {"caret-after-redo", "redo leaves the caret after the redone edit",
            "Qt's line edit leaves it a character further where edits followed, past the end of the text when the "
            "edit ended it, or before the redone text where the edit replaced a selection",
            redoCaretAfterTheEdit},
        {"selection-before-text", "Qt's line edit answers a selection with no start after a redo",
            "Qt's redo can leave its selection starting before the text, so that it answers a start of -1 and a "
            "length; the field's selection keeps to the text",
            qtSelectsFromBeforeTheText},
        {"character-at-shaping-cut", "Qt's line edit draws a character cut by its 4096-character shaping cut in two",
            "Qt shapes a long run in parts of 4096 characters wherever the cut falls, inside a surrogate pair, a flag "
            "or a base and its marks; the field keeps every character whole",
            qtCutsACharacterWhereItShapes},
        {"hit-in-character", "a hit-test in a character Qt draws in several glyphs lands at its edge",
            "QTextEngine::positionInLigature measures such a character by its first glyph alone: past half of that "
            "glyph Qt's line edit answers the character's end, and over a later glyph, which no character at a "
            "grapheme boundary starts, the end of the run it shapes, maybe many characters on; the field answers "
            "the character's edge nearer x",
            qtHitsTheRunsEndInACharacter},
        {"hit-in-surrogate-pair", "Qt's hit-test lands inside a surrogate pair",
            "Qt's answer puts the caret between the halves of a character; the field answers only its edges",
            qtHitTestInsideASurrogatePair},
        {"hit-between-code-points", "Qt's hit-test lands between the code points of one character",
            "Qt's answer puts the caret between a character's base and the variation selector or mark after it; "
            "the field answers only its edges",
            qtHitTestInsideACharacter},
        {"replacement-outside-text", "an input method's replacement reaching outside the text",
            "Qt's line edit pads the text with spaces nobody typed up to a start past its end, and for a range past "
            "its end removes nothing and keeps the range as its selection, beyond the text or over what the commit "
            "put there, shown at once or, in an empty text, once a later step puts text into it; the field keeps "
            "the replacement to the text",
            replacementOutsideTheText},
        {"hits-count-preedit", "Qt's hit-tests count the characters an input method composes",
            "Qt's line edit answers places in its layout, which holds the text being composed, up to its length "
            "further on and past the end of the text; the field answers places in its text",
            qtCountsThePreeditInHitTests},
        {"empty-preedit-formats", "Qt's layout keeps an empty preedit's formats",
            "Qt's line edit keeps the format ranges of a preedit with no text in its layout until the next input "
            "method's event and shapes its runs apart where they start; the field lays out its text alone",
            qtKeepsAnEmptyPreeditsFormats},
        {"cuts-moved-by-edit", "a long text drawn apart where an edit moved Qt's 4096-character cuts",
            "Qt's line edit shapes a long text in parts of 4096 characters counted afresh after every edit; the "
            "field keeps the pieces it cut and reshapes only the one edited, so that a key costs the same in a text "
            "of any length: a kerned pair at a cut that moved is a fraction of a pixel apart from there on",
            qtsCutsMovedByAnEdit},
        {"pixels-a-shade-apart", "a few pixels a shade apart",
            "Qt draws a glyph under a selection's edge a shade apart from one run of the same steps to the next, "
            "in a pixel or two and by one step of a colour at most: no difference of layout",
            pixelsAShadeApart},
    };
    return list;
}

// The first that recognises a difference names it: the more particular
// come first.
const std::vector<KnownDifference> &KnownDifferences::awaitingMend()
{
    static const std::vector<KnownDifference> list{
        {"layout-apart-after-preedit", "the text laid out apart from Qt's line edit once an input method composed",
            "new", layoutApartAfterAPreedit},
        {"apart-while-composing", "keys, clicks and the picture apart while an input method composes", "new",
            qtCountsThePreedit},
    };
    return list;
}
