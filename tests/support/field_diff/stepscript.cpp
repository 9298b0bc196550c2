/*
 * Writes steps as script text and reads them back. Both directions go through one grammar built
 * from the tables here, so a new kind or key needs its entry in them to be written and read alike.
 */
#include "stepscript.h"

#include "stepgrammar.h"

#include <array>
#include <utility>

namespace {

using Kind = FieldStep::Kind;

constexpr std::array<std::pair<Kind, const char *>, 16> kindNames{{{Kind::SetText, "setText"}, {Kind::Insert, "insert"},
    {Kind::Type, "type"}, {Kind::Key, "key"}, {Kind::Caret, "caret"}, {Kind::Select, "select"}, {Kind::Clip, "clip"},
    {Kind::Primary, "primary"}, {Kind::Click, "click"}, {Kind::DoubleClick, "doubleClick"},
    {Kind::MiddleClick, "middleClick"}, {Kind::Drag, "drag"}, {Kind::Commit, "commit"}, {Kind::Preedit, "preedit"},
    {Kind::ImSelect, "imSelect"}, {Kind::Drop, "drop"}}};

// Holds all the keys StepDecoder draws, and also Escape, U and unknown, which it doesn't.
constexpr std::array<std::pair<Qt::Key, const char *>, 22> keyNames{{{Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"},
    {Qt::Key_Home, "Home"}, {Qt::Key_End, "End"}, {Qt::Key_Backspace, "Backspace"}, {Qt::Key_Delete, "Delete"},
    {Qt::Key_Insert, "Insert"}, {Qt::Key_Up, "Up"}, {Qt::Key_Down, "Down"}, {Qt::Key_Return, "Return"},
    {Qt::Key_Escape, "Escape"}, {Qt::Key_A, "A"}, {Qt::Key_C, "C"}, {Qt::Key_V, "V"}, {Qt::Key_X, "X"},
    {Qt::Key_Z, "Z"}, {Qt::Key_Y, "Y"}, {Qt::Key_K, "K"}, {Qt::Key_U, "U"}, {Qt::Key_Direction_L, "Direction_L"},
    {Qt::Key_Direction_R, "Direction_R"}, {Qt::Key_unknown, "unknown"}}};

// Gives how many of a, b and c a kind uses, whether it has a text, and whether it has modifiers.
// Click, for example, has one number, no text, and modifiers. These must agree with the fields
// StepDecoder fills for each kind.
StepArguments argumentsOf(Kind kind)
{
    switch (kind) {
    case Kind::SetText:
    case Kind::Insert:
    case Kind::Type:
    case Kind::Clip:
    case Kind::Primary:
        return {0, true, false};
    case Kind::Key:
        return {0, false, false};
    case Kind::Click:
        return {1, false, true};
    case Kind::Caret:
    case Kind::DoubleClick:
    case Kind::MiddleClick:
        return {1, false, false};
    case Kind::Select:
    case Kind::ImSelect:
        return {2, false, false};
    case Kind::Drag:
        return {3, false, false};
    case Kind::Commit:
        return {2, true, false};
    case Kind::Preedit:
        return {3, true, false};
    case Kind::Drop:
        return {1, true, false};
    }
    return {0, false, false};
}

// The order matters: a kind with one number uses a, one with two uses a and b.
constexpr std::array<int FieldStep::*, 3> numbers{&FieldStep::a, &FieldStep::b, &FieldStep::c};

const StepGrammar<FieldStep> grammar{kindNames, keyNames, argumentsOf, numbers};

} // namespace

QString StepScript::written(const FieldStep &step) { return grammar.written(step); }

QString StepScript::written(const FieldSteps &steps) { return grammar.written(steps); }

std::optional<FieldSteps> StepScript::read(const QString &line) { return grammar.read(line); }
