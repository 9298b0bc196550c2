#pragma once

#include "popup_settings.h"
#include "popup_snippet.h"

#include <string>

// Settings as the settings window starts: every box clear, "popUp", 600×300.
struct SnippetInput {
    std::string url = "http://www.example.com/page.html";
    std::string functionName = "popUp";
    std::string widthText = "600";
    std::string heightText = "300";
    bool features[6] = {}; // toolbar, location, scrollbars, resizable, menubar, status
    bool centerWindow = false;
    bool openOnLoad = false;
};

// Runs the generator in the order of one "Generate Code".
inline SnippetLines runGenerator(const SnippetInput &in, PopupSettings &s)
{
    s.url = in.url;
    s.functionName = in.functionName;
    checkFunctionName(s.functionName);
    s.toolbar = featureValue(in.features[0]);
    s.location = featureValue(in.features[1]);
    s.scrollbars = featureValue(in.features[2]);
    s.resizable = featureValue(in.features[3]);
    s.menubar = featureValue(in.features[4]);
    s.status = featureValue(in.features[5]);
    s.openOnLoad = in.openOnLoad;
    buildBodyTag(s);
    s.widthText = in.widthText;
    s.heightText = in.heightText;
    convertSizes(s);
    s.centerWindow = in.centerWindow;
    return generatePopupSnippet(s);
}

inline SnippetLines runGenerator(const SnippetInput &in)
{
    PopupSettings s;
    return runGenerator(in, s);
}
