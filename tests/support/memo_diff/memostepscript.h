#pragma once

#include "memostep.h"

#include <optional>

// Steps written as one line of plain ASCII, as a table test keeps them:
//   generate "http://www.example.com/" "a"*20000; key End; click 40 30 Shift
// Texts are double-quoted with \uXXXX, \UXXXXXXXX, \n, \t, \\ and \"
// escapes; a part may be repeated (*N) and parts follow one another.
namespace MemoStepScript {
QString written(const MemoSteps &steps);
QString written(const MemoStep &step);
// The steps of a line, or nothing where it does not read.
std::optional<MemoSteps> read(const QString &line);
} // namespace MemoStepScript
