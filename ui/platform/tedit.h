#pragma once

#include <QLineEdit>

// A single-line edit whose text assistive tools can read piece by piece at
// every offset, the end of the text included.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent = nullptr);
};
