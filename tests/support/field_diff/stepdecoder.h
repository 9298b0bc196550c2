#pragma once

#include "fieldstep.h"

#include <cstddef>
#include <cstdint>

// Reads steps from bytes, as a fuzzer hands them out or a seeded generator
// makes them: the texts of every kind the address field meets, short and
// running over several of the 4096-character cuts of its layout with the
// hard characters placed across them, and the steps of every kind.
class StepDecoder {
public:
    StepDecoder(const std::uint8_t *data, std::size_t size, int fieldWidth);
    // The steps the bytes make, at most the number given.
    FieldSteps steps(std::size_t most);

private:
    bool atEnd() const { return m_at >= m_size; }
    unsigned byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    unsigned below(unsigned bound) { return byte() % bound; }
    FieldStep nextStep();
    FieldStep keyStep();
    StepText shortText();
    StepText longText();
    QString piece();
    StepText someText();
    int position();
    int x() { return int(below(m_fieldWidth + 24)) - 2; }

    const std::uint8_t *m_data;
    std::size_t m_size, m_at = 0;
    int m_fieldWidth;
    // About how long the text is, for positions that fall within it.
    int m_length = 0;
};
