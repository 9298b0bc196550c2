/*
 * Reads tokens from a line through one shared position, m_at, which each call moves forward.
 * takeWord and modifiers put it back when they do not match, so that a caller can try something
 * else; number and text do not, so their failure means the line does not read.
 */
#include "scriptreader.h"

#include "scriptwords.h"

// Keeps a reference to the line, not a copy: the string must outlive the reader.
ScriptReader::ScriptReader(const QString &line)
    : m_line(line)
{
}

bool ScriptReader::atEnd()
{
    skipBlanks();
    return m_at >= m_line.size();
}

bool ScriptReader::take(QChar c)
{
    skipBlanks();
    if (m_at < m_line.size() && m_line.at(m_at) == c) {
        ++m_at;
        return true;
    }
    return false;
}

bool ScriptReader::takeWord(const QString &expected)
{
    const qsizetype start = m_at;
    // Compares the whole word, so "click" is not taken from "clicks".
    if (word() == expected)
        return true;
    m_at = start;
    return false;
}

QString ScriptReader::word()
{
    skipBlanks();
    const qsizetype start = m_at;
    while (m_at < m_line.size() &&
        (m_line.at(m_at).isLetterOrNumber() || m_line.at(m_at) == u'+' || m_line.at(m_at) == u'_' ||
            m_line.at(m_at) == u'-'))
        ++m_at;
    return m_line.mid(start, m_at - start);
}

std::optional<int> ScriptReader::number()
{
    bool ok = false;
    // "40px" is one word and fails as a whole; a leading '-' belongs to the word, so negative
    // numbers read.
    const int value = word().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<Qt::KeyboardModifiers> ScriptReader::modifiers()
{
    const qsizetype start = m_at;
    const QString next = word();
    // A word starting like a number is left for number() to read.
    if (!next.isEmpty() && !next.front().isDigit() && next.front() != u'-')
        if (const auto modifiers = ScriptWords::readModifiers(next.split(u'+')))
            return modifiers;
    m_at = start;
    return std::nullopt;
}

std::optional<StepText> ScriptReader::text()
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
            // Zero is a valid repeat, a negative one is not.
            if (!repeat || *repeat < 0)
                return std::nullopt;
            part.repeat = *repeat;
        }
        if (!part.piece.isEmpty() || text.empty())
            text.push_back(part);
        skipBlanks();
    }
    // A lone "" stands for the empty text, which is how writtenText writes it.
    if (text.size() == 1 && text.front().piece.isEmpty())
        text.clear();
    return text;
}

void ScriptReader::skipBlanks()
{
    while (m_at < m_line.size() && m_line.at(m_at) == u' ')
        ++m_at;
}

// Expects m_at on the opening quote and skips it unchecked.
std::optional<QString> ScriptReader::quotedPiece()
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
        // May pass the end when digits are cut short; the check after the loop then rejects the
        // line.
        m_at += digits;
        // A code above 0xffff becomes two QChars, a surrogate pair.
        piece += QString::fromUcs4(&code, 1);
    }
    if (m_at >= m_line.size())
        return std::nullopt;
    ++m_at;
    return piece;
}
