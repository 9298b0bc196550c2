/*
 * Hands the names and argument rules of the memo's steps to one StepGrammar, which serves both
 * writing and reading, so the two directions cannot disagree on a name. argumentsOf tells it what
 * a kind carries, and the member pointers tell it where the numbers lie. The public functions just
 * forward to it.
 */
#include "memostepscript.h"

#include "stepgrammar.h"

#include <array>
#include <utility>

namespace {

using Kind = MemoStep::Kind;

// The size is spelled out: an entry too many does not compile, while one too few leaves a null
// name at the end, so change it together with the list.
constexpr std::array<std::pair<Kind, const char *>, 14> kindNames{
    {{Kind::Lines, "lines"}, {Kind::Generate, "generate"}, {Kind::Type, "type"}, {Kind::Key, "key"},
        {Kind::Click, "click"}, {Kind::DoubleClick, "doubleClick"}, {Kind::TripleClick, "tripleClick"},
        {Kind::MiddleClick, "middleClick"}, {Kind::Drag, "drag"}, {Kind::Wheel, "wheel"}, {Kind::Resize, "resize"},
        {Kind::SelectAll, "selectAll"}, {Kind::Copy, "copy"}, {Kind::Clip, "clip"}}};

constexpr std::array<std::pair<Qt::Key, const char *>, 20> keyNames{
    {{Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"}, {Qt::Key_Up, "Up"}, {Qt::Key_Down, "Down"},
        {Qt::Key_Home, "Home"}, {Qt::Key_End, "End"}, {Qt::Key_PageUp, "PageUp"}, {Qt::Key_PageDown, "PageDown"},
        {Qt::Key_Backspace, "Backspace"}, {Qt::Key_Delete, "Delete"}, {Qt::Key_Return, "Return"},
        {Qt::Key_Space, "Space"}, {Qt::Key_Escape, "Escape"}, {Qt::Key_A, "A"}, {Qt::Key_C, "C"}, {Qt::Key_V, "V"},
        {Qt::Key_X, "X"}, {Qt::Key_Z, "Z"}, {Qt::Key_Y, "Y"}, {Qt::Key_unknown, "unknown"}}};

// The leading number is how many numbers a kind carries: two for "click 40 30 Shift", none for
// "key End".
StepArguments argumentsOf(Kind kind)
{
    switch (kind) {
    case Kind::Lines:
    case Kind::Generate:
    case Kind::Type:
    case Kind::Clip:
        return {0, true, false};
    case Kind::Key:
    case Kind::SelectAll:
    case Kind::Copy:
        return {0, false, false};
    case Kind::Click:
        return {2, false, true};
    case Kind::DoubleClick:
    case Kind::TripleClick:
    case Kind::MiddleClick:
    case Kind::Resize:
        return {2, false, false};
    case Kind::Wheel:
        return {2, false, true};
    case Kind::Drag:
        return {4, false, false};
    }
    // Reached only by a value without a case above, as each case returns.
    return {0, false, false};
}

// In the order a, b, c, d. Drag takes all four, so a kind with more needs another member here.
constexpr std::array<int MemoStep::*, 4> numbers{&MemoStep::a, &MemoStep::b, &MemoStep::c, &MemoStep::d};

const StepGrammar<MemoStep> grammar{kindNames, keyNames, argumentsOf, numbers};

} // namespace

QString MemoStepScript::written(const MemoStep &step) { return grammar.written(step); }

QString MemoStepScript::written(const MemoSteps &steps) { return grammar.written(steps); }

std::optional<MemoSteps> MemoStepScript::read(const QString &line) { return grammar.read(line); }
