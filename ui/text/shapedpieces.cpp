// ShapedPieces: the cache's size and its changes.

#include "shapedpieces.h"

namespace {

// Pieces kept shaped: those in view and around the caret.
constexpr size_t shapedPieces = 6;

} // namespace

QTextLayout &ShapedPieces::keep(int piece, std::unique_ptr<QTextLayout> layout)
{
    const auto found =
        std::find_if(m_shaped.begin(), m_shaped.end(), [piece](const Shaped &entry) { return entry.piece == piece; });
    // Dropping the piece's old entry first frees its place, so replacing a layout in a full cache
    // evicts no other piece.
    if (found != m_shaped.end())
        m_shaped.erase(found);
    if (m_shaped.size() >= shapedPieces)
        m_shaped.pop_back();
    m_shaped.insert(m_shaped.begin(), Shaped{piece, std::move(layout)});
    // The layout lives on the heap, so the reference outlasts reordering of the entries, but not
    // the entry's removal.
    return *m_shaped.front().layout;
}

void ShapedPieces::keepOutside(int first, int last, int shift)
{
    // Both ends count: with first 3, last 4 and shift 1, pieces 3 and 4 go, and 5 becomes 6.
    std::erase_if(m_shaped, [first, last](const Shaped &entry) { return entry.piece >= first && entry.piece <= last; });
    for (Shaped &entry : m_shaped)
        if (entry.piece > last)
            entry.piece += shift;
}

void ShapedPieces::keepOnlyLastDrawn()
{
    // Without this check, resizing a shorter cache would add entries with null layouts.
    if (m_shaped.size() > 2)
        m_shaped.resize(2);
}
