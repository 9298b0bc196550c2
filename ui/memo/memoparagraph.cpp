#include "memoparagraph.h"

#include <algorithm>
#include <utility>

MemoParagraph::MemoParagraph(QString text, qint64 origin, qint64 breakOrigin)
    : m_text(std::move(text))
    , m_breakOrigin(breakOrigin)
{
    if (!m_text.isEmpty())
        m_runs.push_back({size(), origin});
}

// Joins the run at the index to the one before it where they are one
// stretch of the record, as QTextDocumentPrivate::unite joins a fragment to
// the next: Qt does so only where a text is inserted, after the fragment
// before it, and where a removal closes up, so runs side by side in the
// record may stay apart.
void MemoParagraph::uniteAt(size_t index)
{
    if (index == 0 || index >= m_runs.size() ||
        m_runs[index - 1].origin + m_runs[index - 1].length != m_runs[index].origin)
        return;
    m_runs[index - 1].length += m_runs[index].length;
    m_runs.erase(m_runs.begin() + qsizetype(index));
}

// As QTextDocumentPrivate::insert_string: the run there is cut, and the
// new one joins the one before it.
void MemoParagraph::insert(int offset, QStringView text, qint64 origin)
{
    if (text.isEmpty())
        return;
    std::vector<Run> after = runsIn(offset, size());
    m_runs = runsIn(0, offset);
    m_text.insert(offset, text);
    m_runs.push_back({int(text.size()), origin});
    const size_t inserted = m_runs.size() - 1;
    m_runs.insert(m_runs.end(), after.begin(), after.end());
    uniteAt(inserted);
}

void MemoParagraph::insert(int offset, const QString &text, qint64 origin)
{
    if (!m_text.isEmpty() || text.isEmpty()) {
        insert(offset, QStringView(text), origin);
        return;
    }
    m_text = text;
    m_runs.assign(1, {size(), origin});
}

std::vector<MemoParagraph::Run> MemoParagraph::runsIn(int from, int to) const
{
    std::vector<Run> runs;
    int runStart = 0;
    for (const Run &run : m_runs) {
        const int start = std::max(from, runStart), end = std::min(to, runStart + run.length);
        if (start < end)
            runs.push_back({end - start, run.origin + (start - runStart)});
        runStart += run.length;
        if (runStart >= to)
            break;
    }
    return runs;
}

bool MemoParagraph::isRunStart(int offset) const
{
    int runStart = 0;
    for (const Run &run : m_runs) {
        if (runStart == offset)
            return true;
        runStart += run.length;
        if (runStart > offset)
            return false;
    }
    return runStart == offset;
}

// As QTextDocumentPrivate::remove: the runs are cut at both ends, and the
// one before the removal joins the one after it.
void MemoParagraph::remove(int offset, int length)
{
    if (length <= 0)
        return;
    std::vector<Run> after = runsIn(offset + length, size());
    m_runs = runsIn(0, offset);
    const size_t junction = m_runs.size();
    m_runs.insert(m_runs.end(), after.begin(), after.end());
    m_text.remove(offset, length);
    uniteAt(junction);
}

// As QTextDocumentPrivate::insert_block: the run there is cut; a break's
// neighbours never join.
MemoParagraph MemoParagraph::splitOff(int offset, QStringView prefix, qint64 prefixOrigin, qint64 breakOrigin)
{
    MemoParagraph tail;
    tail.m_breakOrigin = breakOrigin;
    if (offset == 0 && prefix.isEmpty()) {
        // The whole text moves on, uncopied.
        tail.m_text = std::exchange(m_text, QString());
        tail.m_runs = std::exchange(m_runs, {});
        return tail;
    }
    tail.m_text.reserve(prefix.size() + size() - offset);
    tail.m_text += prefix;
    tail.m_text += QStringView(m_text).mid(offset);
    if (!prefix.isEmpty())
        tail.m_runs.push_back({int(prefix.size()), prefixOrigin});
    const std::vector<Run> after = runsIn(offset, size());
    tail.m_runs.insert(tail.m_runs.end(), after.begin(), after.end());
    m_runs = runsIn(0, offset);
    m_text.truncate(offset);
    return tail;
}

void MemoParagraph::join(MemoParagraph &&other, int from, Closing closing)
{
    const std::vector<Run> otherRuns = other.runsIn(from, other.size());
    if (size() < other.size() - from) {
        // Moves this paragraph's shorter text in front of the other's.
        other.m_text.remove(0, from);
        other.m_text.prepend(m_text);
        m_text = std::move(other.m_text);
    } else {
        m_text += QStringView(other.m_text).mid(from);
    }
    const size_t junction = m_runs.size();
    m_runs.insert(m_runs.end(), otherRuns.begin(), otherRuns.end());
    if (closing == Closing::Unite)
        uniteAt(junction);
}
