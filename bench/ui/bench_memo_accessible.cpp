// Prints what assistive tools' queries and edits through the text area's
// accessible interface cost on one long paragraph, at its middle: the
// pieces by character, word, sentence and line before, at and after an
// offset, a stretch of text, the attributes, a selection, an insertion and
// a removal with the events they send, and the whole text, whose answer is
// the text itself. The paragraph is a snippet's long line of words, or
// sentences of words (SENTENCES=1). With QT=1 the same queries go to Qt's
// accessible interface of a plain-text edit holding the same text too, the
// two taking turns in each round. SIZE is the paragraph's length in
// mebicharacters (16 unless given), ROUNDS the rounds each figure is the
// median of (5).
#include "median.h"
#include "memoaccessible.h"
#include "memoaccessibleevents.h"
#include "memodocument.h"
#include "memotextview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QRect>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace {

// An unset variable and an empty one both give the fallback. Text that is not a number comes back
// as 0, not as the fallback, and the lower bound main puts on ROUNDS covers that case.
int setting(const char *name, int fallback)
{
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? fallback : value.toInt();
}

// Repeats four words in turn until the length is reached, then cuts to it exactly. For a length of
// 10, "width " and "<div> " make 12 characters, cut to "width <div".
QString longLine(int length, bool sentences)
{
    static const QString words[] = {
        QStringLiteral("width "), QStringLiteral("<div> "), QStringLiteral("a "), QStringLiteral("popup-window ")};
    static const QString prose[] = {
        QStringLiteral("Open "), QStringLiteral("the "), QStringLiteral("window, "), QStringLiteral("then wait. ")};
    QString line;
    // The longest word has 13 characters, so the last one added overshoots by at most 12 and the
    // spare 16 keep the string from growing again.
    line.reserve(length + 16);
    for (int i = 0; line.size() < length; ++i)
        line += sentences ? prose[i % 4] : words[i % 4];
    line.truncate(length);
    return line;
}

// A view whose lines are 80 characters each, laid out by nothing.
class FixedLinesView : public MemoTextView {
public:
    explicit FixedLinesView(QWidget *widget)
        : m_widget(widget)
    {
    }
    MemoDocument &document() override { return m_document; }
    const MemoDocument &document() const override { return m_document; }
    QWidget *viewport() const override { return m_widget; }
    // Cells are 7 by 14 pixels, and each line's cells lie at y 0: position 165 is column 5, so its
    // x is 35.
    QRect characterRect(int position) const override { return QRect(position % 80 * 7, 0, 7, 14); }
    int positionAt(const QPoint &) const override { return 0; }
    // Rounds down to a multiple of 80 counted from the paragraph's start, not the document's. In a
    // paragraph starting at 0, position 165 gives 165 - 5 = 160.
    int lineStart(int position) const override
    {
        const int start = m_document.paragraphStart(m_document.paragraphAt(position));
        return position - (position - start) % 80;
    }
    // The paragraph's end caps its last line: with 200 characters from 0, position 165 gives
    // min(200, 160 + 80) = 200.
    int lineEnd(int position) const override
    {
        const int index = m_document.paragraphAt(position);
        const int end = m_document.paragraphStart(index) + int(m_document.paragraph(index).size());
        return std::min(end, lineStart(position) + 80);
    }
    // The anchor has to go first, because the second call keeps it and moves only the other end.
    void setSelection(int anchor, int position) override
    {
        m_document.setPosition(anchor);
        m_document.setPosition(position, QTextCursor::KeepAnchor);
    }
    void ensureVisible(int) override {}
    bool isReadOnly() const override { return false; }

private:
    QWidget *m_widget;
    MemoDocument m_document;
};

