/*
 * Holds a text area's text as paragraphs, with a caret, an anchor and an undo history, and edits
 * it the way a QTextCursor edits Qt's document. Positions are flat: a paragraph break counts as
 * one, and m_starts turns a position into a paragraph and an offset in it. An edit at the caret
 * first records its undo commands, then changes the paragraphs, tells the listener and renumbers
 * the starts that follow. Undo and redo record nothing new: the stack hands back a command and the
 * document makes its opposite. Text and breaks put in are numbered from m_recorded, and the
 * commands carry these origins so that what is put back keeps its numbers.
 */
#include "memodocument.h"

#include "cursormoves.h"
#include "memoparagraph.h"

#include <QStringList>

#include <algorithm>
#include <string_view>

namespace {

using Command = MemoUndoStack::Command;

// The characters QTextCursor::insertText starts a paragraph at (CR LF is
// one break).
bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xfdd0) || c == QChar(0xfdd1);
}

// As QTextDocument::toPlainText turns a document's text into plain text;
// a text with nothing to turn is kept, not copied.
QString toPlain(QString text)
{
    static constexpr char16_t turned[] = {0xfdd0, 0xfdd1, QChar::ParagraphSeparator, QChar::LineSeparator, QChar::Nbsp};
    // The search comes before any write because data() detaches a shared string, which would copy
    // the whole text even with nothing to turn.
    const size_t first = std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()))
                             .find_first_of(std::u16string_view(turned, std::size(turned)));
    if (first == std::u16string_view::npos)
        return text;
    // Everything before the first hit stays as it is. Each turned character is replaced by one
    // character, so the length and the positions hold.
    QChar *c = text.data() + first;
    for (QChar *const end = text.data() + text.size(); c != end; ++c) {
        if (*c == QChar::ParagraphSeparator || *c == QChar::LineSeparator || *c == QChar(0xfdd0) || *c == QChar(0xfdd1))
            *c = u'\n';
        else if (*c == QChar::Nbsp)
            *c = u' ';
    }
    return text;
}

} // namespace

MemoDocument::MemoDocument()
{
    // There is at least one paragraph from here on, even in an empty text, and the first starts at
    // 0. The calls of front() and back() and the lookup in paragraphAt rely on it.
    m_paragraphs.push_back(std::make_unique<MemoParagraph>());
    m_starts.push_back(0);
}

// Defined here, where memoparagraph.h is included, since a unique_ptr needs the complete type to
// delete its paragraph.
MemoDocument::~MemoDocument() = default;

const QString &MemoDocument::paragraph(int index) const { return m_paragraphs[size_t(index)]->text(); }

int MemoDocument::paragraphAt(int position) const
{
    // The last start at or before the position is its paragraph. For "ab" and "cd" the starts are
    // 0 and 3: position 2, the break, gives paragraph 0 at its end, and position 3 gives paragraph
    // 1. A negative position would give -1, which placeOf would then use as an index.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return int(after - m_starts.begin()) - 1;
}

MemoDocument::Place MemoDocument::placeOf(int position) const
{
    const int index = paragraphAt(position);
    return {index, position - m_starts[size_t(index)]};
}

// The caret's last place, after the last character. No break is counted after the last paragraph,
// so "ab" and "cd" end at 5.
int MemoDocument::endPosition() const { return m_starts.back() + m_paragraphs.back()->size(); }

// Two empty paragraphs are not an empty text, since the break between them counts.
bool MemoDocument::isEmpty() const { return m_paragraphs.size() == 1 && m_paragraphs.front()->size() == 0; }

void MemoDocument::renumberFrom(int paragraph)
{
    // The starts before the given paragraph must be right already, as each one is worked out from
    // the one before: its start, its size and one for the break. The first start stays 0, so the
    // loop begins at 1 at the earliest.
    m_starts.resize(m_paragraphs.size());
    for (size_t i = size_t(std::max(paragraph, 1)); i < m_paragraphs.size(); ++i)
        m_starts[i] = m_starts[i - 1] + m_paragraphs[i - 1]->size() + 1;
}

QString MemoDocument::rawText() const
{
    QString text;
    // The end position is the exact length: all characters and one separator between each two
    // paragraphs.
    text.reserve(endPosition());
    for (size_t i = 0; i < m_paragraphs.size(); ++i) {
        if (i > 0)
            text += QChar::ParagraphSeparator;
        text += m_paragraphs[i]->text();
    }
    return text;
}

