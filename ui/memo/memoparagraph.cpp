#include "memoparagraph.h"

#include <algorithm>

MemoParagraph::MemoParagraph(QString text, qint64 origin, qint64 breakOrigin)
    : m_text(std::move(text))
    , m_breakOrigin(breakOrigin)
{
    if (!m_text.isEmpty())
        m_runs.push_back({size(), origin});
}

size_t MemoParagraph::runAt(int offset, int &runStart) const
{
    runStart = 0;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        if (offset <= runStart + m_runs[i].length)
            return i;
        runStart += m_runs[i].length;
    }
    return m_runs.size();
}

// Joins a run to the one before it where they are one stretch of the
// record, as QTextDocumentPrivate::insert_string and unite join fragments.
void MemoParagraph::addRun(size_t index, Run run)
{
    if (run.length <= 0)
        return;
    if (index > 0 && m_runs[index - 1].origin + m_runs[index - 1].length == run.origin) {
        m_runs[index - 1].length += run.length;
        if (index < m_runs.size() && run.origin + run.length == m_runs[index].origin) {
            m_runs[index - 1].length += m_runs[index].length;
            m_runs.erase(m_runs.begin() + qsizetype(index));
        }
        return;
    }
    if (index < m_runs.size() && run.origin + run.length == m_runs[index].origin) {
        m_runs[index].origin = run.origin;
        m_runs[index].length += run.length;
        return;
    }
    m_runs.insert(m_runs.begin() + qsizetype(index), run);
}

void MemoParagraph::appendRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs)
        addRun(m_runs.size(), run);
}

void MemoParagraph::insert(int offset, QStringView text, qint64 origin)
{
    if (text.isEmpty())
        return;
    m_text.insert(offset, text);
    int runStart = 0;
    size_t index = runAt(offset, runStart);
    if (index < m_runs.size() && offset > runStart && offset < runStart + m_runs[index].length) {
        // Cut the run the text goes into.
        const Run after{runStart + m_runs[index].length - offset, m_runs[index].origin + (offset - runStart)};
        m_runs[index].length = offset - runStart;
        m_runs.insert(m_runs.begin() + qsizetype(index) + 1, after);
        ++index;
    } else if (index < m_runs.size() && offset == runStart + m_runs[index].length) {
        ++index;
    }
    addRun(index, {int(text.size()), origin});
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

void MemoParagraph::remove(int offset, int length)
{
    if (length <= 0)
        return;
    std::vector<Run> after = runsIn(offset + length, size());
    std::vector<Run> before = runsIn(0, offset);
    m_text.remove(offset, length);
    m_runs = std::move(before);
    appendRuns(after);
}

MemoParagraph MemoParagraph::splitOff(int offset, QStringView prefix, qint64 prefixOrigin, qint64 breakOrigin)
{
    MemoParagraph tail;
    tail.m_breakOrigin = breakOrigin;
    tail.m_text.reserve(prefix.size() + size() - offset);
    tail.m_text += prefix;
    tail.m_text += QStringView(m_text).mid(offset);
    tail.addRun(0, {int(prefix.size()), prefixOrigin});
    tail.appendRuns(runsIn(offset, size()));
    m_runs = runsIn(0, offset);
    m_text.truncate(offset);
    return tail;
}

void MemoParagraph::join(MemoParagraph &&other, int from)
{
    std::vector<Run> otherRuns = other.runsIn(from, other.size());
    if (size() < other.size() - from) {
        // Moves this paragraph's shorter text in front of the other's.
        other.m_text.remove(0, from);
        other.m_text.prepend(m_text);
        m_text = std::move(other.m_text);
    } else {
        m_text += QStringView(other.m_text).mid(from);
    }
    appendRuns(otherRuns);
}
