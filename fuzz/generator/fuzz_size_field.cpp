// Compares parseSizeField with a second, deliberately plain reading of the
// same syntax; any disagreement aborts.
#include "popup_settings.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Strips leading spaces, one sign and one hex prefix in that order, then accepts only digits to
// the end, so "1 " and "- 1" both give nullopt.
std::optional<std::int32_t> plainReading(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    std::string rest(text.substr(start));
    bool negative = false;
    if (rest[0] == '+' || rest[0] == '-') {
        negative = rest[0] == '-';
        rest.erase(0, 1);
    }
    bool hex = false;
    // The break allows a single prefix: "$x1" loses its "$" and then fails the digit check on "x".
    for (const char *prefix : {"0x", "0X", "$", "x", "X"}) {
        if (rest.rfind(prefix, 0) == 0) {
            rest.erase(0, std::string_view(prefix).size());
            hex = true;
            break;
        }
    }
    const char *digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
    // A bare sign or prefix, such as "-" or "0x", leaves nothing here and is refused.
    if (rest.empty() || rest.find_first_not_of(digits) != std::string::npos)
        return std::nullopt;
    // Leading zeros go first so that the length checks below bound the value, not the padding; all
    // zeros become "0".
    const std::size_t firstSignificant = rest.find_first_not_of('0');
    const std::string significant = firstSignificant == std::string::npos ? "0" : rest.substr(firstSignificant);
    if (hex) {
        if (significant.size() > 8)
            return std::nullopt;
        std::uint32_t pattern = static_cast<std::uint32_t>(std::stoul(significant, nullptr, 16));
        // Hex is a 32-bit pattern, negated modulo 2^32: "$FFFFFFFF" gives -1 and "-$FFFFFFFF"
        // gives 1.
        if (negative)
            pattern = ~pattern + 1;
        return static_cast<std::int32_t>(pattern);
    }
    // Ten digits always fit a long long, so stoll cannot throw; the range check then refuses
    // 2147483648 but keeps -2147483648.
    if (significant.size() > 10)
        return std::nullopt;
    const long long value = negative ? -std::stoll(significant) : std::stoll(significant);
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::optional<std::int32_t> expected = plainReading(text);
    try {
        const std::int32_t value = parseSizeField(text);
        if (!expected || *expected != value)
            std::abort();
    } catch (const EConvertError &error) {
        // The message must quote the input untrimmed, leading spaces included.
        const std::string message = "'" + text + "' is not a valid integer value";
        // what() is a C string: a NUL in the text ends it early.
        if (expected || std::string(error.what()) != message.c_str())
            std::abort();
    }
    return 0;
}
