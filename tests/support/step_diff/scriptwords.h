#pragma once

#include "steptext.h"

#include <QStringList>
#include <Qt>

#include <optional>
#include <span>
#include <utility>

// The words a line of steps is written in: texts of quoted parts, keys and
// modifiers. Each harness names the keys its steps press.
namespace ScriptWords {
using KeyNames = std::span<const std::pair<Qt::Key, const char *>>;

// A text as double-quoted parts, "piece"*N for a repeated one, with \t, \n,
// \\, \" and \uXXXX or \UXXXXXXXX for what is not printable ASCII.
QString writtenText(const StepText &text);
// The modifiers as "Ctrl+Shift+", empty for none.
QString modifierPrefix(Qt::KeyboardModifiers modifiers);
// A key as "Ctrl+Left", or its code where the names have none.
QString keyName(Qt::Key key, Qt::KeyboardModifiers modifiers, KeyNames names);
// The modifiers named by each of the words, or nothing where one is not a
// modifier's name.
std::optional<Qt::KeyboardModifiers> readModifiers(const QStringList &words);
// The key and modifiers a name as keyName writes it stands for.
std::optional<std::pair<Qt::Key, Qt::KeyboardModifiers>> readKey(const QString &name, KeyNames names);
} // namespace ScriptWords
