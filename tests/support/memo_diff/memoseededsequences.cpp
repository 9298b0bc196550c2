/*
 * Draws bytes from a generator seeded by seed and index together, and has MemoStepDecoder read
 * them as steps.
 */
#include "memoseededsequences.h"

#include <random>
#include <vector>

MemoSteps memoSeededSequence(std::uint32_t seed, std::uint32_t index, MemoStepDecoder::Lines lines)
{
    // The standard fixes mt19937's numbers, unlike its distributions'.
    std::mt19937 generator(seed * 1000003u + index);
    const bool isLong = lines == MemoStepDecoder::Lines::Long;
    // Gives 24 to 63 bytes for long lines, otherwise 16 to 135.
    std::vector<std::uint8_t> bytes((isLong ? 24 : 16) + generator() % (isLong ? 40 : 120));
    for (std::uint8_t &byte : bytes)
        byte = std::uint8_t(generator() >> 24);
    return MemoStepDecoder(bytes.data(), bytes.size(), lines).steps(isLong ? 16 : 40);
}
