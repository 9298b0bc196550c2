#pragma once

#include <QString>

#include <vector>

// One part of a text in a step: a piece repeated, so that a text of many
// thousand characters reads as a short row.
struct TextPart {
    QString piece;
    int repeat = 1;
    bool operator==(const TextPart &) const = default;
};
using StepText = std::vector<TextPart>;

// The whole text its parts make.
QString expanded(const StepText &text);
