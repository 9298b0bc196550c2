#include "stepscript.h"

#include "scriptreader.h"
#include "scriptwords.h"

#include <QStringList>

#include <array>
#include <utility>

namespace {

using Kind = FieldStep::Kind;

constexpr std::array<std::pair<Kind, const char *>, 16> kindNames{{{Kind::SetText, "setText"}, {Kind::Insert, "insert"},
    {Kind::Type, "type"}, {Kind::Key, "key"}, {Kind::Caret, "caret"}, {Kind::Select, "select"}, {Kind::Clip, "clip"},
    {Kind::Primary, "primary"}, {Kind::Click, "click"}, {Kind::DoubleClick, "doubleClick"},
    {Kind::MiddleClick, "middleClick"}, {Kind::Drag, "drag"}, {Kind::Commit, "commit"}, {Kind::Preedit, "preedit"},
    {Kind::ImSelect, "imSelect"}, {Kind::Drop, "drop"}}};

constexpr std::array<std::pair<Qt::Key, const char *>, 22> keyNames{{{Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"},
    {Qt::Key_Home, "Home"}, {Qt::Key_End, "End"}, {Qt::Key_Backspace, "Backspace"}, {Qt::Key_Delete, "Delete"},
    {Qt::Key_Insert, "Insert"}, {Qt::Key_Up, "Up"}, {Qt::Key_Down, "Down"}, {Qt::Key_Return, "Return"},
    {Qt::Key_Escape, "Escape"}, {Qt::Key_A, "A"}, {Qt::Key_C, "C"}, {Qt::Key_V, "V"}, {Qt::Key_X, "X"},
    {Qt::Key_Z, "Z"}, {Qt::Key_Y, "Y"}, {Qt::Key_K, "K"}, {Qt::Key_U, "U"}, {Qt::Key_Direction_L, "Direction_L"},
    {Qt::Key_Direction_R, "Direction_R"}, {Qt::Key_unknown, "unknown"}}};

// How many numbers each kind takes, and whether a text.
struct Arguments {
    int numbers;
    bool text;
};

Arguments argumentsOf(Kind kind)
{
    switch (kind) {
    case Kind::SetText:
    case Kind::Insert:
    case Kind::Type:
    case Kind::Clip:
    case Kind::Primary:
        return {0, true};
    case Kind::Key:
        return {0, false};
    case Kind::Caret:
    case Kind::Click:
    case Kind::DoubleClick:
    case Kind::MiddleClick:
        return {1, false};
    case Kind::Select:
    case Kind::ImSelect:
        return {2, false};
    case Kind::Drag:
        return {3, false};
    case Kind::Commit:
        return {2, true};
    case Kind::Preedit:
        return {3, true};
    case Kind::Drop:
        return {1, true};
    }
    return {0, false};
}

} // namespace

QString StepScript::written(const FieldStep &step)
{
    QString line;
    for (const auto &[kind, name] : kindNames)
        if (kind == step.kind)
            line = QLatin1String(name);
    if (step.kind == Kind::Key)
        return line + u' ' + ScriptWords::keyName(step.key, step.modifiers, keyNames);
    const Arguments arguments = argumentsOf(step.kind);
    if (arguments.text)
        line += u' ' + ScriptWords::writtenText(step.text);
    const int numbers[] = {step.a, step.b, step.c};
    for (int i = 0; i < arguments.numbers; ++i)
        line += u' ' + QString::number(numbers[i]);
    if (step.kind == Kind::Click && (step.modifiers & Qt::ShiftModifier))
        line += QStringLiteral(" Shift");
    return line;
}

QString StepScript::written(const FieldSteps &steps)
{
    QStringList lines;
    for (const FieldStep &step : steps)
        lines << written(step);
    return lines.join(QStringLiteral("; "));
}

std::optional<FieldSteps> StepScript::read(const QString &line)
{
    FieldSteps steps;
    ScriptReader reader(line);
    while (!reader.atEnd()) {
        const QString name = reader.word();
        FieldStep step;
        bool known = false;
        for (const auto &[kind, text] : kindNames)
            if (name == QLatin1String(text)) {
                step.kind = kind;
                known = true;
            }
        if (!known)
            return std::nullopt;
        if (step.kind == Kind::Key) {
            const auto key = ScriptWords::readKey(reader.word(), keyNames);
            if (!key)
                return std::nullopt;
            std::tie(step.key, step.modifiers) = *key;
        } else {
            const Arguments arguments = argumentsOf(step.kind);
            if (arguments.text) {
                std::optional<StepText> text = reader.text();
                if (!text)
                    return std::nullopt;
                step.text = *text;
            }
            int *numbers[] = {&step.a, &step.b, &step.c};
            for (int i = 0; i < arguments.numbers; ++i) {
                const std::optional<int> number = reader.number();
                if (!number)
                    return std::nullopt;
                *numbers[i] = *number;
            }
        }
        if (step.kind == Kind::Click && reader.takeWord(QStringLiteral("Shift")))
            step.modifiers = Qt::ShiftModifier;
        steps.push_back(step);
        if (!reader.atEnd() && !reader.take(u';'))
            return std::nullopt;
    }
    return steps;
}
