#pragma once

#include "memoundertest.h"

#include <memory>

class QPlainTextEdit;

// Qt's own text area, driven as the output window drives its text area:
// the reference the text area under test is compared with.
class QtMemo : public MemoUnderTest {
public:
    explicit QtMemo(QWidget *parent);
    ~QtMemo() override;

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
    class Edit;
    Edit *m_edit;
};
