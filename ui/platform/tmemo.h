#pragma once

#include <QPlainTextEdit>

class QTextBlock;

// A multi-line plain-text area whose copies, by Ctrl+C, drag or the X11
// selection, carry plain text only.
class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TMemo(QWidget *parent = nullptr);

    // The selection, or the whole text, with line breaks between lines.
    QString selectedPlainText() const;
    QString wholePlainText() const;

    // Selects the whole text and, where the window system has a primary
    // selection (X11) and there is text, offers it there too, as a
    // selection made by hand is.
    void selectWholeText();

    // Appends the lines one by one, each as a new last line, and leaves the
    // caret at the start of the last. The document lays itself out once, at
    // the end, and each line keeps its shaped text: otherwise every repaint,
    // caret move and selection shapes a line megabytes long again. Lines
    // moved in are released one by one once the document holds their copy,
    // before the layout.
    void appendLines(QStringList lines);

protected:
    QMimeData *createMimeDataFromSelection() const override;
    void paintEvent(QPaintEvent *event) override;

private:
    // A line megabytes long that does not wrap (it has no blanks) is drawn
    // only where it is in view; everything else is painted by Qt.
    bool hasLongLineIn(const QRect &area) const;
    void paintWithLongLines(const QRect &area);
    // Whether the paragraph reads left to right in one direction and holds
    // no character of two code units, as the drawing of a long line in view
    // only takes for granted; it keeps its answer for the paragraph's
    // latest revision.
    bool readsOneWay(const QTextBlock &block) const;

    struct OneWayAnswer {
        int blockNumber = -1, revision = -1;
        bool oneWay = false;
    };
    mutable OneWayAnswer m_oneWay;
};
