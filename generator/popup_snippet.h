#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct PopupSettings;

// Lines of text without line breaks; an empty text is an empty line.
using SnippetLines = std::vector<std::string>;

// Raised for a function name that the snippet cannot declare.
class EInvalidFunctionName : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Accepts exactly the UTF-8 JavaScript identifiers that are neither reserved
// words nor names the snippet itself relies on; throws EInvalidFunctionName
// otherwise.
void checkFunctionName(std::string_view name);

// Writes the address for use inside the body tag's quoted script string,
// itself inside an HTML attribute: quotes, backslashes and control bytes
// become percent escapes, then every '&' becomes "&amp;", so that the
// browser's HTML parser hands the script the address as typed.
std::string encodeAddress(std::string_view url);

// Builds settings.bodyTag from functionName, url and openOnLoad.
void buildBodyTag(PopupSettings &settings);

// The snippet's 12 lines, or 15 with the centring lines. Reads bodyTag as
// buildBodyTag left it.
SnippetLines generatePopupSnippet(PopupSettings &settings);
