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
    bool atEnd() const { return at_ >= size_; }
    unsigned byte() { return at_ < size_ ? data_[at_++] : 0; }
    unsigned below(unsigned bound) { return byte() % bound; }
    FieldStep nextStep();
    FieldStep keyStep();
    StepText shortText();
    StepText longText();
    QString piece();
    StepText someText();
    int position();
    int x() { return int(below(fieldWidth_ + 24)) - 2; }

    const std::uint8_t *data_;
    std::size_t size_, at_ = 0;
    int fieldWidth_;
    // About how long the text is, for positions that fall within it.
    int length_ = 0;
};