QString MemoDocument::plainText() const { return toPlain(rawText()); }

QString MemoDocument::selectedText() const
{
    if (!hasSelection())
        return {};
    // Only the first and last paragraphs are cut at the selection's ends, and those between go in
    // whole. With "ab" and "cd", selecting 1 to 4 gives "b", a paragraph separator and "c".
    const Place from = placeOf(selectionStart()), to = placeOf(selectionEnd());
    QString text;
    text.reserve(selectionEnd() - selectionStart());
    for (int i = from.paragraph; i <= to.paragraph; ++i) {
        const QString &paragraph = m_paragraphs[size_t(i)]->text();
        const int start = i == from.paragraph ? from.offset : 0;
        const int end = i == to.paragraph ? to.offset : int(paragraph.size());
        text += QStringView(paragraph).mid(start, end - start);
        if (i < to.paragraph)
            text += QChar::ParagraphSeparator;
    }
    return text;
}

QString MemoDocument::copiedText() const { return toPlain(selectedText()); }

// As QTextDocumentPrivate::nextCursorPosition: a paragraph's end steps over
// its break; inside, the paragraph's own layout decides.
int MemoDocument::nextCursorPosition(int position, QTextLayout::CursorMode mode) const
{
    // The end steps to itself, by which movePosition reports no move and deleteChar finds nothing
    // to remove.
    if (position == endPosition())
        return position;
    const Place place = placeOf(position);
    const QString &text = paragraph(place.paragraph);
    if (place.offset == text.size())
        return position + 1;
    return m_starts[size_t(place.paragraph)] + CursorMoves::next(text, place.offset, mode);
}

// As QTextDocumentPrivate::previousCursorPosition.
int MemoDocument::previousCursorPosition(int position, QTextLayout::CursorMode mode) const
{
    if (position == 0)
        return position;
    const Place place = placeOf(position);
    if (place.offset == 0)
        return position - 1;
    return m_starts[size_t(place.paragraph)] + CursorMoves::previous(paragraph(place.paragraph), place.offset, mode);
}

void MemoDocument::setPosition(int position, QTextCursor::MoveMode mode)
{
    // A position outside the text leaves both caret and anchor as they were.
    if (position < 0 || position > endPosition())
        return;
    m_position = position;
    if (mode == QTextCursor::MoveAnchor)
        m_anchor = position;
}

// As QTextCursorPrivate::movePosition.
bool MemoDocument::movePosition(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode)
{
    const Place place = placeOf(m_position);
    const int start = m_starts[size_t(place.paragraph)];
    int moved = m_position;
    switch (operation) {
    case QTextCursor::Start:
        moved = 0;
        break;
    case QTextCursor::End:
        moved = endPosition();
        break;
    case QTextCursor::StartOfBlock:
        moved = start;
        break;
    case QTextCursor::EndOfBlock:
        moved = start + m_paragraphs[size_t(place.paragraph)]->size();
        break;
    case QTextCursor::PreviousBlock:
        // With no block to go to, this returns before setPosition, so a selection stays even when
        // the anchor was to move along.
        if (place.paragraph == 0)
            return false;
        moved = m_starts[size_t(place.paragraph - 1)];
        break;
    case QTextCursor::NextBlock:
        if (place.paragraph + 1 == paragraphCount())
            return false;
        moved = m_starts[size_t(place.paragraph + 1)];
        break;
    case QTextCursor::PreviousCharacter:
        // Without the anchor, a selection collapses to its start.
        if (mode == QTextCursor::MoveAnchor && hasSelection())
            moved = selectionStart();
        else
            moved = previousCursorPosition(m_position, QTextLayout::SkipCharacters);
        break;
    case QTextCursor::NextCharacter:
        if (mode == QTextCursor::MoveAnchor && hasSelection())
            moved = selectionEnd();
        else
            moved = nextCursorPosition(m_position, QTextLayout::SkipCharacters);
        break;
    case QTextCursor::PreviousWord:
        moved = previousCursorPosition(m_position, QTextLayout::SkipWords);
        break;
    case QTextCursor::NextWord:
        moved = nextCursorPosition(m_position, QTextLayout::SkipWords);
        break;
    default:
        return false;
    }
    // The result tells of the caret alone. With the anchor at 2 and the caret at 0, Start without
    // keeping the anchor drops the selection and still returns false.
    const bool changed = moved != m_position;
    setPosition(moved, mode);
    return changed;
}

