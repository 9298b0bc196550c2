#pragma once

#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <vector>

// The cache of the line's shaped pieces: the few last used, each a Qt text
// layout, the most recently used first, so that only the pieces in view and
// by the caret hold their shaped text. Pieces are known by their index.
class ShapedPieces {
public:
    // The piece's layout, made the most recently used; null where it is not
    // kept.
    QTextLayout *find(int piece)
    {
        const auto found = std::find_if(
            m_shaped.begin(), m_shaped.end(), [piece](const Shaped &entry) { return entry.piece == piece; });
        if (found == m_shaped.end())
            return nullptr;
        std::rotate(m_shaped.begin(), found, found + 1);
        return m_shaped.front().layout.get();
    }
    // Keeps the piece's layout as the most recently used, in place of any
    // it had, letting go of the least recently used beyond the cache's size.
    QTextLayout &keep(int piece, std::unique_ptr<QTextLayout> layout);
    // The pieces before and after a changed run of them stay as they are,
    // those after it renumbered by the shift.
    void keepOutside(int first, int last, int shift);
    // Lets go of the pieces but the one or two last drawn.
    void keepOnlyLastDrawn();
    void clear() { m_shaped.clear(); }

private:
    struct Shaped {
        int piece = -1;
        std::unique_ptr<QTextLayout> layout;
    };

    std::vector<Shaped> m_shaped;
};
