#include "memoaccessible.h"

#include "memoaccessibleevents.h"
#include "memoboundaries.h"
#include "memodocument.h"
#include "memotextview.h"

#include <QFont>
#include <QWidget>

#include <algorithm>

// A QTextCursor's anchor and position: what a query starts from, as Qt's
// queries start from a copy of the edit's cursor.
struct MemoAccessible::Cursor {
    int anchor = 0;
    int position = 0;

    // As QTextCursor::setPosition, which leaves the cursor where it was for
    // a position outside the text (as for an assistive tool's -1 and -2).
    void setPosition(int to, QTextCursor::MoveMode mode, int characterCount)
    {
        if (to < 0 || to > characterCount)
            return;
        position = to;
        if (mode == QTextCursor::MoveAnchor)
            anchor = to;
    }
    int start() const { return std::min(anchor, position); }
    int end() const { return std::max(anchor, position); }

    // As QTextCursorPrivate::adjustPosition follows another cursor's edit:
    // a removal pulls what lay in it to its start and what followed back; an
    // insertion pushes what lay at or after it on.
    void followRemoval(int from, int length)
    {
        const auto follow = [from, length](int place) {
            return place < from ? place : place < from + length ? from : place - length;
        };
        position = follow(position);
        anchor = follow(anchor);
    }
    void followInsertion(int at, int length)
    {
        if (position >= at)
            position += length;
        if (anchor >= at)
            anchor += length;
    }
};

namespace {

// The text from one place to another, paragraphs ended by line feeds, as
// QAccessibleTextWidget::text gives a cursor's selected text.
QString textBetween(const MemoDocument &document, int from, int to)
{
    QString text;
    if (from >= to)
        return text;
    text.reserve(to - from);
    const int first = document.paragraphAt(from), last = document.paragraphAt(to);
    for (int index = first; index <= last; ++index) {
        const int start = document.paragraphStart(index);
        const QString &paragraph = document.paragraph(index);
        const int begin = std::max(from, start) - start;
        const int end = std::min<int>(to - start, int(paragraph.size()));
        text += QStringView(paragraph).mid(begin, end - begin);
        if (index < last)
            text += u'\n';
    }
    return text;
}

// As QTextBlock::textDirection for a block of no direction of its own in
// a document of none: that of its first strong character, or left to right.
bool isRightToLeft(const QString &paragraph)
{
    const qsizetype length = paragraph.size();
    for (qsizetype i = 0; i < length; ++i) {
        char32_t c = paragraph.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < length && paragraph.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), paragraph.at(++i).unicode());
        switch (QChar::direction(c)) {
        case QChar::DirL:
            return false;
        case QChar::DirR:
        case QChar::DirAL:
            return true;
        default:
            break;
        }
    }
    return false;
}

// A font family quoted as IAccessible2's text attributes want it.
QString quotedFamily(QString family)
{
    family.replace(u'\\', QLatin1String("\\\\"));
    family.replace(u':', QLatin1String("\\:"));
    family.replace(u',', QLatin1String("\\,"));
    family.replace(u'=', QLatin1String("\\="));
    family.replace(u';', QLatin1String("\\;"));
    family.replace(u'"', QLatin1String("\\\""));
    return u'"' + family + u'"';
}

// The attributes QAccessibleTextWidget::attributes writes for plain text:
// the font, no decoration, the direction, the baseline, left aligned.
QString plainTextAttributes(const QFont &font, bool rightToLeft)
{
    QString attributes;
    const auto add = [&attributes](const char *key, const QString &value) {
        attributes += QLatin1String(key) + u':' + value + u';';
    };
    const QString family = font.families().value(0);
    if (!family.isEmpty())
        add("font-family", quotedFamily(family));
    const int size = int(font.pointSize());
    if (size)
        add("font-size", QStringLiteral("%1pt").arg(size));
    add("font-weight", QLatin1String(font.weight() > QFont::Normal ? "bold" : "normal"));
    const QFont::Style style = font.style();
    add("font-style",
        QLatin1String(style == QFont::StyleItalic ? "italic"
                : style == QFont::StyleOblique    ? "oblique"
                                                  : "normal"));
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Told from Qt 6.6 on.
    add("text-line-through-type", QLatin1String(font.strikeOut() ? "single" : "none"));
#endif
    if (font.underline()) {
        add("text-underline-style", QStringLiteral("solid"));
        add("text-underline-type", QStringLiteral("single"));
    }
    if (rightToLeft)
        add("writing-mode", QStringLiteral("rl"));
    add("text-position", QStringLiteral("baseline"));
    add("text-align", QStringLiteral("left"));
    return attributes;
}

} // namespace

MemoAccessible::MemoAccessible(QWidget *widget, MemoTextView *view, MemoAccessibleEvents *events)
    : QAccessibleWidget(widget, QAccessible::EditableText)
    , m_view(view)
    , m_events(events)
{
}

