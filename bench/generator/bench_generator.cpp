// Generator speed: a default run, the size parser alone, and runs with large
// addresses measured against a memcpy of the same output size.
#include "snippet_fixture.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

void BM_DefaultRun(benchmark::State &state)
{
    const SnippetInput in;
    PopupSettings settings;
    for (auto _ : state)
        benchmark::DoNotOptimize(runGenerator(in, settings));
}
BENCHMARK(BM_DefaultRun);

void BM_ParseSizeField(benchmark::State &state)
{
    const char *texts[] = {"600", "  -300", "$258", "2147483647"};
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(parseSizeField(texts[i++ & 3]));
}
BENCHMARK(BM_ParseSizeField);

// An address of the given size with a character to escape every 4 KiB.
std::string largeAddress(std::size_t size)
{
    std::string url = "http://www.example.com/";
    url.resize(size, 'a');
    for (std::size_t i = 4096; i < size; i += 4096)
        url[i] = '\'';
    return url;
}

std::size_t outputSize(const SnippetLines &lines)
{
    std::size_t size = 0;
    for (const std::string &line : lines)
        size += line.size() + 1;
    return size;
}

void BM_LargeAddressRun(benchmark::State &state)
{
    SnippetInput in;
    in.url = largeAddress(static_cast<std::size_t>(state.range(0)));
    PopupSettings settings;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const SnippetLines lines = runGenerator(in, settings);
        bytes = outputSize(lines);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_LargeAddressRun)->Arg(1 << 20)->Arg(2 << 20)->Arg(16 << 20)->Unit(benchmark::kMicrosecond);

// An address of the given size with every byte one to escape: '&', each
// written as five bytes, against the same size with none.
void BM_AddressEscapeDensity(benchmark::State &state, char fill)
{
    SnippetInput in;
    in.url = std::string(static_cast<std::size_t>(state.range(0)), fill);
    PopupSettings settings;
    for (auto _ : state) {
        const SnippetLines lines = runGenerator(in, settings);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * state.range(0)));
}
BENCHMARK_CAPTURE(BM_AddressEscapeDensity, no_ampersand, 'a')->Arg(2 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AddressEscapeDensity, all_ampersands, '&')->Arg(2 << 20)->Unit(benchmark::kMicrosecond);

// The floor for the run above: copying an output of the same size once.
void BM_MemcpyOfOutputSize(benchmark::State &state)
{
    SnippetInput in;
    in.url = largeAddress(static_cast<std::size_t>(state.range(0)));
    const std::size_t bytes = outputSize(runGenerator(in));
    std::vector<char> from(bytes, 'a');
    std::vector<char> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MemcpyOfOutputSize)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
