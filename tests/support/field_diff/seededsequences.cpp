/*
 * Makes a run of at most 40 steps from a seed and an index, by decoding generated bytes.
 */
#include "seededsequences.h"

#include "fieldpair.h"
#include "stepdecoder.h"

#include <random>
#include <vector>

FieldSteps seededSequence(std::uint32_t seed, std::uint32_t index)
{
    // The standard fixes mt19937's numbers, unlike its distributions'.
    std::mt19937 generator(seed * 1000003u + index);
    // Between 16 and 175 bytes.
    std::vector<std::uint8_t> bytes(16 + generator() % 160);
    for (std::uint8_t &byte : bytes)
        byte = std::uint8_t(generator() >> 24);
    return StepDecoder(bytes.data(), bytes.size(), FieldPair::fieldSize.width()).steps(40);
}
