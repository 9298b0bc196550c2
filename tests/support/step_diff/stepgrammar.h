#pragma once

#include "scriptreader.h"
#include "scriptwords.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

// What a step of a kind takes after its name: a text first where it takes
// one, then so many numbers, then modifiers where they may follow.
struct StepArguments {
    int numbers = 0;
    bool text = false, modifiers = false;
};

// How one harness's steps are written as a line: the names of their kinds
// and keys, the arguments of each kind and the step's numbers in the order
// they are written. A key step is its kind's name and a key's name.
template <typename Step>
struct StepGrammar {
    using Kind = typename Step::Kind;
    std::span<const std::pair<Kind, const char *>> kinds;
    ScriptWords::KeyNames keys;
    StepArguments (*argumentsOf)(Kind);
    std::span<int Step::*const> numbers;

    QString written(const Step &step) const
    {
        QString line;
        for (const auto &[kind, name] : kinds)
            if (kind == step.kind)
                line = QLatin1String(name);
        if (step.kind == Kind::Key)
            return line + u' ' + ScriptWords::keyName(step.key, step.modifiers, keys);
        const StepArguments arguments = argumentsOf(step.kind);
        if (arguments.text)
            line += u' ' + ScriptWords::writtenText(step.text);
        for (int i = 0; i < arguments.numbers; ++i)
            line += u' ' + QString::number(step.*numbers[i]);
        if (arguments.modifiers && step.modifiers) {
            QString modifiers = ScriptWords::modifierPrefix(step.modifiers);
            modifiers.chop(1);
            line += u' ' + modifiers;
        }
        return line;
    }

    QString written(const std::vector<Step> &steps) const
    {
        QStringList lines;
        for (const Step &step : steps)
            lines << written(step);
        return lines.join(QStringLiteral("; "));
    }

    // The steps of a line, or nothing where it does not read.
    std::optional<std::vector<Step>> read(const QString &line) const
    {
        std::vector<Step> steps;
        ScriptReader reader(line);
        while (!reader.atEnd()) {
            std::optional<Step> step = readStep(reader);
            if (!step)
                return std::nullopt;
            steps.push_back(*step);
            if (!reader.atEnd() && !reader.take(u';'))
                return std::nullopt;
        }
        return steps;
    }

private:
    std::optional<Step> readStep(ScriptReader &reader) const
    {
        const QString name = reader.word();
        Step step;
        bool known = false;
        for (const auto &[kind, text] : kinds)
            if (name == QLatin1String(text)) {
                step.kind = kind;
                known = true;
            }
        if (!known)
            return std::nullopt;
        if (step.kind == Kind::Key) {
            const auto key = ScriptWords::readKey(reader.word(), keys);
            if (!key)
                return std::nullopt;
            std::tie(step.key, step.modifiers) = *key;
            return step;
        }
        const StepArguments arguments = argumentsOf(step.kind);
        if (arguments.text) {
            std::optional<StepText> text = reader.text();
            if (!text)
                return std::nullopt;
            step.text = *text;
        }
        for (int i = 0; i < arguments.numbers; ++i) {
            const std::optional<int> number = reader.number();
            if (!number)
                return std::nullopt;
            step.*numbers[i] = *number;
        }
        if (arguments.modifiers)
            if (const auto modifiers = reader.modifiers())
                step.modifiers = *modifiers;
        return step;
    }
};
