// A whole "Generate Code" run over arbitrary field bytes; checks the promises
// the snippet makes to whoever pastes it.
#include "snippet_fixture.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool promise)
{
    if (!promise)
        std::abort();
}

void checkPromises(const SnippetInput &in, const SnippetLines &lines)
{
    require(lines.size() == (in.centerWindow ? 15u : 12u));
    for (const std::string &line : lines)
        require(line.find_first_of("\r\n") == std::string::npos);
    const std::string &tag = lines.back();
    const std::string opening = in.openOnLoad ? "<BODY onLoad=\"" : "<BODY onUnload=\"";
    const std::string head = opening + in.functionName + "('";
    require(tag.compare(0, head.size(), head) == 0);
    require(tag.size() >= head.size() + 4 && tag.compare(tag.size() - 4, 4, "')\">") == 0);
    const std::string address = tag.substr(head.size(), tag.size() - head.size() - 4);
    require(address.find_first_of("'\"\\") == std::string::npos);
    // The page's HTML parser must find no character reference but "&amp;".
    for (std::size_t at = address.find('&'); at != std::string::npos; at = address.find('&', at + 1))
        require(address.compare(at, 5, "&amp;") == 0);
}

} // namespace

// The provider takes the eight flags from the end of the input, and the
// strings from its front, each ended by a backslash and one more byte; the
// address is what is left. The seeds in corpus/generate follow that layout.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    SnippetInput in;
    for (bool &feature : in.features)
        feature = provider.ConsumeBool();
    in.centerWindow = provider.ConsumeBool();
    in.openOnLoad = provider.ConsumeBool();
    in.functionName = provider.ConsumeRandomLengthString(64);
    in.widthText = provider.ConsumeRandomLengthString(24);
    in.heightText = provider.ConsumeRandomLengthString(24);
    in.url = provider.ConsumeRemainingBytesAsString();
    try {
        checkPromises(in, runGenerator(in));
    } catch (const EConvertError &) {
    } catch (const EInvalidFunctionName &) {
    }
    return 0;
}
