#include "memostepscript.h"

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
        else if (c == '\n')
            out += QStringLiteral("\\n");
        else if (c >= 0x20 && c < 0x7f)
            out += QChar(c);
        else if (c <= 0xffff)
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
    }
    return out + u'"';
}

QString writtenText(const MemoText &text)
{
    QStringList parts;
    for (const MemoTextPart &part : text)
        parts << (part.repeat == 1 ? quoted(part.piece) : quoted(part.piece) + QStringLiteral("*%1").arg(part.repeat));
    return parts.isEmpty() ? QStringLiteral("\"\"") : parts.join(u' ');
}

QString modifierPrefix(Qt::KeyboardModifiers modifiers)
{
    QString name;
    for (const auto &[modifier, text] : modifierNames)
        if (modifiers & modifier)
            name += QLatin1String(text) + u'+';
    return name;
}

QString keyName(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const QString name = modifierPrefix(modifiers);
    for (const auto &[each, text] : keyNames)
        if (each == key)
            return name + QLatin1String(text);
    return name + QString::number(int(key));
}

std::optional<Qt::KeyboardModifiers> readModifiers(const QStringList &parts)
{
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
    return modifiers;
}

std::optional<std::pair<Qt::Key, Qt::KeyboardModifiers>> readKey(const QString &name)
{
    QStringList parts = name.split(u'+');
    const QString last = parts.takeLast();
    const std::optional<Qt::KeyboardModifiers> modifiers = readModifiers(parts);
    if (!modifiers)
        return std::nullopt;
    for (const auto &[key, text] : keyNames)
        if (last == QLatin1String(text))
            return std::pair{key, *modifiers};
    bool ok = false;
    const int code = last.toInt(&ok);
    return ok ? std::optional(std::pair{Qt::Key(code), *modifiers}) : std::nullopt;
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
    // A word of modifiers joined by '+', where one follows.
    std::optional<Qt::KeyboardModifiers> modifiers()
    {
        const qsizetype start = m_at;
        const QString next = word();
        if (!next.isEmpty() && !next.front().isDigit() && next.front() != u'-')
            if (const auto modifiers = readModifiers(next.split(u'+')))
                return modifiers;
        m_at = start;
        return std::nullopt;
    }
    std::optional<int> number()
    {
        bool ok = false;
        const int value = word().toInt(&ok);
        return ok ? std::optional<int>(value) : std::nullopt;
    }
    std::optional<MemoText> text()
    {
        MemoText text;
        skipBlanks();
        while (m_at < m_line.size() && m_line.at(m_at) == u'"') {
            std::optional<QString> piece = quotedPiece();
            if (!piece)
                return std::nullopt;
            MemoTextPart part{*piece, 1};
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
                piece += escape == u't' ? QChar(u'\t') : escape == u'n' ? QChar(u'\n') : escape;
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
        return line + u' ' + keyName(step.key, step.modifiers);
    const Arguments arguments = argumentsOf(step.kind);
    if (arguments.text)
        line += u' ' + writtenText(step.text);
    const int numbers[] = {step.a, step.b, step.c, step.d};
    for (int i = 0; i < arguments.numbers; ++i)
        line += u' ' + QString::number(numbers[i]);
    if (arguments.modifiers && step.modifiers) {
        QString modifiers = modifierPrefix(step.modifiers);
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
    Reader reader(line);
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
            const auto key = readKey(reader.word());
            if (!key)
                return std::nullopt;
            std::tie(step.key, step.modifiers) = *key;
        } else {
            const Arguments arguments = argumentsOf(step.kind);
            if (arguments.text) {
                std::optional<MemoText> text = reader.text();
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
