#pragma once

#include "memosnapshot.h"
#include "memostep.h"

#include <QSize>

#include <functional>
#include <memory>

class MemoUnderTest;
class QWidget;

// Qt's text area and the text area under test side by side, of one size,
// font and palette, set up as the output window's, in a window of their
// own: each step is done to both, each starting from the same clipboard and
// primary selection and holding the focus, and what each then shows is
// taken.
class MemoPair {
public:
    using Maker = std::function<std::unique_ptr<MemoUnderTest>(QWidget *parent)>;
    explicit MemoPair(const Maker &ours);
    ~MemoPair();
    MemoPair(const MemoPair &) = delete;
    MemoPair &operator=(const MemoPair &) = delete;

    struct Snapshots {
        MemoSnapshot qt, ours;
    };
    Snapshots step(const MemoStep &step);
    Snapshots snapshots();
    // Sets both to what Qt's text area holds, afresh: its text as lines,
    // then its caret and anchor by the keyboard from the start.
    Snapshots resynchronised();

    static constexpr QSize memoSize{609, 289};
    // Sizes a step may give both.
    static constexpr QSize largest{800, 420};

private:
    void restoreClipboards() const;
    static void settle();

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<MemoUnderTest> m_qt, m_ours;
    // What the clipboard and the primary selection held before the step.
    QString m_clipboard, m_primary;
};
