#pragma once

#include "fieldstep.h"

#include <optional>

// Steps written as one line of plain ASCII, as a table test keeps them:
//   setText "a"*4094 "\U0001f1eb\U0001f1f7bb"; caret 4094; key Delete
// Texts are double-quoted with \uXXXX, \UXXXXXXXX, \n, \t, \\ and \"
// escapes; a part may be repeated (*N) and parts follow one another.
namespace StepScript {
QString written(const FieldSteps &steps);
QString written(const FieldStep &step);
// The steps of a line, or nothing where it does not read.
std::optional<FieldSteps> read(const QString &line);
} // namespace StepScript