void MemoDocument::selectAll()
{
    m_anchor = 0;
    m_position = endPosition();
}

void MemoDocument::record(Command::Kind kind, int position, int length, qint64 origin, QString text)
{
    Command command;
    command.kind = kind;
    command.position = position;
    command.length = length;
    command.origin = origin;
    command.text = std::move(text);
    m_undo.add(std::move(command));
}

void MemoDocument::insertText(const QString &text)
{
    // QTextCursor::insertText: the selection's removal and a text with
    // breaks are each one edit block.
    bool inBlock = false;
    // The selection goes first, which leaves the caret at its start for the new text.
    // removeSelectedText opens a block of its own inside this one, so the removal and the
    // insertion are undone together.
    if (hasSelection()) {
        inBlock = true;
        m_undo.beginEditBlock();
        removeSelectedText();
    }
    if (!text.isEmpty()) {
        const std::vector<Piece> pieces = piecesOf(text);
        if (!inBlock && pieces.size() > 1) {
            inBlock = true;
            m_undo.beginEditBlock();
        }
        insertAtCaret(text, pieces);
    }
    if (inBlock)
        m_undo.endEditBlock();
}

// The text's pieces between breaks, each break recorded after the whole
// text as QTextCursor::insertText records it, in one pass over the text.
std::vector<MemoDocument::Piece> MemoDocument::piecesOf(const QString &text)
{
    // The text's characters take their origins first and the breaks take theirs after them. With
    // m_recorded at 1, "a", CR, LF, "b" takes 1 to 4 and the break 5: the pieces are "a" with
    // origin 1 and "b" with origin 4, and m_recorded ends at 6.
    const qint64 textOrigin = m_recorded;
    m_recorded += text.size();
    std::vector<Piece> pieces;
    int pieceStart = 0;
    const QChar *const units = text.constData();
    const int size = int(text.size());
    for (int i = 0; i < size; ++i) {
        const char16_t unit = units[i].unicode();
        // A quick way past ordinary characters, as no break lies between CR and the paragraph
        // separator. Others, such as a tab, go on to isBreak.
        if (unit > u'\r' && unit < QChar::ParagraphSeparator)
            continue;
        // The piece ends before the CR. The step past it then makes the LF the break, so the pair
        // counts once and the next piece starts after both.
        const int pieceEnd = i;
        if (unit == u'\r' && i + 1 < size && units[i + 1] == u'\n')
            ++i;
        if (isBreak(units[i])) {
            pieces.push_back({pieceStart, pieceEnd - pieceStart, textOrigin + pieceStart, m_recorded++});
            pieceStart = i + 1;
        }
    }
    // The last piece is added even when empty, so there is one more piece than there are breaks.
    // It has no break after it, and its break origin of 0 is not used.
    pieces.push_back({pieceStart, size - pieceStart, textOrigin + pieceStart, 0});
    return pieces;
}

