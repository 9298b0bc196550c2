#pragma once

#include "piece.h"

#include <functional>
#include <vector>

class QString;

// Measures many pieces of a line at once, as a paste or a text set whole
// brings them: a piece laid out as another of the same text and kind takes
// that one's measures, since Qt lays the same text out the same way; each
// piece of a text of its own is measured once, on the thread pool's threads
// besides the caller's, each thread with fonts of its own as Qt gives every
// thread. Nothing shaped outlives its thread: the measures are what is kept.
class PieceMeasurer {
public:
    // Measures one piece from its index and start, on any thread: it reads
    // the line and writes only that piece.
    using Measure = std::function<void(int index, int start)>;
    // What a piece is laid out with besides its text (its direction and
    // whether it holds a run ordered beforehand), from its index and start;
    // -1 for a piece that shares its measures with none.
    using Kind = std::function<int(int index, int start)>;

    PieceMeasurer(const QString &text, std::vector<Piece> &pieces)
        : m_text(text)
        , m_pieces(pieces)
    {
    }

    // Measures the pieces from first up to end, the first starting at start.
    void measure(int first, int end, int start, const Kind &kindOf, const Measure &measureOne) const;

private:
    struct Job {
        int index, start;
    };
    static void inParallel(const std::vector<Job> &jobs, const Measure &measureOne);

    const QString &m_text;
    std::vector<Piece> &m_pieces;
};
