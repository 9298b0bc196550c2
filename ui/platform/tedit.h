#pragma once

#include "glyphsinview.h"

#include <QClipboard>
#include <QLineEdit>

#include <optional>
#include <vector>

class QAction;
class QFontMetrics;
class QMenu;
class QPainter;

// A single-line edit whose text assistive tools can read piece by piece at
// every offset, the end of the text included, and whose repaints (the caret's
// blink, a modifier key) cost the same for an address megabytes long as for
// a short one. A paste too long to undo character by character, as Qt's line
// edit would record it at 20 bytes a character, is undone and redone whole;
// the edits made before it are then undone with it. Without the focus, a
// text that long keeps only the glyphs in view, where Qt's line edit keeps
// its whole text shaped at 36 bytes a character.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The text with its caret and selection, as a long paste found or left it.
    struct Snapshot {
        QString text;
        int cursor = 0;
        int selectionStart = -1, selectionLength = 0;
    };
    struct LongPaste {
        Snapshot before, after;
    };

    void pasteFrom(QClipboard::Mode mode);
    bool pasteWhole(const QString &text);
    void undoStep();
    void redoStep();
    bool canUndo() const;
    bool canRedo() const;
    Snapshot snapshot() const;
    void restore(const Snapshot &state);
    QAction *takeMenuAction(QMenu *menu, const char *label);
    void noteEdit();
    void noteTextChange();

    // The height the line's text is centred in: the font's line height, or
    // the text's own ink where that is taller. Kept until the text, the
    // input method's preedit text or the font changes.
    int textHeight(const QFontMetrics &metrics);
    void forgetTextHeight();
    void drawPlaceholder(QPainter &painter, const QRect &line, const QFontMetrics &metrics) const;

    // Frees the shaped text of a long text that has lost the focus, keeping
    // the glyphs the field shows and where its caret stands; the next need
    // of the rest, the focus coming back or a change, shapes it again.
    void keepOnlyGlyphsInView();
    void forgetGlyphsInView();
    bool hasOnlyGlyphsInView() const;
    qreal caretX();
    bool drawFromGlyphsInView(QPainter &painter, const QPoint &topLeft, const QRect &clip, int flags) const;
    void drawFromLayout(QPainter &painter, const QPoint &topLeft, const QRect &clip, int flags);

    // Where the text was last drawn from its layout: the position and clip.
    QPointF paintedAt_;
    QRect paintedClip_;
    std::optional<GlyphsInView> glyphsInView_;
    qreal caretXInView_ = 0;

    int textHeight_ = -1;
    QString textHeightPreedit_;

    // Long pastes done and undone. Qt's own history holds only the edits
    // made since the last of them was applied, so it is undone first.
    std::vector<LongPaste> pastesDone_, pastesUndone_;
    bool applyingPaste_ = false;
    bool replayingQtHistory_ = false;
    bool sawEdit_ = false;
};
