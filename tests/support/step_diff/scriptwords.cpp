/*
 * Turns texts, keys and modifiers into the words of a script line, and key and modifier words back
 * into values; ScriptReader reads the quoted texts. Writing and reading go through the same name
 * tables, so a name changed there changes both ways. What is written is printable ASCII, given
 * that the key names are.
 */
#include "scriptwords.h"

#include <array>

namespace {

// The order here is the order written, Ctrl+Shift+Alt; reading accepts them in any order.
constexpr std::array<std::pair<Qt::KeyboardModifier, const char *>, 3> modifierNames{
    {{Qt::ControlModifier, "Ctrl"}, {Qt::ShiftModifier, "Shift"}, {Qt::AltModifier, "Alt"}}};

QString quoted(const QString &piece)
{
    QString out = QStringLiteral("\"");
    // Goes by code points, not QChars, so that a surrogate pair becomes a single \U escape.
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

} // namespace

QString ScriptWords::writtenText(const StepText &text)
{
    QStringList parts;
    for (const TextPart &part : text)
        parts << (part.repeat == 1 ? quoted(part.piece) : quoted(part.piece) + QStringLiteral("*%1").arg(part.repeat));
    // No parts still need a token on the line, hence the empty quotes.
    return parts.isEmpty() ? QStringLiteral("\"\"") : parts.join(u' ');
}

QString ScriptWords::modifierPrefix(Qt::KeyboardModifiers modifiers)
{
    QString name;
    for (const auto &[modifier, text] : modifierNames)
        if (modifiers & modifier)
            name += QLatin1String(text) + u'+';
    return name;
}

QString ScriptWords::keyName(Qt::Key key, Qt::KeyboardModifiers modifiers, KeyNames names)
{
    const QString name = modifierPrefix(modifiers);
    for (const auto &[each, text] : names)
        if (each == key)
            return name + QLatin1String(text);
    // A key without a name is written as its decimal code, which readKey accepts: Ctrl with
    // Qt::Key_Tab gives "Ctrl+16777217" if the table lacks Tab.
    return name + QString::number(int(key));
}

// An empty list gives no modifiers, not a failure; a single unknown word fails the whole list.
std::optional<Qt::KeyboardModifiers> ScriptWords::readModifiers(const QStringList &words)
{
    Qt::KeyboardModifiers modifiers;
    for (const QString &word : words) {
        bool known = false;
        for (const auto &[modifier, text] : modifierNames)
            if (word == QLatin1String(text)) {
                modifiers |= modifier;
                known = true;
            }
        if (!known)
            return std::nullopt;
    }
    return modifiers;
}

std::optional<std::pair<Qt::Key, Qt::KeyboardModifiers>> ScriptWords::readKey(const QString &name, KeyNames names)
{
    QStringList parts = name.split(u'+');
    // split gives at least one part, so there is a last one to take; for "End" no modifier words
    // remain.
    const QString last = parts.takeLast();
    const std::optional<Qt::KeyboardModifiers> modifiers = readModifiers(parts);
    if (!modifiers)
        return std::nullopt;
    for (const auto &[key, text] : names)
        if (last == QLatin1String(text))
            return std::pair{key, *modifiers};
    // Names are tried first, and only then is the word read as a key code.
    bool ok = false;
    const int code = last.toInt(&ok);
    return ok ? std::optional(std::pair{Qt::Key(code), *modifiers}) : std::nullopt;
}
