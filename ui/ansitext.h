#pragma once

#include <QStringView>

#include <string>

// Replaces out with text as the program's 8-bit text (UTF-8, byte for byte
// what QString::toUtf8 writes: a lone surrogate becomes '?'), reusing out's
// buffer and touching no other buffer of the text's size.
void assignAnsiText(std::string &out, QStringView text);
