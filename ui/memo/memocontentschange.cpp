#include "memocontentschange.h"

#include "memodocument.h"

#include <QString>

#include <algorithm>
#include <numeric>

MemoContentsChange::MemoContentsChange(const MemoDocument &document)
    : m_document(document)
{
    m_lengths.reserve(size_t(document.paragraphCount()));
    for (int i = 0; i < document.paragraphCount(); ++i)
        m_lengths.push_back(int(document.paragraph(i).size()));
}

// The document tells an edit as groups: a change in one paragraph's text,
// then, for a split, the paragraphs added and the text put into each; for a
// join, the paragraphs removed. Only the first change of a group is told
// where the document already numbers its paragraph's place.
void MemoContentsChange::changed(const MemoChange &change)
{
    if (m_clearing)
        return;
    switch (change.kind) {
    case MemoChange::Text:
        m_lengths[size_t(change.paragraph)] += change.added - change.removed;
        if (m_group == Group::Split && m_fillsExpected > 0) {
            m_added += change.added;
            --m_fillsExpected;
            return;
        }
        finishGroup();
        m_group = Group::Text;
        m_at = m_document.paragraphStart(change.paragraph) + change.position;
        m_removed = change.removed;
        m_added = change.added;
        return;
    case MemoChange::ParagraphsAdded:
        m_lengths.insert(m_lengths.begin() + change.paragraph, size_t(change.added), 0);
        if (m_group != Group::Text)
            finishGroup();
        // The text the first paragraph lost went on to the last one added.
        m_group = Group::Split;
        m_added += change.added - m_removed;
        m_removed = 0;
        m_fillsExpected = change.added;
        return;
    case MemoChange::ParagraphsRemoved: {
        const auto first = m_lengths.begin() + change.paragraph;
        const int held = std::accumulate(first, first + change.removed, 0);
        m_lengths.erase(first, first + change.removed);
        if (m_group != Group::Text) {
            // A join with no change before it (the document emptied):
            // the breaks after the first paragraph, as it was.
            finishGroup();
            m_at = m_document.paragraphStart(change.paragraph - 1) + m_lengths[size_t(change.paragraph - 1)];
            m_removed = m_added = 0;
        }
        // The text the first paragraph gained came from the last one removed.
        m_group = Group::Join;
        m_removed += change.removed + held - m_added;
        m_added = 0;
        return;
    }
    }
}

void MemoContentsChange::finishGroup()
{
    if (m_group == Group::None)
        return;
    if (m_removed > 0)
        gather(m_at, -m_removed);
    if (m_added > 0)
        gather(m_at, m_added);
    m_group = Group::None;
    m_removed = m_added = m_fillsExpected = 0;
}

void MemoContentsChange::gather(int from, int addedOrRemoved)
{
    const int added = std::max(0, addedOrRemoved);
    int removed = std::max(0, -addedOrRemoved);
    if (m_range.from < 0) {
        m_range = {from, removed, added};
        return;
    }
    int gap = 0;
    if (from + removed < m_range.from)
        gap = m_range.from - from - removed;
    else if (from > m_range.from + m_range.added)
        gap = from - (m_range.from + m_range.added);
    const int overlapStart = std::max(from, m_range.from);
    const int overlapEnd = std::min(from + removed, m_range.from + m_range.added);
    const int removedInside = std::max(0, overlapEnd - overlapStart);
    removed -= removedInside;
    m_range.from = std::min(m_range.from, from);
    m_range.removed += removed + gap;
    m_range.added += added - removedInside + gap;
}

void MemoContentsChange::clearing()
{
    m_clearedLength = m_document.endPosition() + 1;
    m_clearing = true;
}

MemoContentsChange::Range MemoContentsChange::take()
{
    const std::vector<Range> ranges = takeAsTold();
    return ranges.empty() ? Range{} : ranges.back();
}

std::vector<MemoContentsChange::Range> MemoContentsChange::takeAsTold()
{
    finishGroup();
    std::vector<Range> ranges;
    if (m_range.from >= 0)
        ranges.push_back(m_range);
    if (m_clearing) {
        ranges = {{0, 0, 1}, {0, m_clearedLength, 0}};
        m_lengths.clear();
        for (int i = 0; i < m_document.paragraphCount(); ++i)
            m_lengths.push_back(int(m_document.paragraph(i).size()));
    }
    m_range = {};
    m_clearing = false;
    return ranges;
}
