// PieceMeasurer: pieces of the same text measured once, the others spread
// over the thread pool.

#include "piecemeasurer.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringView>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

namespace {

// Fewer pieces than this are measured on the caller's thread alone: a
// thread's first layout loads fonts of its own.
constexpr size_t piecesPerThread = 16;

// What a piece's layout gives it, and what its text alone decides.
void copyMeasures(const Piece &from, Piece &to)
{
    to.advance = from.advance;
    to.width = from.width;
    to.ascent = from.ascent;
    to.descent = from.descent;
    to.height = from.height;
    to.holdsTab = from.holdsTab;
    to.directional = from.directional;
    to.controls = from.controls;
}

} // namespace

void PieceMeasurer::measure(int first, int end, int start, const Kind &kindOf, const Measure &measureOne) const
{
    // Each piece of a text and kind met before is kept aside, with the one
    // it is measured as.
    QHash<std::pair<int, QStringView>, int> seen;
    seen.reserve(end - first);
    std::vector<Job> jobs;
    std::vector<std::pair<int, int>> copies;
    for (int index = first; index < end; start += m_pieces[index].length, ++index) {
        const int kind = kindOf(index, start);
        if (kind >= 0) {
            const auto found = seen.constFind({kind, QStringView(m_text).mid(start, m_pieces[index].length)});
            if (found != seen.constEnd()) {
                copies.emplace_back(*found, index);
                continue;
            }
            seen.insert({kind, QStringView(m_text).mid(start, m_pieces[index].length)}, index);
        }
        jobs.push_back({index, start});
    }
    seen = {};
    inParallel(jobs, measureOne);
    for (const auto &[from, to] : copies)
        copyMeasures(m_pieces[from], m_pieces[to]);
}

// The caller's thread takes the jobs in turn with the pool's threads, and
// returns once it has run out of jobs and the threads that took some are
// done: a thread that starts later, its pool busy, finds the jobs closed and
// touches nothing of them. What the threads share outlives the last of them.
void PieceMeasurer::inParallel(const std::vector<Job> &jobs, const Measure &measureOne)
{
    struct Shared {
        std::atomic<size_t> next{0};
        QMutex mutex;
        QWaitCondition idle;
        int working = 0;
        bool closed = false;
    };
    const auto shared = std::make_shared<Shared>();
    const auto work = [&jobs, &measureOne](Shared &state) {
        for (size_t job = state.next++; job < jobs.size(); job = state.next++)
            measureOne(jobs[job].index, jobs[job].start);
    };
    QThreadPool *pool = QThreadPool::globalInstance();
    const int helpers = int(std::min<size_t>(std::max(0, pool->maxThreadCount() - 1), jobs.size() / piecesPerThread));
    for (int helper = 0; helper < helpers; ++helper)
        pool->start([shared, work] {
            {
                const QMutexLocker locker(&shared->mutex);
                if (shared->closed)
                    return;
                ++shared->working;
            }
            work(*shared);
            const QMutexLocker locker(&shared->mutex);
            if (--shared->working == 0)
                shared->idle.wakeAll();
        });
    work(*shared);
    QMutexLocker locker(&shared->mutex);
    shared->closed = true;
    while (shared->working > 0)
        shared->idle.wait(&shared->mutex);
}
