#pragma once

#include <QLineEdit>

class QFontMetrics;
class QPainter;

// A single-line edit whose text assistive tools can read piece by piece at
// every offset, the end of the text included, and whose repaints (the caret's
// blink, a modifier key) cost the same for an address megabytes long as for
// a short one.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The height the line's text is centred in: the font's line height, or
    // the text's own ink where that is taller. Kept until the text, the
    // input method's preedit text or the font changes.
    int textHeight(const QFontMetrics &metrics);
    void forgetTextHeight();
    void drawPlaceholder(QPainter &painter, const QRect &line, const QFontMetrics &metrics) const;

    int textHeight_ = -1;
    QString textHeightPreedit_;
};
