#pragma once

#include "memostep.h"

#include <QSize>

#include <cstddef>
#include <cstdint>

// Reads steps from bytes, as a fuzzer hands them out or a seeded generator
// makes them: a first text set as the output window sets its lines (short
// lines, or a snippet whose address is short or tens of thousands of
// characters long), then steps of every kind.
class MemoStepDecoder {
public:
    enum class Lines { Short, Long, Either };
    MemoStepDecoder(const std::uint8_t *data, std::size_t size, Lines lines);
    // The steps the bytes make, at most the number given.
    MemoSteps steps(std::size_t most);

private:
    bool atEnd() const { return m_at >= m_size; }
    unsigned byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    unsigned below(unsigned bound) { return byte() % bound; }
    MemoStep textStep();
    MemoStep nextStep();
    MemoStep keyStep();
    MemoStep pointStep(MemoStep::Kind kind);
    QString piece();
    StepText shortLines();
    StepText shortText();
    StepText longAddress();
    int x() { return int(below(unsigned(m_areaSize.width()) + 16)) - 6; }
    int y() { return int(below(unsigned(m_areaSize.height()) + 16)) - 6; }

    const std::uint8_t *m_data;
    std::size_t m_size, m_at = 0;
    Lines m_lines;
    // The text areas' size, for points that fall within them.
    QSize m_areaSize;
};