MemoDocument &MemoAccessible::document() const { return m_view->document(); }

MemoAccessible::Cursor MemoAccessible::textCursor() const { return {document().anchor(), document().position()}; }

// As QAccessibleTextWidget::textCursorForRange.
MemoAccessible::Cursor MemoAccessible::cursorForRange(int startOffset, int endOffset) const
{
    Cursor cursor = textCursor();
    cursor.setPosition(startOffset, QTextCursor::MoveAnchor, characterCount());
    cursor.setPosition(endOffset, QTextCursor::KeepAnchor, characterCount());
    return cursor;
}

// As QAccessiblePlainTextEdit::text.
QString MemoAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return document().plainText();
    return QAccessibleWidget::text(t);
}

// As QAccessiblePlainTextEdit::setText: the value as QPlainTextEdit's
// setPlainText puts it, the caret at the start.
void MemoAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    if (m_view->isReadOnly())
        return;
    if (m_events)
        m_events->settingText();
    document().clear();
    document().insertText(text);
    document().setPosition(0);
    if (m_events)
        m_events->edited(MemoAccessibleEvents::Edit::PutIn);
    m_view->setSelection(0, 0);
}

// As QAccessiblePlainTextEdit::state over QAccessibleTextWidget::state.
QAccessible::State MemoAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    state.multiLine = true;
    if (m_view->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    return state;
}

void *MemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void MemoAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !document().hasSelection())
        return;
    *startOffset = document().selectionStart();
    *endOffset = document().selectionEnd();
}

int MemoAccessible::selectionCount() const { return document().hasSelection() ? 1 : 0; }

void MemoAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void MemoAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    m_view->setSelection(document().position(), document().position());
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const Cursor cursor = cursorForRange(startOffset, endOffset);
    m_view->setSelection(cursor.anchor, cursor.position);
}

int MemoAccessible::cursorPosition() const { return document().position(); }

// As QAccessibleTextWidget::setCursorPosition: a position outside the text
// leaves the cursor, selection and all, as it was.
void MemoAccessible::setCursorPosition(int position)
{
    Cursor cursor = textCursor();
    cursor.setPosition(position, QTextCursor::MoveAnchor, characterCount());
    m_view->setSelection(cursor.anchor, cursor.position);
}

QString MemoAccessible::text(int startOffset, int endOffset) const
{
    const Cursor cursor = cursorForRange(startOffset, endOffset);
    return textBetween(document(), cursor.start(), cursor.end());
}

// The boundaries around a cursor set to the position, which stays at the
// caret for a position outside the text.
std::pair<int, int> MemoAccessible::boundariesAt(int position, QAccessible::TextBoundaryType boundaryType) const
{
    Cursor cursor = textCursor();
    cursor.setPosition(position, QTextCursor::MoveAnchor, characterCount());
    return MemoBoundaries(document(), *m_view).around(cursor.position, boundaryType);
}

QString MemoAccessible::piece(std::pair<int, int> range, int *startOffset, int *endOffset) const
{
    *startOffset = range.first;
    *endOffset = range.second;
    return textBetween(document(), range.first, range.second);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 11, 0)
namespace {
// No piece: an empty text at -1..-1.
const std::pair<int, int> noPiece(-1, -1);
} // namespace

// As Qt 6.11's QAccessibleTextWidget::textBeforeOffset (through
// qt_accTextBeforeOffsetHelper): the piece at the offset if it ends there or
// before, else the first piece so ending found stepping back a character at
// a time from the start of the piece at the offset; none before the start.
std::pair<int, int> MemoAccessible::pieceBefore(int offset, QAccessible::TextBoundaryType boundaryType) const
{
    std::pair<int, int> range = boundariesAt(offset, boundaryType);
    int position = range.first;
    while (range.second > offset) {
        const int previous = document().previousCursorPosition(position, QTextLayout::SkipCharacters);
        if (previous == position)
            return noPiece;
        position = previous;
        range = boundariesAt(position, boundaryType);
    }
    return range;
}

// As Qt 6.11's QAccessibleTextWidget::textAfterOffset (through
// qt_accTextAfterOffsetHelper): the piece at the offset if it starts after
// it, else the first piece so starting found stepping on a character at a
// time from a character past the end of the piece at the offset; none past
// the end.
std::pair<int, int> MemoAccessible::pieceAfter(int offset, QAccessible::TextBoundaryType boundaryType) const
{
    std::pair<int, int> range = boundariesAt(offset, boundaryType);
    int position = range.second;
    while (range.first <= offset) {
        const int next = document().nextCursorPosition(position, QTextLayout::SkipCharacters);
        if (next == position)
            return noPiece;
        position = next;
        range = boundariesAt(position, boundaryType);
    }
    return range;
}
#else
// As QAccessibleTextWidget::textBeforeOffset before Qt 6.11: the piece
// around the place before the piece at the offset, which at the start of
// the text is that piece itself.
std::pair<int, int> MemoAccessible::pieceBefore(int offset, QAccessible::TextBoundaryType boundaryType) const
{
    const std::pair<int, int> current = boundariesAt(offset, boundaryType);
    const int before = current.first - 1;
    return before < 0 ? current : boundariesAt(before, boundaryType);
}

