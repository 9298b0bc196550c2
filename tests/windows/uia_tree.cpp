// A UI Automation client, as a screen reader is one: prints the tree of the
// top-level window with the given title, one element a line, as
// "DEPTH<TAB>CONTROL-TYPE<TAB>NAME<TAB>LEFT,TOP,WIDTH,HEIGHT<TAB>shown|offscreen",
// the rectangle in screen pixels, the name in UTF-8.
// Usage: uia_tree TITLE   (exit code 2 when no such window, 1 on a failure)
#include <initguid.h>

#include <windows.h>

#include <ole2.h>
#include <uiautomation.h>

#include <cstdio>
#include <string>

namespace {

// The names of UIA_*ControlTypeId, from 50000 on, as uiautomationclient.h
// numbers them.
const char *controlTypeName(CONTROLTYPEID type)
{
    static const char *const names[] = {"Button", "Calendar", "CheckBox", "ComboBox", "Edit", "Hyperlink", "Image",
        "ListItem", "List", "Menu", "MenuBar", "MenuItem", "ProgressBar", "RadioButton", "ScrollBar", "Slider",
        "Spinner", "StatusBar", "Tab", "TabItem", "Text", "ToolBar", "ToolTip", "Tree", "TreeItem", "Custom", "Group",
        "Thumb", "DataGrid", "DataItem", "Document", "SplitButton", "Window", "Pane", "Header", "HeaderItem", "Table",
        "TitleBar", "Separator", "SemanticZoom", "AppBar"};
    const int index = type - UIA_ButtonControlTypeId;
    if (index < 0 || index >= int(sizeof names / sizeof names[0]))
        return "Unknown";
    return names[index];
}

std::string utf8(BSTR text)
{
    if (!text)
        return {};
    const int length = int(SysStringLen(text));
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), size, nullptr, nullptr);
    return result;
}

void printElement(IUIAutomationElement *element, int depth)
{
    CONTROLTYPEID type = 0;
    BSTR name = nullptr;
    RECT rect = {};
    BOOL offscreen = FALSE;
    element->get_CurrentControlType(&type);
    element->get_CurrentName(&name);
    element->get_CurrentBoundingRectangle(&rect);
    element->get_CurrentIsOffscreen(&offscreen);
    std::printf("%d\t%s\t%s\t%ld,%ld,%ld,%ld\t%s\n", depth, controlTypeName(type), utf8(name).c_str(), rect.left,
        rect.top, rect.right - rect.left, rect.bottom - rect.top, offscreen ? "offscreen" : "shown");
    SysFreeString(name);
}

// Depth first, in the raw view: every element the program serves.
void printTree(IUIAutomationTreeWalker *walker, IUIAutomationElement *element, int depth)
{
    printElement(element, depth);
    IUIAutomationElement *child = nullptr;
    walker->GetFirstChildElement(element, &child);
    while (child) {
        printTree(walker, child, depth + 1);
        IUIAutomationElement *next = nullptr;
        walker->GetNextSiblingElement(child, &next);
        child->Release();
        child = next;
    }
}

// The UI Automation client object, from the registry's class, or else
// straight from uiautomationcore.dll, which serves it.
HRESULT createAutomation(IUIAutomation **automation)
{
    HRESULT result = CoCreateInstance(
        CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation, reinterpret_cast<void **>(automation));
    if (SUCCEEDED(result))
        return result;
    HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    auto getClassObject = core ? reinterpret_cast<HRESULT(WINAPI *)(REFCLSID, REFIID, void **)>(
                                     reinterpret_cast<void *>(GetProcAddress(core, "DllGetClassObject")))
                               : nullptr;
    IClassFactory *factory = nullptr;
    if (!getClassObject ||
        FAILED(getClassObject(CLSID_CUIAutomation, IID_IClassFactory, reinterpret_cast<void **>(&factory))))
        return result;
    result = factory->CreateInstance(nullptr, IID_IUIAutomation, reinterpret_cast<void **>(automation));
    factory->Release();
    return result;
}

// A walker of the raw view, every element the program serves; made from a
// condition that every element meets where Wine has no raw view walker.
HRESULT createWalker(IUIAutomation *automation, IUIAutomationTreeWalker **walker)
{
    HRESULT result = automation->get_RawViewWalker(walker);
    if (SUCCEEDED(result) && *walker)
        return result;
    IUIAutomationCondition *everything = nullptr;
    result = automation->CreateTrueCondition(&everything);
    if (FAILED(result))
        return result;
    result = automation->CreateTreeWalker(everything, walker);
    everything->Release();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: uia_tree TITLE\n");
        return 1;
    }
    // Rectangles in the screen's own pixels, as the program, aware of the
    // screen's scale, has them.
    SetProcessDPIAware();
    wchar_t title[256] = {};
    MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, title, 255);
    HWND window = FindWindowW(nullptr, title);
    if (!window) {
        std::fprintf(stderr, "uia_tree: no window \"%s\"\n", argv[1]);
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IUIAutomation *automation = nullptr;
    IUIAutomationElement *root = nullptr;
    IUIAutomationTreeWalker *walker = nullptr;
    HRESULT result = createAutomation(&automation);
    if (SUCCEEDED(result))
        result = automation->ElementFromHandle(window, &root);
    if (SUCCEEDED(result) && root)
        result = createWalker(automation, &walker);
    if (FAILED(result) || !root || !walker) {
        std::fprintf(stderr, "uia_tree: UI Automation does not answer (%s: 0x%08lx)\n",
            !automation ? "CoCreateInstance"
                : !root ? "ElementFromHandle"
                        : "CreateTreeWalker",
            static_cast<unsigned long>(result));
        return 1;
    }
    printTree(walker, root, 0);
    std::fflush(stdout);
    walker->Release();
    root->Release();
    automation->Release();
    CoUninitialize();
    return 0;
}