// Inserts the text's pieces at the caret, recorded as
// QTextCursor::insertText records them; the caret goes after them. The
// paragraph they land in is split once.
void MemoDocument::insertAtCaret(const QString &text, const std::vector<Piece> &pieces)
{
    // Each command's position counts what was recorded before it. "a", a break and "b" put in at 5
    // are recorded at 5, 6 and 7, and the caret ends at 8. An empty piece gets no command, but its
    // break does.
    int position = m_position;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].length > 0)
            record(Command::Inserted, position, pieces[i].length, pieces[i].origin);
        position += pieces[i].length;
        if (i + 1 < pieces.size()) {
            record(Command::BreakInserted, position, 1, pieces[i].breakOrigin);
            ++position;
        }
    }

    const Place place = placeOf(m_position);
    MemoParagraph &first = *m_paragraphs[size_t(place.paragraph)];
    const QStringView view(text);
    // Without a break the one piece is the whole text, so it goes in uncut.
    if (pieces.size() == 1) {
        first.insert(place.offset, text, pieces[0].origin);
        tell({MemoChange::Text, place.paragraph, place.offset, 0, int(text.size())});
    } else {
        // Read before the split shortens the paragraph, since the listener is told how much text
        // left it.
        const int removed = first.size() - place.offset;
        // The last piece is joined to the text cut off after the caret, and that paragraph takes
        // the origin of the break before it, the last but one piece's. A paragraph keeps the
        // origin of the break it follows, which removeRange reads back.
        const Piece &last = pieces.back();
        auto tail = std::make_unique<MemoParagraph>(first.splitOff(
            place.offset, view.mid(last.from, last.length), last.origin, pieces[pieces.size() - 2].breakOrigin));
        first.insert(place.offset, view.mid(pieces[0].from, pieces[0].length), pieces[0].origin);
        std::vector<std::unique_ptr<MemoParagraph>> added;
        for (size_t i = 1; i + 1 < pieces.size(); ++i)
            added.push_back(std::make_unique<MemoParagraph>(
                text.mid(pieces[i].from, pieces[i].length), pieces[i].origin, pieces[i - 1].breakOrigin));
        added.push_back(std::move(tail));
        // All new paragraphs go in with one insertion, so those after them are moved once however
        // many lines the text has.
        const auto at = m_paragraphs.begin() + place.paragraph + 1;
        m_paragraphs.insert(at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
        // Putting "x", a break and "y" at 1 in "abc" tells of two characters gone and one come in
        // paragraph 0, one paragraph added, then three characters, "ybc", put into it.
        // MemoContentsChange counts one fill for each paragraph added, so an empty one must be
        // told too.
        tell({MemoChange::Text, place.paragraph, place.offset, removed, pieces[0].length});
        tell({MemoChange::ParagraphsAdded, place.paragraph + 1, 0, 0, int(pieces.size()) - 1});
        for (int i = 1; i < int(pieces.size()); ++i)
            tell({MemoChange::Text, place.paragraph + i, 0, 0, m_paragraphs[size_t(place.paragraph + i)]->size()});
    }
    renumberFrom(place.paragraph + 1);
    m_position = m_anchor = position;
}

// As QTextCursor::insertBlock at the caret, which is one edit block.
void MemoDocument::insertBreakAtCaret()
{
    m_undo.beginEditBlock();
    removeSelectedText();
    // The command and the new paragraph must carry the same origin, so m_recorded moves on only in
    // the next call.
    record(Command::BreakInserted, m_position, 1, m_recorded);
    insertBreak(m_position, m_recorded++);
    m_position = m_anchor = m_position + 1;
    m_undo.endEditBlock();
}

// Removes the text between the positions, recorded as
// QTextDocumentPrivate::move records a removal: each stretch of each
// paragraph and each break apart, all at the start. The paragraphs it
// spans are joined once.
void MemoDocument::removeRange(int from, int to)
{
    if (from >= to)
        return;
    // Recording comes before any change, as it reads the stretches, their text and the break
    // origins from the paragraphs still whole. All commands have the position from, because what
    // stood before each is already gone when it is replayed. Undone last first, each piece put
    // back there pushes the later ones to the right.
    const Place first = placeOf(from), last = placeOf(to);
    for (int i = first.paragraph; i <= last.paragraph; ++i) {
        const MemoParagraph &paragraph = *m_paragraphs[size_t(i)];
        int offset = i == first.paragraph ? first.offset : 0;
        const int end = i == last.paragraph ? last.offset : paragraph.size();
        for (const MemoParagraph::Run &run : paragraph.runsIn(offset, end)) {
            record(Command::Removed, from, run.length, run.origin, paragraph.text().mid(offset, run.length));
            offset += run.length;
        }
        if (i < last.paragraph)
            record(Command::BreakRemoved, from, 1, m_paragraphs[size_t(i + 1)]->breakOrigin());
    }

    MemoParagraph &head = *m_paragraphs[size_t(first.paragraph)];
    if (first.paragraph == last.paragraph) {
        head.remove(first.offset, last.offset - first.offset);
        tell({MemoChange::Text, first.paragraph, first.offset, last.offset - first.offset, 0});
    } else {
        // Both counts are read before the join empties the tail. Removing 1 to 5 from "abc" and
        // "def" tells of two characters gone and two come in paragraph 0, then one paragraph
        // removed, from which MemoContentsChange works out 2 + 1 + 3 - 2 = 4 removed.
        const int removed = head.size() - first.offset;
        MemoParagraph &tail = *m_paragraphs[size_t(last.paragraph)];
        const int added = tail.size() - last.offset;
        head.remove(first.offset, removed);
        head.join(std::move(tail), last.offset, MemoParagraph::Closing::Unite);
        const auto begin = m_paragraphs.begin() + first.paragraph + 1;
        m_paragraphs.erase(begin, begin + (last.paragraph - first.paragraph));
        tell({MemoChange::Text, first.paragraph, first.offset, removed, added});
        tell({MemoChange::ParagraphsRemoved, first.paragraph + 1, 0, last.paragraph - first.paragraph, 0});
    }
    renumberFrom(first.paragraph + 1);
}