// As QAccessibleTextWidget::textAfterOffset before Qt 6.11: the piece around
// the end of the piece at the offset.
std::pair<int, int> MemoAccessible::pieceAfter(int offset, QAccessible::TextBoundaryType boundaryType) const
{
    return boundariesAt(boundariesAt(offset, boundaryType).second, boundaryType);
}
#endif

QString MemoAccessible::textBeforeOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    return piece(pieceBefore(offset, boundaryType), startOffset, endOffset);
}

QString MemoAccessible::textAfterOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    return piece(pieceAfter(offset, boundaryType), startOffset, endOffset);
}

QString MemoAccessible::textAtOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    return piece(boundariesAt(offset, boundaryType), startOffset, endOffset);
}

int MemoAccessible::characterCount() const { return document().endPosition(); }

// As QAccessibleTextWidget::characterRect: the character's cell on its line,
// on screen; none past the last character.
QRect MemoAccessible::characterRect(int offset) const
{
    if (offset < 0 || offset >= characterCount())
        return QRect();
    const QRect local = m_view->characterRect(offset);
    return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
}

// The position nearest the point, as the edit's cursorForPosition finds it,
// for a point on the viewport; -1 elsewhere. (Qt's plain-text edit answers
// -1 everywhere: its document layout hit-tests nothing.)
int MemoAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = m_view->viewport()->mapFromGlobal(point);
    return m_view->viewport()->rect().contains(local) ? m_view->positionAt(local) : -1;
}

// Shows the substring, its start last; the caret stays. (Qt's plain-text
// edit does nothing here.)
void MemoAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    const int count = characterCount();
    if (startIndex < 0 || endIndex < startIndex || endIndex > count)
        return;
    m_view->ensureVisible(endIndex);
    m_view->ensureVisible(startIndex);
}

// As QAccessibleTextWidget::attributes on a plain text: one look
// throughout, over the paragraph's text, or over its break at its end.
QString MemoAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    if (offset == -2)
        offset = cursorPosition();
    const int count = characterCount();
    if (offset == -1 || offset == count)
        offset = count - 1;
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    const int index = document().paragraphAt(offset);
    const int start = document().paragraphStart(index);
    const QString &paragraph = document().paragraph(index);
    const int textEnd = start + int(paragraph.size());
    if (offset < textEnd) {
        *startOffset = start;
        *endOffset = textEnd;
    } else {
        *startOffset = textEnd;
        *endOffset = textEnd + 1;
    }
    return plainTextAttributes(widget()->font(), isRightToLeft(paragraph));
}

// Edits as a cursor of the assistive tool's own makes them: the text
// replaces the range, as QTextCursor::insertText does in one step (with no
// text, as removeSelectedText does), and the edit's cursor follows as Qt's
// document moves it.
void MemoAccessible::replace(const Cursor &range, const QString &text)
{
    MemoDocument &doc = document();
    Cursor caret = textCursor();
    doc.setPosition(range.anchor);
    doc.setPosition(range.position, QTextCursor::KeepAnchor);
    caret.followRemoval(range.start(), range.end() - range.start());
    if (text.isEmpty()) {
        doc.removeSelectedText();
    } else {
        doc.insertText(text);
        caret.followInsertion(range.start(), doc.position() - range.start());
    }
    doc.setPosition(caret.anchor);
    doc.setPosition(caret.position, QTextCursor::KeepAnchor);
    // A removal reaches the edit's cursor as text put in does where the
    // tool's cursor ends after its anchor (QTextCursorPrivate::remove moves
    // cursors then).
    if (m_events)
        m_events->edited(!text.isEmpty() || range.position > range.anchor ? MemoAccessibleEvents::Edit::PutIn
                                                                          : MemoAccessibleEvents::Edit::TakenOut);
}

// As QAccessibleTextWidget::deleteText.
void MemoAccessible::deleteText(int startOffset, int endOffset) { replace(cursorForRange(startOffset, endOffset), {}); }

// As QAccessibleTextWidget::insertText: a position outside the text leaves
// the cursor at the caret, and the text replaces the selection.
void MemoAccessible::insertText(int offset, const QString &text)
{
    Cursor cursor = textCursor();
    cursor.setPosition(offset, QTextCursor::MoveAnchor, characterCount());
    replace(cursor, text);
}

// As QAccessibleTextWidget::replaceText: the range removed, then the text
// put in, two steps.
void MemoAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    const Cursor range = cursorForRange(startOffset, endOffset);
    replace(range, {});
    replace({range.start(), range.start()}, text);
}
