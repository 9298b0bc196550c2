#pragma once

#include <QStringList>
#include <Qt>

class QScrollBar;
class QWidget;

// A text area as the harness drives it: the widget that takes the keys, the
// viewport that takes the mouse and shows the text, its scroll bars, and the
// calls the output window makes. Each widget compared has one of these.
class MemoUnderTest {
public:
    virtual ~MemoUnderTest() = default;

    virtual QWidget &widget() = 0;
    virtual QWidget &viewport() = 0;
    virtual QScrollBar &scrollBar(Qt::Orientation orientation) = 0;

    virtual QString text() const = 0;
    virtual int position() const = 0;
    virtual int anchor() const = 0;
    // Selects from the anchor to the position, the caret there and in view.
    virtual void select(int anchor, int position) = 0;

    // What the output window does: empties the text area, appends the
    // snippet's lines, "Select All" and "Copy".
    virtual void clear() = 0;
    virtual void appendLines(const QStringList &lines) = 0;
    virtual void selectAll() = 0;
    virtual void copy() = 0;
};
