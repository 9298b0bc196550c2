#pragma once

#include "memoundertest.h"

#include <memory>

class TMemo;

// The output window's text area, driven as the output window drives it.
class TMemoUnderTest : public MemoUnderTest {
public:
    explicit TMemoUnderTest(QWidget *parent);
    ~TMemoUnderTest() override;

    QWidget &widget() override;
    QWidget &viewport() override;
    QScrollBar &scrollBar(Qt::Orientation orientation) override;
    QString text() const override;
    int position() const override;
    int anchor() const override;
    void select(int anchor, int position) override;
    void clear() override;
    void appendLines(const QStringList &lines) override;
    void selectAll() override;
    void copy() override;

private:
    TMemo *m_memo;
};

// The text area the harness compares with Qt's: a text area that replaces
// the output window's gives its own adapter here.
std::unique_ptr<MemoUnderTest> memoUnderTest(QWidget *parent);