// As QTextCursor::removeSelectedText, one edit block.
void MemoDocument::removeSelectedText()
{
    if (!hasSelection())
        return;
    m_undo.beginEditBlock();
    const int start = selectionStart();
    removeRange(start, selectionEnd());
    m_position = m_anchor = start;
    m_undo.endEditBlock();
}

// As QTextCursor::deleteChar: up to the next caret place, no edit block.
void MemoDocument::deleteChar()
{
    if (hasSelection()) {
        removeSelectedText();
        return;
    }
    // At a paragraph's end the next place lies past the break, so the next paragraph is joined on.
    // The caret need not move, as the text goes from after it.
    removeRange(m_position, nextCursorPosition(m_position, QTextLayout::SkipCharacters));
    m_anchor = m_position;
}

// As QTextCursor::deletePreviousChar: one code unit, or a surrogate pair
// whose halves lie in one stretch of Qt's record.
void MemoDocument::deletePreviousChar()
{
    if (hasSelection()) {
        removeSelectedText();
        return;
    }
    if (m_position < 1)
        return;
    // If this position is a break, its offset equals the paragraph's size. The bounds check then
    // keeps the text from being read past its end, and the break goes alone.
    int from = m_position - 1;
    const Place place = placeOf(from);
    const MemoParagraph &paragraph = *m_paragraphs[size_t(place.paragraph)];
    if (place.offset > 0 && place.offset < paragraph.size() && !paragraph.isRunStart(place.offset) &&
        paragraph.text()[place.offset].isLowSurrogate() && paragraph.text()[place.offset - 1].isHighSurrogate())
        --from;
    removeRange(from, m_position);
    m_position = m_anchor = from;
}

// As QWidgetTextControl's DeleteEndOfWord and DeleteStartOfWord.
void MemoDocument::deleteNextWord()
{
    // A selection is removed as it is, without reaching for a word. At the text's end the caret
    // does not move, and there is nothing to remove.
    if (!hasSelection())
        movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    removeSelectedText();
}

void MemoDocument::deletePreviousWord()
{
    if (!hasSelection())
        movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
    removeSelectedText();
}

// As TMemo::appendLines fills Qt's plain-text edit: a cursor at the end in
// one edit block (QTextCursor::beginEditBlock), a block per line after the
// first unless the text was empty, each line's text inserted into it.
void MemoDocument::appendLines(const QStringList &lines)
{
    // An empty text takes the first line into the paragraph it has: "a" and "b" make two
    // paragraphs there, but three after "x". The blocks opened for each line nest in the one
    // opened below, so one undo takes back the whole append.
    bool intoFirst = isEmpty();
    m_position = m_anchor = endPosition();
    m_undo.beginEditBlock(m_position);
    for (const QString &line : lines) {
        if (!intoFirst)
            insertBreakAtCaret();
        insertText(line);
        intoFirst = false;
    }
    m_undo.endEditBlock();
    // The caret goes to the start of the last paragraph, not to its end, even when no line was
    // given.
    m_position = m_anchor = m_starts.back();
}

void MemoDocument::clear()
{
    // Both sizes are taken now, as the listener is told of them only after the paragraphs are
    // gone.
    const int count = paragraphCount();
    const int size = m_paragraphs.front()->size();
    // The first paragraph stays, emptied, for a layout that reads it.
    m_paragraphs.resize(1);
    m_paragraphs.front()->remove(0, size);
    m_starts.assign(1, 0);
    m_position = m_anchor = 0;
    // No command is left that carries an old origin, so the numbering can start again.
    m_undo.clear();
    m_recorded = 1;
    // The paragraphs are told before the first one's text. MemoContentsChange, which keeps its own
    // lengths, can then still place the removed breaks after that text as it was.
    if (count > 1)
        tell({MemoChange::ParagraphsRemoved, 1, 0, count - 1, 0});
    if (size > 0)
        tell({MemoChange::Text, 0, 0, size, 0});
}

bool MemoDocument::undo()
{
    // A negative caret means that there was nothing to undo, and the caret and selection stay.
    // Otherwise the stack gives the caret's place, and the selection is dropped.
    const int caret = m_undo.undo([this](Command &command) { applyUndo(command); });
    if (caret < 0)
        return false;
    m_position = m_anchor = caret;
    return true;
}

