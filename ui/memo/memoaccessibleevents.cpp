#include "memoaccessibleevents.h"

#include "memodocument.h"

#include <QAccessible>
#include <QWidget>

#include <algorithm>

MemoAccessibleEvents::MemoAccessibleEvents(QWidget *widget, const MemoDocument &document)
    : m_widget(widget)
    , m_document(document)
    , m_lastPosition(document.position())
    , m_lastAnchor(document.anchor())
{
}

// A change in a paragraph's text is a removal and an insertion where it is;
// paragraphs added or removed are their breaks, at the end of the paragraph
// before them.
void MemoAccessibleEvents::changed(const MemoChange &change)
{
    switch (change.kind) {
    case MemoChange::Text: {
        const int at = m_document.paragraphStart(change.paragraph) + change.position;
        if (change.removed > 0)
            gather(at, -change.removed);
        if (change.added > 0)
            gather(at, change.added);
        break;
    }
    case MemoChange::ParagraphsAdded:
        gather(m_document.paragraphStart(change.paragraph) - 1, change.added);
        break;
    case MemoChange::ParagraphsRemoved: {
        const int before = change.paragraph - 1;
        gather(m_document.paragraphStart(before) + int(m_document.paragraph(before).size()), -change.removed);
        break;
    }
    }
}

// As QTextDocumentPrivate::adjustDocumentChangesAndCursors gathers the
// changes of one edit block.
void MemoAccessibleEvents::gather(int from, int addedOrRemoved)
{
    const int added = std::max(0, addedOrRemoved);
    int removed = std::max(0, -addedOrRemoved);
    if (m_from < 0) {
        m_from = from;
        m_oldLength = removed;
        m_length = added;
        return;
    }
    int gap = 0;
    if (from + removed < m_from)
        gap = m_from - from - removed;
    else if (from > m_from + m_length)
        gap = from - (m_from + m_length);
    const int overlapStart = std::max(from, m_from);
    const int overlapEnd = std::min(from + removed, m_from + m_length);
    const int removedInside = std::max(0, overlapEnd - overlapStart);
    removed -= removedInside;
    m_from = std::min(m_from, from);
    m_oldLength += removed + gap;
    m_length += added - removedInside + gap;
}

void MemoAccessibleEvents::editFinished()
{
    if (m_from < 0)
        return;
    const int from = m_from, removed = m_oldLength, added = m_length;
    m_from = -1;
    m_oldLength = m_length = 0;
    contentsChanged(from, removed, added);
}

// As QWidgetTextControlPrivate::_q_contentsChanged: the text put in, read
// back from the document (breaks as U+2029), and as many spaces as were
// taken out.
void MemoAccessibleEvents::contentsChanged(int from, int charsRemoved, int charsAdded)
{
    if (!QAccessible::isActive())
        return;
    QString added;
    const int to = std::min(m_document.endPosition(), from + charsAdded);
    for (int position = from; position < to;) {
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
    const QString removed(charsRemoved, u' ');
    if (charsRemoved == 0) {
        QAccessibleTextInsertEvent event(m_widget, from, added);
        QAccessible::updateAccessibility(&event);
    } else if (charsAdded == 0) {
        QAccessibleTextRemoveEvent event(m_widget, from, removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(m_widget, from, removed, added);
        QAccessible::updateAccessibility(&event);
    }
}

void MemoAccessibleEvents::cursorMoved()
{
    QAccessibleTextCursorEvent event(m_widget, m_document.position());
    QAccessible::updateAccessibility(&event);
}

// As QWidgetTextControlPrivate::selectionChanged: an event when a selection
// comes or goes, or a selection's ends move.
void MemoAccessibleEvents::selectionMayHaveChanged()
{
    const int position = m_document.position(), anchor = m_document.anchor();
    if (position == m_lastPosition && anchor == m_lastAnchor)
        return;
    const bool had = m_lastPosition != m_lastAnchor, has = position != anchor;
    if (had != has || has) {
        QAccessibleTextSelectionEvent event(m_widget, anchor, position);
        QAccessible::updateAccessibility(&event);
    }
    m_lastPosition = position;
    m_lastAnchor = anchor;
}
