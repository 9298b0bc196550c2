#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// The user's settings for one pop-up and the values derived from them.
// Text is 8-bit text in the locale's encoding (UTF-8 here), kept as typed.
struct PopupSettings {
    std::string toolbar;    // "1" or "0"
    std::string location;   // "1" or "0"
    std::string scrollbars; // "1" or "0"
    std::string resizable;  // "1" or "0"
    std::string menubar;    // "1" or "0"
    std::string status;     // "1" or "0"
    std::string bodyTag;    // the finished body-tag line
    std::string widthText;  // the width field as typed
    std::string heightText; // the height field as typed
    std::string url;        // the address the pop-up opens, as typed
    std::string functionName;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t divisor = 2;
    std::int32_t halfWidth = 0;
    std::int32_t halfHeight = 0;
    bool centerWindow = false;
    bool openOnLoad = false;
};

// Raised when a size field is not an integer.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one record the program fills on every "Generate Code".
PopupSettings &popupSettings();

// The feature value for a check box: "1" when checked, "0" when clear.
const char *featureValue(bool checked);

// Converts a size field: optional leading blanks, an optional sign, then
// decimal digits or a hexadecimal number ("$", "x", "X", "0x" or "0X" prefix),
// and nothing after the last digit. Throws EConvertError otherwise.
std::int32_t parseSizeField(std::string_view text);

// True when a size text that parseSizeField accepts is written in hexadecimal.
bool isHexSizeText(std::string_view text);

// Sets the divisor, converts widthText and then heightText, and halves both.
// Throws EConvertError on the first field that is not an integer.
void convertSizes(PopupSettings &settings);
