#include "memominimiser.h"

#include "memostepscript.h"

#include <algorithm>
#include <functional>

namespace {

class MemoMinimiser {
public:
    MemoMinimiser(std::function<bool(const MemoSteps &)> fails, int replays)
        : m_test(std::move(fails))
        , m_replays(replays)
    {
    }

    // Whether the steps still meet the difference.
    bool fails(const MemoSteps &steps)
    {
        if (m_replays <= 0)
            return false;
        --m_replays;
        return m_test(steps);
    }

    void dropSteps(MemoSteps &steps)
    {
        for (std::size_t chunk = std::max<std::size_t>(1, steps.size() / 2); chunk >= 1; chunk /= 2) {
            for (std::size_t from = 0; from < steps.size() && steps.size() > 1;) {
                MemoSteps fewer = steps;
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

    void shortenTexts(MemoSteps &steps)
    {
        for (std::size_t i = 0; i < steps.size(); ++i)
            for (std::size_t part = 0; part < steps[i].text.size();) {
                if (tryDroppingPart(steps, i, part))
                    continue;
                shortenRepeat(steps, i, part);
                shortenPiece(steps, i, part);
                ++part;
            }
    }

private:
    bool tryDroppingPart(MemoSteps &steps, std::size_t i, std::size_t part)
    {
        MemoSteps fewer = steps;
        fewer[i].text.erase(fewer[i].text.begin() + part);
        if (!fails(fewer))
            return false;
        steps = fewer;
        return true;
    }

    void shortenRepeat(MemoSteps &steps, std::size_t i, std::size_t part)
    {
        for (bool shorter = true; shorter;) {
            shorter = false;
            const int repeat = steps[i].text[part].repeat;
            for (const int candidate : {1, repeat / 10, repeat / 2, repeat - repeat / 4, repeat - 1}) {
                if (candidate < 1 || candidate >= repeat)
                    continue;
                MemoSteps fewer = steps;
                fewer[i].text[part].repeat = candidate;
                if (fails(fewer)) {
                    steps = fewer;
                    shorter = true;
                    break;
                }
            }
        }
    }

    void shortenPiece(MemoSteps &steps, std::size_t i, std::size_t part)
    {
        QList<uint> points = steps[i].text[part].piece.toUcs4();
        for (qsizetype at = 0; at < points.size() && points.size() > 1;) {
            QList<uint> fewer = points;
            fewer.remove(at);
            MemoSteps candidate = steps;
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

    const std::function<bool(const MemoSteps &)> m_test;
    int m_replays;
};

} // namespace

MemoSteps minimisedMemoRun(const MemoSteps &steps, int replays)
{
    const MemoReplayOutcome outcome = replayedMemo(steps);
    if (!outcome.differsUnexplained())
        return steps;
    const QString what = outcome.difference->what;
    MemoMinimiser minimiser(
        [&](const MemoSteps &candidate) {
            const MemoReplayOutcome again = replayedMemo(candidate);
            return again.differsUnexplained() && again.difference->what == what;
        },
        replays);
    MemoSteps shortest(steps.begin(), steps.begin() + outcome.at + 1);
    minimiser.dropSteps(shortest);
    minimiser.shortenTexts(shortest);
    minimiser.dropSteps(shortest);
    return shortest;
}

QString memoTableRow(const MemoSteps &steps, const MemoDifference &difference)
{
    const QString name = QStringLiteral("%1: Qt %2, ours %3").arg(difference.what, difference.qt, difference.ours);
    QString printable;
    for (const QChar c : name.left(80))
        printable += c == u'"' || c == u'\\'           ? QChar(u'\'')
            : c.unicode() < 0x20 || c.unicode() > 0x7e ? QChar(u'?')
                                                       : c;
    return QStringLiteral("QTest::newRow(\"%1\") << QStringLiteral(R\"step(%2)step\");")
        .arg(printable, MemoStepScript::written(steps));
}