// Reads nanoseconds and divides, so steps far shorter than a millisecond still give a usable
// figure.
double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // SIZE=16 makes 16,777,216 characters. The product is an int, so SIZE has to stay below 2048.
    const int size = setting("SIZE", 16) << 20;
    const int rounds = std::max(1, setting("ROUNDS", 5));
    const bool sentences = setting("SENTENCES", 0) != 0;
    std::printf("one paragraph of %d characters of %s, median of %d rounds\n", size,
        sentences ? "sentences" : "a snippet's words", rounds);

    QWidget widget;
    FixedLinesView view(&widget);
    view.document().appendLines({longLine(size, sentences)});
    auto *accessible = new MemoAccessible(&widget, &view);
    // Registering hands the interface to Qt's accessibility cache, which owns it from here on, so
    // nothing here deletes it.
    QAccessible::registerAccessibleInterface(accessible);
    MemoAccessibleEvents events(&widget, view.document());
    // Changes reach the events object while an edit runs, ahead of the edited() call that the two
    // editing figures make afterwards. The listener holds a reference, so the document must not be
    // edited once the events object is gone.
    view.document().setChangeListener([&events](const MemoChange &change) { events.changed(change); });
    const bool withQt = setting("QT", 0) != 0;
    QPlainTextEdit qt;
    if (withQt) {
        qt.resize(600, 400);
        qt.show();
        qt.setPlainText(longLine(size, sentences));
    }
    const int middle = size / 2;

    // One row of the table. The flag passed to work is true for MemoAccessible and false for Qt's
    // interface, and each vector gains one sample a round.
    struct Figure {
        const char *what;
        std::function<void(QAccessibleInterface *, bool)> work;
        std::vector<double> ours, qts;
    };
    // The queries write their bounds here and nobody reads them. The stored functions hold
    // references to both, so they must outlive the loop that runs them.
    int start = 0, end = 0;
    std::vector<Figure> figures;
    // Times the three calls together as one figure. The boundary is captured by value because it
    // is a parameter, gone by the time the stored function runs.
    const auto query = [&](const char *what, QAccessible::TextBoundaryType boundary) {
        figures.push_back({what,
            [&, boundary](QAccessibleInterface *interface, bool) {
                QAccessibleTextInterface *text = interface->textInterface();
                text->textBeforeOffset(middle, boundary, &start, &end);
                text->textAtOffset(middle, boundary, &start, &end);
                text->textAfterOffset(middle, boundary, &start, &end);
            },
            {}, {}});
    };
    query("characters before, at and after the middle", QAccessible::CharBoundary);
    query("words before, at and after the middle", QAccessible::WordBoundary);
    query("sentences before, at and after the middle", QAccessible::SentenceBoundary);
    query("lines before, at and after the middle", QAccessible::LineBoundary);
    figures.push_back({"a hundred characters at the middle",
        [&](QAccessibleInterface *interface, bool) { interface->textInterface()->text(middle, middle + 100); }, {},
        {}});
    figures.push_back({"attributes at the middle",
        [&](QAccessibleInterface *interface, bool) { interface->textInterface()->attributes(middle, &start, &end); },
        {}, {}});
    figures.push_back({"a selection at the middle",
        [&](QAccessibleInterface *interface, bool) {
            interface->textInterface()->setSelection(0, middle, middle + 10);
        },
        {}, {}});
    figures.push_back({"insert at the middle, with its events",
        [&](QAccessibleInterface *interface, bool ours) {
            interface->editableTextInterface()->insertText(middle, QStringLiteral("x"));
            // Only the measured interface needs this call, since the events object watches its
            // document and not Qt's edit.
            if (ours)
                events.edited(MemoAccessibleEvents::Edit::PutIn);
        },
        {}, {}});
    // Has to follow the insertion in the list: it takes out the "x" just put in, so every round
    // starts from the same text and length.
    figures.push_back({"delete at the middle, with its events",
        [&](QAccessibleInterface *interface, bool ours) {
            interface->editableTextInterface()->deleteText(middle, middle + 1);
            if (ours)
                events.edited(MemoAccessibleEvents::Edit::TakenOut);
        },
        {}, {}});
    figures.push_back({"the paragraph at the middle (the whole text)",
        [&](QAccessibleInterface *interface, bool) {
            interface->textInterface()->textAtOffset(middle, QAccessible::ParagraphBoundary, &start, &end);
        },
        {}, {}});
    QAccessibleInterface *qtInterface = withQt ? QAccessible::queryAccessibleInterface(&qt) : nullptr;
    for (int round = 0; round < rounds; ++round) {
        for (Figure &figure : figures) {
            figure.ours.push_back(millisecondsOf([&] { figure.work(accessible, true); }));
            if (withQt)
                figure.qts.push_back(millisecondsOf([&] { figure.work(qtInterface, false); }));
        }
    }
    std::printf("%-50s %13s%s\n", "", "ours", withQt ? "            Qt's" : "");
    // The samples are moved into median, so each row can be printed only once.
    for (Figure &figure : figures) {
        std::printf("%-50s %10.3f ms", figure.what, median(std::move(figure.ours)));
        if (withQt)
            std::printf(" %12.3f ms", median(std::move(figure.qts)));
        std::printf("\n");
    }
    // Insertions and removals balance, so the interface's count and the document's end should
    // still agree. A mismatch makes the exit status 1, after the figures are printed.
    return accessible->textInterface()->characterCount() == view.document().endPosition() ? 0 : 1;
}
