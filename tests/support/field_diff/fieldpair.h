#pragma once

#include "fieldsnapshot.h"
#include "fieldstep.h"

#include <QSize>

#include <functional>
#include <memory>

class QLineEdit;
class QWidget;
class TEdit;

// Qt's line edit and the address field side by side, of one size, font,
// palette and style, in a window of their own: each step is done to both,
// each starting from the same clipboard and primary selection, and what
// each then shows is taken. Neither has the focus: a line edit drops its
// selection when it loses the focus, so the two cannot take turns, and the
// pictures show no caret.
class FieldPair {
public:
    FieldPair();
    ~FieldPair();
    FieldPair(const FieldPair &) = delete;
    FieldPair &operator=(const FieldPair &) = delete;

    struct Snapshots {
        FieldSnapshot qt, ours;
    };
    // Does the step to both fields; where the step is a key and qtInstead
    // returns true, what it did to Qt's line edit stands for the key press.
    Snapshots step(const FieldStep &step, const std::function<bool(QLineEdit &)> &qtInstead);
    Snapshots snapshots();
    // Sets both fields to what Qt's line edit shows (its text, caret and
    // selection), afresh: with no composition, no history, no modification,
    // in the application's direction.
    Snapshots resynchronised();

    static constexpr QSize fieldSize{200, 24};
    // Drops the warning Qt's line edit gives for each selection that starts
    // outside its text, which the steps ask for on purpose.
    static void quietenInvalidSelectionWarnings();

private:
    void restoreClipboards() const;

    // What each field told during the step.
    struct Signals {
        int textChanged = 0, textEdited = 0, returnPressed = 0, inputRejected = 0;
    };
    template <typename Edit>
    static void count(Edit *edit, Signals &told);
    static void addTold(FieldSnapshot &shot, Signals &told);

    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_qt;
    TEdit *m_ours;
    // What the clipboard and the primary selection held before the step.
    QString m_clipboard, m_primary;
    Signals m_qtTold, m_oursTold;
};
