/*
 * Turns the typed width and height of a pop-up into 32-bit numbers and their halves, kept in a
 * settings record. convertSizes sends each text through parseSizeField, which passes over blanks
 * and a sign, looks for a hexadecimal prefix and hands the remaining digits to one of two parsers.
 * Those report failure by returning false, and parseSizeField turns that into an EConvertError
 * quoting the whole text as typed.
 */
#include "popup_settings.h"

namespace {

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

[[noreturn]] void throwNotAnInteger(std::string_view text)
{
    std::string message;
    message.reserve(text.size() + 32);
    message.append("'").append(text).append("' is not a valid integer value");
    throw EConvertError(message);
}

// Skips the leading blanks and the sign; returns the position of the number.
std::size_t skipBlanksAndSign(std::string_view text, bool *negative)
{
    std::size_t pos = 0;
    // Only spaces are skipped; a leading tab stays in the number and makes the parse fail.
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    *negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        *negative = text[pos] == '-';
        ++pos;
    }
    return pos;
}

// Length of the hexadecimal prefix at the start of number, or 0 if none.
std::size_t hexPrefixLength(std::string_view number)
{
    if (!number.empty() && (number[0] == '$' || number[0] == 'x' || number[0] == 'X'))
        return 1;
    if (number.size() >= 2 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X'))
        return 2;
    return 0;
}

// Up to eight significant hex digits, read as a 32-bit pattern.
bool parseHexDigits(std::string_view digits, std::uint32_t *pattern)
{
    if (digits.empty())
        return false;
    std::uint32_t value = 0;
    int significant = 0;
    for (char c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return false;
        // Leading zeros do not count, so "$000000001F" is 31, while a ninth significant digit
        // would push the top bits out.
        if (significant > 0 || digit != 0)
            ++significant;
        if (significant > 8)
            return false;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    *pattern = value;
    return true;
}

// Decimal digits whose signed value fits in 32 bits.
bool parseDecimalDigits(std::string_view digits, bool negative, std::int32_t *result)
{
    if (digits.empty())
        return false;
    // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (!isDecimalDigit(c))
            return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Tested after each digit, so value stays far below the 64-bit range however long the text
        // is.
        if (value > limit)
            return false;
    }
    const auto signedValue = static_cast<std::int64_t>(value);
    *result = static_cast<std::int32_t>(negative ? -signedValue : signedValue);
    return true;
}

} // namespace

PopupSettings &popupSettings()
{
    static PopupSettings settings;
    return settings;
}

const char *featureValue(bool checked) { return checked ? "1" : "0"; }

std::int32_t parseSizeField(std::string_view text)
{
    bool negative = false;
    const std::string_view number = text.substr(skipBlanksAndSign(text, &negative));
    if (const std::size_t prefix = hexPrefixLength(number)) {
        std::uint32_t pattern = 0;
        if (!parseHexDigits(number.substr(prefix), &pattern))
            throwNotAnInteger(text);
        // Unsigned negation wraps: "-$1" becomes 0xFFFFFFFF, read as -1, and "-$FFFFFFFF" gives 1.
        if (negative)
            pattern = 0u - pattern;
        return static_cast<std::int32_t>(pattern);
    }
    std::int32_t value = 0;
    if (!parseDecimalDigits(number, negative, &value))
        throwNotAnInteger(text);
    return value;
}

bool isHexSizeText(std::string_view text)
{
    bool negative = false;
    // Looks at the prefix alone, so "$zz" is also true.
    return hexPrefixLength(text.substr(skipBlanksAndSign(text, &negative))) != 0;
}

void convertSizes(PopupSettings &settings)
{
    settings.divisor = 2;
    // If the height then throws, width is already new while height and both halves keep their
    // former values.
    settings.width = parseSizeField(settings.widthText);
    settings.height = parseSizeField(settings.heightText);
    // Division truncates toward zero: 605 gives 302, -5 gives -2.
    settings.halfWidth = settings.width / settings.divisor;
    settings.halfHeight = settings.height / settings.divisor;
}
