#pragma once

#include "memostepdecoder.h"

#include <cstdint>

// The steps of one of the sequences a seed makes: bytes from a seeded
// generator, read as a fuzzer's bytes are, so that a run with the same seed
// replays the same sequences with any compiler.
MemoSteps memoSeededSequence(std::uint32_t seed, std::uint32_t index, MemoStepDecoder::Lines lines);
