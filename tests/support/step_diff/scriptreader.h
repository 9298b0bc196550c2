#pragma once

#include "steptext.h"

#include <QString>
#include <Qt>

#include <optional>

// Reads a line of steps token by token: words, numbers, modifiers and texts
// as ScriptWords writes them. Blanks between tokens are skipped.
class ScriptReader {
public:
    explicit ScriptReader(const QString &line);

    bool atEnd();
    // Takes the character where it comes next.
    bool take(QChar c);
    // Takes the word where it is the one expected.
    bool takeWord(const QString &expected);
    // The next run of letters, digits, '+', '_' and '-'.
    QString word();
    std::optional<int> number();
    // A word of modifiers joined by '+', where one follows.
    std::optional<Qt::KeyboardModifiers> modifiers();
    // Quoted parts, each perhaps repeated (*N); nothing where one does not
    // read.
    std::optional<StepText> text();

private:
    void skipBlanks();
    std::optional<QString> quotedPiece();

    const QString &m_line;
    qsizetype m_at = 0;
};
