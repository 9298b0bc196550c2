#include "memostepscript.h"

#include "scriptreader.h"
#include "scriptwords.h"

#include <QStringList>

#include <array>
#include <utility>

namespace {

using Kind = MemoStep::Kind;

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

// How many numbers each kind takes, whether a text, and whether modifiers
// may follow.
struct Arguments {
    int numbers;
    bool text, modifiers;
};

Arguments argumentsOf(Kind kind)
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
    return {0, false, false};
}

} // namespace

QString MemoStepScript::written(const MemoStep &step)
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
    const int numbers[] = {step.a, step.b, step.c, step.d};
    for (int i = 0; i < arguments.numbers; ++i)
        line += u' ' + QString::number(numbers[i]);
    if (arguments.modifiers && step.modifiers) {
        QString modifiers = ScriptWords::modifierPrefix(step.modifiers);
        modifiers.chop(1);
        line += u' ' + modifiers;
    }
    return line;
}

QString MemoStepScript::written(const MemoSteps &steps)
{
    QStringList lines;
    for (const MemoStep &step : steps)
        lines << written(step);
    return lines.join(QStringLiteral("; "));
}

std::optional<MemoSteps> MemoStepScript::read(const QString &line)
{
    MemoSteps steps;
    ScriptReader reader(line);
    while (!reader.atEnd()) {
        const QString name = reader.word();
        MemoStep step;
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
            int *numbers[] = {&step.a, &step.b, &step.c, &step.d};
            for (int i = 0; i < arguments.numbers; ++i) {
                const std::optional<int> number = reader.number();
                if (!number)
                    return std::nullopt;
                *numbers[i] = *number;
            }
            if (arguments.modifiers)
                if (const auto modifiers = reader.modifiers())
                    step.modifiers = *modifiers;
        }
        steps.push_back(step);
        if (!reader.atEnd() && !reader.take(u';'))
            return std::nullopt;
    }
    return steps;
}
