#pragma once

#include "memochange.h"
#include "memoundostack.h"

#include <QStringList>
#include <QTextCursor>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <vector>

class MemoParagraph;
class QString;

// The text of the output window's text area, its caret and anchor, and the
// edits Qt's plain-text edit makes through QTextCursor, with QTextDocument's
// undo and redo: a model a widget draws and drives, laying out nothing.
// Positions are flat as QTextCursor counts them, each paragraph break one
// position. The paragraphs are kept apart, each its own string, so that an
// edit costs its own size and a move of the rest of its paragraph, however
// long the paragraph. Every change is told as it is made, for a layout to
// follow; a paragraph's string stays where it is while the paragraph
// lives, so a layout may read it there (ParagraphLayout).
//
// Moves that need the lines a layout makes (up, down, line start and end,
// pages, the visual left and right of text in both directions) belong to
// the widget, which sets the position it finds.
class MemoDocument {
public:
    MemoDocument();
    ~MemoDocument();
    MemoDocument(const MemoDocument &) = delete;
    MemoDocument &operator=(const MemoDocument &) = delete;

    int paragraphCount() const { return int(m_paragraphs.size()); }
    const QString &paragraph(int index) const;
    // Where the paragraph starts, and the paragraph that holds the position
    // (the one it ends for a position at a break).
    int paragraphStart(int index) const { return m_starts[size_t(index)]; }
    int paragraphAt(int position) const;
    // The last position, after the last character (QTextCursor::End).
    int endPosition() const;
    bool isEmpty() const;
    // The position a character on or back (QTextCursor::NextCharacter and
    // PreviousCharacter, SkipCharacters) or a word; the same one at an end.
    int nextCursorPosition(int position, QTextLayout::CursorMode mode) const;
    int previousCursorPosition(int position, QTextLayout::CursorMode mode) const;

    // The text as QTextDocument::toRawText gives it (breaks as U+2029), and
    // as toPlainText gives it.
    QString rawText() const;
    QString plainText() const;

    int position() const { return m_position; }
    int anchor() const { return m_anchor; }
    bool hasSelection() const { return m_position != m_anchor; }
    int selectionStart() const { return std::min(m_position, m_anchor); }
    int selectionEnd() const { return std::max(m_position, m_anchor); }
    // As QTextCursor::selectedText (breaks as U+2029), and as the plain
    // text Qt's plain-text edit copies (QTextDocumentFragment::toPlainText).
    QString selectedText() const;
    QString copiedText() const;

    // As QTextCursor::setPosition and movePosition. The moves taken are
    // Start, End, StartOfBlock, EndOfBlock, PreviousBlock, NextBlock,
    // PreviousCharacter, NextCharacter, PreviousWord and NextWord; the
    // others move nothing and return false.
    void setPosition(int position, QTextCursor::MoveMode mode = QTextCursor::MoveAnchor);
    bool movePosition(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode = QTextCursor::MoveAnchor);
    // As QTextCursor::select(QTextCursor::Document).
    void selectAll();

    // As QTextCursor::insertText: replaces the selection; a line break
    // (LF, CR, CR LF or U+2029) starts a paragraph, U+2028 stays a
    // character.
    void insertText(const QString &text);
    // As QTextCursor::removeSelectedText, deleteChar and deletePreviousChar
    // (Delete takes a grapheme, Backspace a code point), and as
    // QWidgetTextControl deletes to the end and start of a word.
    void removeSelectedText();
    void deleteChar();
    void deletePreviousChar();
    void deleteNextWord();
    void deletePreviousWord();

    // As the output window fills its text area: each line appended as a
    // paragraph after the text, in one undo step, the caret at the start
    // of the last line.
    void appendLines(const QStringList &lines);
    // As QPlainTextEdit::clear: no text and no undo steps.
    void clear();

    // As QTextDocument::undo(QTextCursor *) and redo: the caret where Qt
    // puts it, nothing selected. False where there was nothing to do.
    bool isUndoAvailable() const { return m_undo.canUndo(); }
    bool isRedoAvailable() const { return m_undo.canRedo(); }
    bool undo();
    bool redo();

    // Is told of each change as it is made, the text then as the change
    // leaves it: a paragraph added is there to be read, one removed is
    // gone, and a paragraph removed later in the same edit is still there.
    void setChangeListener(std::function<void(const MemoChange &)> listener);

private:
    struct Place {
        int paragraph = 0, offset = 0;
    };
    Place placeOf(int position) const;
    void renumberFrom(int paragraph);

    struct Piece {
        int from = 0, length = 0;
        // Where the piece and the break after it are recorded.
        qint64 origin = 0, breakOrigin = 0;
    };
    std::vector<Piece> piecesOf(const QString &text);
    void insertAtCaret(const QString &text, const std::vector<Piece> &pieces);
    void insertBreakAtCaret();
    void removeRange(int from, int to);
    void record(MemoUndoStack::Command::Kind kind, int position, int length, qint64 origin, QString text = {});
    void applyUndo(MemoUndoStack::Command &command);

    // The single changes undo and redo make.
    void insertPiece(int position, const QString &text, qint64 origin);
    QString removePiece(int position, int length);
    void insertBreak(int position, qint64 origin);
    void removeBreak(int position);

    std::vector<std::unique_ptr<MemoParagraph>> m_paragraphs;
    std::vector<int> m_starts;
    int m_position = 0;
    int m_anchor = 0;
    MemoUndoStack m_undo;
    // How much text Qt's document would have recorded so far: the first
    // paragraph's break, then every text and break as it is put in.
    qint64 m_recorded = 1;
    void tell(const MemoChange &change);

    std::function<void(const MemoChange &)> m_listener;
};