bool MemoDocument::redo()
{
    const int caret = m_undo.redo([this](Command &command) { applyUndo(command); });
    if (caret < 0)
        return false;
    m_position = m_anchor = caret;
    return true;
}

// Makes the opposite of the command, as QTextDocumentPrivate::undoRedo
// does, and turns the command into it.
void MemoDocument::applyUndo(Command &command)
{
    // Since the command becomes its own opposite, undo and redo share this method: undoing an
    // insertion leaves a removal, which redo turns back. An inserted text lies in the document
    // alone, so its command takes the text only while it is out. CursorMoved changes no text.
    switch (command.kind) {
    case Command::Inserted:
        command.text = removePiece(command.position, command.length);
        command.kind = Command::Removed;
        break;
    case Command::Removed:
        insertPiece(command.position, command.text, command.origin);
        command.text.clear();
        command.kind = Command::Inserted;
        break;
    case Command::BreakInserted:
        removeBreak(command.position);
        command.kind = Command::BreakRemoved;
        break;
    case Command::BreakRemoved:
        insertBreak(command.position, command.origin);
        command.kind = Command::BreakInserted;
        break;
    case Command::CursorMoved:
        break;
    }
}

void MemoDocument::insertPiece(int position, const QString &text, qint64 origin)
{
    // The text must hold no break, as it goes into one paragraph whole.
    const Place place = placeOf(position);
    m_paragraphs[size_t(place.paragraph)]->insert(place.offset, text, origin);
    tell({MemoChange::Text, place.paragraph, place.offset, 0, int(text.size())});
    renumberFrom(place.paragraph + 1);
}

QString MemoDocument::removePiece(int position, int length)
{
    // The range must lie in one paragraph, as the recorded pieces do. The text is copied out
    // before its removal, for the command to keep.
    const Place place = placeOf(position);
    MemoParagraph &paragraph = *m_paragraphs[size_t(place.paragraph)];
    QString text = paragraph.text().mid(place.offset, length);
    paragraph.remove(place.offset, length);
    tell({MemoChange::Text, place.paragraph, place.offset, length, 0});
    renumberFrom(place.paragraph + 1);
    return text;
}

void MemoDocument::insertBreak(int position, qint64 origin)
{
    const Place place = placeOf(position);
    MemoParagraph &paragraph = *m_paragraphs[size_t(place.paragraph)];
    // The text after the break moves to the new paragraph, so the same count is told as removed
    // from the one and added to the other.
    const int removed = paragraph.size() - place.offset;
    auto tail = std::make_unique<MemoParagraph>(paragraph.splitOff(place.offset, {}, 0, origin));
    m_paragraphs.insert(m_paragraphs.begin() + place.paragraph + 1, std::move(tail));
    tell({MemoChange::Text, place.paragraph, place.offset, removed, 0});
    tell({MemoChange::ParagraphsAdded, place.paragraph + 1, 0, 0, 1});
    tell({MemoChange::Text, place.paragraph + 1, 0, 0, removed});
    renumberFrom(place.paragraph + 1);
}

void MemoDocument::removeBreak(int position)
{
    // The position must be that of a break, so the offset is the paragraph's end and a next
    // paragraph exists. Its size is read before the join moves its text away.
    const Place place = placeOf(position);
    MemoParagraph &paragraph = *m_paragraphs[size_t(place.paragraph)];
    MemoParagraph &next = *m_paragraphs[size_t(place.paragraph + 1)];
    const int added = next.size();
    paragraph.join(std::move(next), 0, MemoParagraph::Closing::KeepApart);
    m_paragraphs.erase(m_paragraphs.begin() + place.paragraph + 1);
    tell({MemoChange::Text, place.paragraph, place.offset, 0, added});
    tell({MemoChange::ParagraphsRemoved, place.paragraph + 1, 0, 1, 0});
    renumberFrom(place.paragraph + 1);
}

void MemoDocument::setChangeListener(std::function<void(const MemoChange &)> listener)
{
    m_listener = std::move(listener);
}

void MemoDocument::tell(const MemoChange &change)
{
    // Runs in the middle of an edit: the paragraphs are already changed, but outside clear() the
    // starts after the edited one are still the old ones until renumberFrom. A listener may rely
    // on the first changed paragraph's start, not on later positions or the caret.
    if (m_listener)
        m_listener(change);
}
