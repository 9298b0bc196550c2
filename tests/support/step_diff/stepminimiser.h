/*
 * Shrinks a failing run of steps by greedy trials on copies. The shortest method drives the
 * passes; each pass builds a candidate, asks fails about it and takes it over only on a yes. All
 * passes draw on one budget of replays, so the first ones can leave nothing for the last. The
 * steps handed in are taken to fail already and are not replayed first.
 */
#pragma once

#include <QList>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>

// Delta debugging over a run of steps, each with a text of parts: drops
// steps, then parts of texts, then shortens repeats and pieces, keeping each
// change while the test still fails; at most the number of replays given.
template <typename Steps>
class StepMinimiser {
public:
    StepMinimiser(std::function<bool(const Steps &)> fails, int replays)
        : m_test(std::move(fails))
        , m_replays(replays)
    {
    }

    // The steps dropped, then their texts shortened, then the steps dropped
    // again.
    Steps shortest(Steps steps)
    {
        dropSteps(steps);
        shortenTexts(steps);
        dropSteps(steps);
        return steps;
    }

private:
    // Whether the steps still meet the difference.
    bool fails(const Steps &steps)
    {
        // With the budget spent a candidate counts as passing, so the passes run out without
        // changing the steps further.
        if (m_replays <= 0)
            return false;
        --m_replays;
        return m_test(steps);
    }

    void dropSteps(Steps &steps)
    {
        // Chunks halve from half the run down to single steps: 10 steps try 5, 2 and 1. After a
        // drop, from stays put, as the steps behind have moved down to it.
        for (std::size_t chunk = std::max<std::size_t>(1, steps.size() / 2); chunk >= 1; chunk /= 2) {
            for (std::size_t from = 0; from < steps.size() && steps.size() > 1;) {
                Steps fewer = steps;
                fewer.erase(fewer.begin() + from, fewer.begin() + std::min(steps.size(), from + chunk));
                if (fails(fewer))
                    steps = fewer;
                else
                    from += chunk;
            }
            if (chunk == 1)
                break;
        }
    }

    void shortenTexts(Steps &steps)
    {
        for (std::size_t i = 0; i < steps.size(); ++i)
            for (std::size_t part = 0; part < steps[i].text.size();) {
                // A dropped part leaves the next one at the same index, so part does not advance.
                if (tryDroppingPart(steps, i, part))
                    continue;
                shortenRepeat(steps, i, part);
                shortenPiece(steps, i, part);
                ++part;
            }
    }

    bool tryDroppingPart(Steps &steps, std::size_t i, std::size_t part)
    {
        Steps fewer = steps;
        fewer[i].text.erase(fewer[i].text.begin() + part);
        if (!fails(fewer))
            return false;
        steps = fewer;
        return true;
    }

    void shortenRepeat(Steps &steps, std::size_t i, std::size_t part)
    {
        for (bool shorter = true; shorter;) {
            shorter = false;
            const int repeat = steps[i].text[part].repeat;
            // The boldest cut goes first: a repeat of 100 tries 1, 10, 50, 75 and 99, and starts
            // afresh from the first that still fails.
            for (const int candidate : {1, repeat / 10, repeat / 2, repeat - repeat / 4, repeat - 1}) {
                // Small repeats give useless candidates: 3 gives 1, 0, 1, 3 and 2.
                if (candidate < 1 || candidate >= repeat)
                    continue;
                Steps fewer = steps;
                fewer[i].text[part].repeat = candidate;
                if (fails(fewer)) {
                    steps = fewer;
                    shorter = true;
                    break;
                }
            }
        }
    }

    void shortenPiece(Steps &steps, std::size_t i, std::size_t part)
    {
        // Code points, not UTF-16 units, so that a surrogate pair is dropped whole.
        QList<uint> points = steps[i].text[part].piece.toUcs4();
        for (qsizetype at = 0; at < points.size() && points.size() > 1;) {
            QList<uint> fewer = points;
            fewer.remove(at);
            Steps candidate = steps;
            candidate[i].text[part].piece =
                QString::fromUcs4(reinterpret_cast<const char32_t *>(fewer.constData()), fewer.size());
            if (fails(candidate)) {
                steps = candidate;
                points = fewer;
            } else {
                ++at;
            }
        }
    }

    const std::function<bool(const Steps &)> m_test;
    int m_replays;
};
