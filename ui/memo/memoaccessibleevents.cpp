#include "memoaccessibleevents.h"

#include "memodocument.h"

#include <QAccessible>
#include <QWidget>

#include <algorithm>

MemoAccessibleEvents::MemoAccessibleEvents(QWidget *widget, const MemoDocument &document)
    : m_widget(widget)
    , m_document(document)
    , m_contents(document)
    , m_lastPosition(document.position())
    , m_lastAnchor(document.anchor())
{
}

void MemoAccessibleEvents::editFinished()
{
    for (const MemoContentsChange::Range &range : m_contents.take())
        contentsChanged(range.from, range.removed, range.added);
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
