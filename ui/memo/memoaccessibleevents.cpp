#include "memoaccessibleevents.h"

#include "memodocument.h"

#include <QAccessible>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// As QTextCursorPrivate::adjustPosition follows a change: a place at or
// after its start goes to the end of what was put in, or past it.
int follow(int place, const MemoContentsChange::Range &range)
{
    if (place < range.from)
        return place;
    if (place <= range.from + range.removed)
        return range.from + range.added;
    return place - range.removed + range.added;
}

} // namespace

MemoAccessibleEvents::MemoAccessibleEvents(QWidget *widget, const MemoDocument &document)
    : m_widget(widget)
    , m_document(document)
    , m_contents(document)
    , m_cursor(now())
    , m_told(m_cursor)
{
}

MemoAccessibleEvents::Caret MemoAccessibleEvents::now() const { return {m_document.anchor(), m_document.position()}; }

// As QTextDocumentPrivate::finishEdit tells an edit block: contentsChange
// (the text events), then cursorPositionChanged for the edit's cursor if
// the change moved it (or, for a change that put text in and for an undo
// step's, reached it: QTextCursorPrivate::adjustPosition's CursorMoved),
// then contentsChanged (the selection).
void MemoAccessibleEvents::followChanges(CaretTold told)
{
    Caret cursor = m_cursor;
    bool moved = false;
    const std::vector<MemoContentsChange::Range> ranges = m_contents.takeAsTold();
    if (ranges.empty())
        return;
    for (const MemoContentsChange::Range &range : ranges) {
        sendContentsChange(range);
        moved = moved || (told == CaretTold::WhereReached && cursor.position >= range.from);
        cursor = {follow(cursor.anchor, range), follow(cursor.position, range)};
    }
    if (told != CaretTold::Never && (moved || cursor.position != m_cursor.position))
        sendCaret(cursor.position);
    m_cursor = cursor;
    selectionNow(cursor);
}

void MemoAccessibleEvents::clearing()
{
    m_contents.clearing();
    m_replacing = Replacing::Clearing;
}

void MemoAccessibleEvents::settingText()
{
    m_contents.clearing();
    m_replacing = Replacing::SettingText;
}

void MemoAccessibleEvents::edited(Edit edit)
{
    const Replacing replacing = std::exchange(m_replacing, Replacing::No);
    if (replacing == Replacing::Clearing) {
        cleared();
        return;
    }
    if (replacing == Replacing::SettingText) {
        // No text is set as QPlainTextEdit::setPlainText sets it: a clear.
        if (m_document.isEmpty())
            cleared();
        else
            textSet();
        return;
    }
    switch (edit) {
    case Edit::PutIn:
    case Edit::NextWordTakenOut:
        followChanges(CaretTold::WhereReached);
        break;
    case Edit::TakenOut:
        followChanges(CaretTold::WhereMoved);
        break;
    case Edit::PreviousWordTakenOut:
        followChanges(CaretTold::Never);
        break;
    }
    const Caret caret = now();
    if (caret.anchor != m_cursor.anchor || caret.position != m_cursor.position)
        moveTo(caret);
}

void MemoAccessibleEvents::steppedThroughHistory()
{
    const int before = m_cursor.position;
    followChanges(CaretTold::WhereReached);
    m_cursor = now();
    if (m_cursor.position != before)
        sendCaret(m_cursor.position);
}

// As QPlainTextEdit::clear tells it: the first block put in anew, the
// cursors at the start (the selection), all that was there removed, and the
// caret at the start.
void MemoAccessibleEvents::cleared()
{
    const std::vector<MemoContentsChange::Range> ranges = m_contents.takeAsTold();
    const int before = m_cursor.position;
    sendContentsChange(ranges.front());
    m_cursor = {0, 0};
    selectionNow(m_cursor);
    sendContentsChange(ranges.back());
#if QT_VERSION >= QT_VERSION_CHECK(6, 11, 0)
    // Qt 6.11's QTextDocumentPrivate::clear tells cursorPositionChanged for
    // a cursor it moves to the start, after the removal.
    if (before != 0)
        sendCaret(0);
#else
    Q_UNUSED(before);
#endif
    sendCaret(0);
}

// As QPlainTextEdit::setPlainText tells it, its clear and its text in one
// edit block: all that was there removed, the text put in with the first
// block, the selection of the text control's cursor, which is none (-1)
// while the text goes in, and the caret at the start.
void MemoAccessibleEvents::textSet()
{
    const int cleared = m_contents.takeAsTold().back().removed;
    sendContentsChange({0, cleared, 0});
    sendContentsChange({0, 0, m_document.endPosition() + 1});
    selectionNow({-1, -1});
    m_cursor = {0, 0};
    sendCaret(0);
}

void MemoAccessibleEvents::moved() { moveTo(now()); }

// As QWidgetTextControl::setTextCursor: the selection, then the caret if
// its position changed.
void MemoAccessibleEvents::moveTo(Caret caret)
{
    const bool positionChanged = caret.position != m_cursor.position;
    m_cursor = caret;
    selectionNow(caret);
    if (positionChanged)
        sendCaret(caret.position);
}

// As QWidgetTextControlPrivate::_q_contentsChanged: the text put in, read
// back from the document (breaks as U+2029), and as many spaces as were
// taken out.
void MemoAccessibleEvents::sendContentsChange(const MemoContentsChange::Range &range) const
{
    if (!QAccessible::isActive())
        return;
    QString added;
    const int to = std::min(m_document.endPosition(), range.from + range.added);
    for (int position = range.from; position < to;) {
        const int index = m_document.paragraphAt(position);
        const int start = m_document.paragraphStart(index);
        const QString &paragraph = m_document.paragraph(index);
        const int end = std::min(to, start + int(paragraph.size()));
        added += QStringView(paragraph).mid(position - start, end - position);
        position = end;
        if (position < to) {
            added += QChar::ParagraphSeparator;
            ++position;
        }
    }
    const QString removed(range.removed, u' ');
    if (range.removed == 0) {
        QAccessibleTextInsertEvent event(m_widget, range.from, added);
        QAccessible::updateAccessibility(&event);
    } else if (range.added == 0) {
        QAccessibleTextRemoveEvent event(m_widget, range.from, removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(m_widget, range.from, removed, added);
        QAccessible::updateAccessibility(&event);
    }
}

void MemoAccessibleEvents::sendCaret(int position) const
{
    QAccessibleTextCursorEvent event(m_widget, position);
    QAccessible::updateAccessibility(&event);
}

// As QWidgetTextControlPrivate::selectionChanged: an event when a selection
// comes or goes, or a selection's ends move.
void MemoAccessibleEvents::selectionNow(Caret caret)
{
    if (caret.position == m_told.position && caret.anchor == m_told.anchor)
        return;
    const bool had = m_told.position != m_told.anchor, has = caret.position != caret.anchor;
    if (had != has || has) {
        QAccessibleTextSelectionEvent event(m_widget, caret.anchor, caret.position);
        QAccessible::updateAccessibility(&event);
    }
    m_told = caret;
}
