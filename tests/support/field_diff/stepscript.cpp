#include "stepscript.h"

#include <QStringList>

#include <array>
#include <utility>

QString expanded(const StepText &text)
{
    QString whole;
    for (const TextPart &part : text)
        whole += part.piece.repeated(part.repeat);
    return whole;
}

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

constexpr std::array<std::pair<Qt::KeyboardModifier, const char *>, 3> modifierNames{
    {{Qt::ControlModifier, "Ctrl"}, {Qt::ShiftModifier, "Shift"}, {Qt::AltModifier, "Alt"}}};

QString quoted(const QString &piece)
{
    QString out = QStringLiteral("\"");
    for (const char32_t c : piece.toUcs4()) {
        if (c == '"' || c == '\\')
            out += u'\\' + QChar(c);
        else if (c == '\t')
            out += QStringLiteral("\\t");
        else if (c >= 0x20 && c < 0x7f)
            out += QChar(c);
        else if (c <= 0xffff)
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
    }
    return out + u'"';
}

QString writtenText(const StepText &text)
{
    QStringList parts;
    for (const TextPart &part : text)
        parts << (part.repeat == 1 ? quoted(part.piece) : quoted(part.piece) + QStringLiteral("*%1").arg(part.repeat));
    return parts.isEmpty() ? QStringLiteral("\"\"") : parts.join(u' ');
}

QString keyName(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QString name;
    for (const auto &[modifier, text] : modifierNames)
        if (modifiers & modifier)
            name += QLatin1String(text) + u'+';
    for (const auto &[each, text] : keyNames)
        if (each == key)
            return name + QLatin1String(text);
    return name + QString::number(int(key));
}

// Reads a line token by token.
class Reader {
public:
    explicit Reader(const QString &line)
        : m_line(line)
    {
    }
    bool atEnd()
    {
        skipBlanks();
        return m_at >= m_line.size();
    }
    bool take(QChar c)
    {
        skipBlanks();
        if (m_at < m_line.size() && m_line.at(m_at) == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool takeWord(const QString &expected)
    {
        const qsizetype start = m_at;
        if (word() == expected)
            return true;
        m_at = start;
        return false;
    }
    QString word()
    {
        skipBlanks();
        const qsizetype start = m_at;
        while (m_at < m_line.size() &&
            (m_line.at(m_at).isLetterOrNumber() || m_line.at(m_at) == u'+' || m_line.at(m_at) == u'_' ||
                m_line.at(m_at) == u'-'))
            ++m_at;
        return m_line.mid(start, m_at - start);
    }
    std::optional<int> number()
    {
        bool ok = false;
        const int value = word().toInt(&ok);
        return ok ? std::optional<int>(value) : std::nullopt;
    }
    std::optional<StepText> text()
    {
        StepText text;
        skipBlanks();
        while (m_at < m_line.size() && m_line.at(m_at) == u'"') {
            std::optional<QString> piece = quotedPiece();
            if (!piece)
                return std::nullopt;
            TextPart part{*piece, 1};
            if (take(u'*')) {
                const std::optional<int> repeat = number();
                if (!repeat || *repeat < 0)
                    return std::nullopt;
                part.repeat = *repeat;
            }
            if (!part.piece.isEmpty() || text.empty())
                text.push_back(part);
            skipBlanks();
        }
        if (text.size() == 1 && text.front().piece.isEmpty())
            text.clear();
        return text;
    }

private:
    void skipBlanks()
    {
        while (m_at < m_line.size() && m_line.at(m_at) == u' ')
            ++m_at;
    }
    std::optional<QString> quotedPiece()
    {
        QString piece;
        ++m_at;
        while (m_at < m_line.size() && m_line.at(m_at) != u'"') {
            const QChar c = m_line.at(m_at++);
            if (c != u'\\') {
                piece += c;
                continue;
            }
            if (m_at >= m_line.size())
                return std::nullopt;
            const QChar escape = m_line.at(m_at++);
            const int digits = escape == u'u' ? 4 : escape == u'U' ? 8 : 0;
            if (digits == 0) {
                piece += escape == u't' ? QChar(u'\t') : escape;
                continue;
            }
            bool ok = false;
            const char32_t code = m_line.mid(m_at, digits).toUInt(&ok, 16);
            if (!ok || code > 0x10ffff)
                return std::nullopt;
            m_at += digits;
            piece += QString::fromUcs4(&code, 1);
        }
        if (m_at >= m_line.size())
            return std::nullopt;
        ++m_at;
        return piece;
    }

    const QString &m_line;
    qsizetype m_at = 0;
};

std::optional<std::pair<Qt::Key, Qt::KeyboardModifiers>> readKey(const QString &name)
{
    QStringList parts = name.split(u'+');
    const QString last = parts.takeLast();
    Qt::KeyboardModifiers modifiers;
    for (const QString &part : parts) {
        bool known = false;
        for (const auto &[modifier, text] : modifierNames)
            if (part == QLatin1String(text)) {
                modifiers |= modifier;
                known = true;
            }
        if (!known)
            return std::nullopt;
    }
    for (const auto &[key, text] : keyNames)
        if (last == QLatin1String(text))
            return std::pair{key, modifiers};
    bool ok = false;
    const int code = last.toInt(&ok);
    return ok ? std::optional(std::pair{Qt::Key(code), modifiers}) : std::nullopt;
}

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
        return line + u' ' + keyName(step.key, step.modifiers);
    const Arguments arguments = argumentsOf(step.kind);
    if (arguments.text)
        line += u' ' + writtenText(step.text);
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
    Reader reader(line);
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
            const auto key = readKey(reader.word());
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
