// Large addresses through real X input, as a person would give them: the
// address pasted from the CLIPBOARD with Ctrl+V (beside the same paste into
// a bare Qt window that reads the text and drops it), a bare Shift and Ctrl, a
// caret movement, Home and End with a bare Shift and a typed key at each end
// of the address, "Generate Code", "Select All" and "Copy" with
// another program reading the CLIPBOARD back; idle CPU with each window in
// front, the peak RSS after the paste, after Generate and at the end, and the
// pages Generate first touched.
// Two kinds of address: a plain one, http://www.example.com/aaa...a.html,
// and a data: address of base64 from a fixed seed, which wraps at every '/'
// and '+'. Where Qt's X11 clipboard does not carry the whole address (it gives
// up a transfer after 5 s), the program is given it in pieces of 8 MiB that
// it does carry, copies it to its own clipboard with Ctrl+A and Ctrl+C, clears
// the field, and the paste measured is the field's own; the output says so.
// Each step ends when the program has answered two _NET_WM_PING messages in
// turn: the first comes back once the input is handled, the second once the
// repaint it asked for is done.
// Every round starts the programs afresh; with two programs, they alternate.
// Run under an X server without a window manager (tests/on_xvfb.sh).
// Usage: bench_real_input PROGRAM [OTHER_PROGRAM]
// Environment: SIZES (KiB, default "64 1024 2048 16384"), ADDRESSES ("plain",
// "data" or both, the default), ROUNDS (5), ROUNDS_16M (1, for 16 MiB and
// more), IDLE_SECONDS (10).
#include "median.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "bench_real_input: %s\n", message.c_str());
    std::exit(1);
}

// Where the forms put their buttons, from each window's top-left corner.
struct Point {
    int x, y;
};
constexpr Point generateButton{84, 252};
constexpr Point selectAllButton{389, 332};
constexpr Point copyButton{485, 332};

class Display {
public:
    Display()
        : m_x(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_x))
            fail("no X server");
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_x, m_screen->root, XCB_CW_EVENT_MASK, &mask);
        m_protocols = atom("WM_PROTOCOLS");
        m_ping = atom("_NET_WM_PING");
        m_clipboard = atom("CLIPBOARD");
        loadKeyboardMap();
    }
    ~Display() { xcb_disconnect(m_x); }
    Display(const Display &) = delete;
    Display &operator=(const Display &) = delete;

    // The next top-level window mapped, or 0 after the timeout.
    xcb_window_t waitForMap(double timeoutSeconds)
    {
        const Clock::time_point start = Clock::now();
        while (secondsSince(start) < timeoutSeconds) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_x)) {
                xcb_window_t mapped = 0;
                if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                    mapped = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
                std::free(event);
                if (mapped)
                    return mapped;
            }
            usleep(100);
        }
        return 0;
    }

    // Sends one ping and waits for its answer; false on timeout.
    bool ping(xcb_window_t window, double timeoutSeconds = 600)
    {
        const uint32_t token = ++m_pings;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_protocols;
        message.data.data32[0] = m_ping;
        message.data.data32[1] = token;
        message.data.data32[2] = window;
        xcb_send_event(m_x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
        xcb_flush(m_x);
        const Clock::time_point start = Clock::now();
        while (secondsSince(start) < timeoutSeconds) {
            xcb_generic_event_t *event = xcb_poll_for_event(m_x);
            if (!event) {
                usleep(50);
                continue;
            }
            bool answered = false;
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto *reply = reinterpret_cast<xcb_client_message_event_t *>(event);
                answered = reply->data.data32[0] == m_ping && reply->data.data32[1] == token;
            }
            std::free(event);
            if (answered)
                return true;
        }
        return false;
    }

    // Input handled, then the repaint it caused.
    void settle(xcb_window_t window)
    {
        if (!ping(window) || !ping(window))
            fail("the program stopped answering");
    }

    void focus(xcb_window_t window)
    {
        xcb_set_input_focus(m_x, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(m_x);
    }

    void key(xcb_keysym_t keysym, bool press)
    {
        xcb_test_fake_input(
            m_x, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode(keysym), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_x);
    }

    void tap(xcb_keysym_t keysym)
    {
        key(keysym, true);
        key(keysym, false);
    }

    void chord(xcb_keysym_t modifier, xcb_keysym_t keysym)
    {
        key(modifier, true);
        tap(keysym);
        key(modifier, false);
    }

    void click(xcb_window_t window, Point at)
    {
        auto *origin =
            xcb_translate_coordinates_reply(m_x, xcb_translate_coordinates(m_x, window, m_screen->root, 0, 0), nullptr);
        if (!origin)
            fail("window gone");
        xcb_test_fake_input(m_x, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_screen->root,
            static_cast<int16_t>(origin->dst_x + at.x), static_cast<int16_t>(origin->dst_y + at.y), 0);
        std::free(origin);
        xcb_test_fake_input(m_x, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_x, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_x);
    }

    // The window that owns the CLIPBOARD, or XCB_NONE.
    xcb_window_t clipboardOwner()
    {
        auto *reply = xcb_get_selection_owner_reply(m_x, xcb_get_selection_owner(m_x, m_clipboard), nullptr);
        const xcb_window_t owner = reply ? reply->owner : XCB_NONE;
        std::free(reply);
        return owner;
    }

    // The window's title, as _NET_WM_NAME holds it.
    std::string title(xcb_window_t window)
    {
        auto *reply = xcb_get_property_reply(
            m_x, xcb_get_property(m_x, 0, window, atom("_NET_WM_NAME"), XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
        if (!reply)
            return {};
        const std::string text(
            static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
        std::free(reply);
        return text;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        auto *reply = xcb_intern_atom_reply(
            m_x, xcb_intern_atom(m_x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return result;
    }

    void loadKeyboardMap()
    {
        const xcb_setup_t *setup = xcb_get_setup(m_x);
        const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        auto *reply =
            xcb_get_keyboard_mapping_reply(m_x, xcb_get_keyboard_mapping(m_x, setup->min_keycode, count), nullptr);
        if (!reply)
            fail("no keyboard map");
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
        for (int code = 0; code < count; ++code)
            for (int level = 0; level < reply->keysyms_per_keycode; ++level) {
                const xcb_keysym_t sym = syms[code * reply->keysyms_per_keycode + level];
                if (sym && !m_keycodes.count(sym))
                    m_keycodes[sym] = static_cast<uint8_t>(setup->min_keycode + code);
            }
        std::free(reply);
    }

    uint8_t keycode(xcb_keysym_t keysym) const
    {
        const auto found = m_keycodes.find(keysym);
        if (found == m_keycodes.end())
            fail("no key for a keysym");
        return found->second;
    }

    xcb_connection_t *m_x;
    xcb_screen_t *m_screen;
    xcb_atom_t m_protocols = XCB_NONE, m_ping = XCB_NONE, m_clipboard = XCB_NONE;
    uint32_t m_pings = 0;
    std::map<xcb_keysym_t, uint8_t> m_keycodes;
};

// A child process, ended with SIGTERM when it goes out of scope.
class Child {
public:
    explicit Child(const std::vector<std::string> &command, const char *stdinPath = nullptr)
    {
        m_pid = fork();
        if (m_pid == 0) {
            if (stdinPath && !std::freopen(stdinPath, "rb", stdin))
                _exit(126);
            if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
                _exit(126);
            std::vector<char *> argv;
            for (const std::string &word : command)
                argv.push_back(const_cast<char *>(word.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Child()
    {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid;
};

// xclip serving a file on the CLIPBOARD, once it has read the file and taken
// the CLIPBOARD from its last owner.
std::unique_ptr<Child> serveClipboard(Display &display, const std::string &file)
{
    const xcb_window_t before = display.clipboardOwner();
    auto server = std::make_unique<Child>(
        std::vector<std::string>{"xclip", "-quiet", "-selection", "clipboard", "-i"}, file.c_str());
    const Clock::time_point start = Clock::now();
    for (xcb_window_t owner = before; owner == before || owner == XCB_NONE; owner = display.clipboardOwner()) {
        if (secondsSince(start) > 60)
            fail("xclip did not take the CLIPBOARD");
        usleep(1000);
    }
    return server;
}

// The fields of /proc/PID/stat, numbered from 1 as proc(5) numbers them.
std::vector<std::string> statFields(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::vector<std::string> fields{"", "", ""}; // 1 and 2, the pid and the name, are not needed
    for (std::string field; rest >> field;)
        fields.push_back(field);
    return fields;
}

double cpuSecondsOf(pid_t pid)
{
    const std::vector<std::string> fields = statFields(pid);
    if (fields.size() <= 15)
        return 0;
    return (std::stod(fields[14]) + std::stod(fields[15])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Minor page faults: pages the program touched for the first time.
double minorFaultsOf(pid_t pid)
{
    const std::vector<std::string> fields = statFields(pid);
    return fields.size() > 10 ? std::stod(fields[10]) : 0;
}

long peakRssKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

double idleCpuShare(pid_t pid, double seconds)
{
    usleep(1000 * 1000); // past the repaints that follow the last step
    const double before = cpuSecondsOf(pid);
    usleep(static_cast<useconds_t>(seconds * 1e6));
    return (cpuSecondsOf(pid) - before) / seconds;
}

// Another program reads the CLIPBOARD; returns the bytes it got.
long clipboardBytes()
{
    FILE *reader = popen("xclip -o -selection clipboard", "r");
    if (!reader)
        fail("cannot run xclip");
    std::vector<char> buffer(1 << 16);
    long total = 0;
    while (const size_t got = std::fread(buffer.data(), 1, buffer.size(), reader))
        total += static_cast<long>(got);
    pclose(reader);
    return total;
}

std::string base64(const std::string &bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (left > 1)
            group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (left > 2)
            group |= static_cast<uint8_t>(bytes[i + 2]);
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        out += left > 2 ? kDigits[group & 63] : '=';
    }
    return out;
}

// http://www.example.com/aaa...a.html of the size given, or a data: address
// of base64 of random bytes from a fixed seed, as long as base64 lets it be
// without going over.
std::string makeAddress(const std::string &kind, long bytes)
{
    const size_t size = static_cast<size_t>(bytes);
    if (kind == "plain") {
        std::string address = "http://www.example.com/";
        address.resize(size - 5, 'a');
        return address + ".html";
    }
    const std::string prefix = "data:image/png;base64,";
    std::mt19937 random(36);
    std::string payload((size - prefix.size()) / 4 * 3, '\0');
    for (char &byte : payload)
        byte = static_cast<char>(random() & 0xFF);
    return prefix + base64(payload);
}

std::string writeFile(const std::string &name, const std::string &text)
{
    const std::string path = "/tmp/bench_real_input_" + std::to_string(getpid()) + "_" + name + ".txt";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Pieces of an address that Qt's X11 clipboard carries in its 5 s.
constexpr size_t kPieceBytes = 8 << 20;

// The address, and its pieces for sizes over one piece, in files for xclip.
class AddressFiles {
public:
    explicit AddressFiles(const std::string &address)
        : m_bytes(static_cast<long>(address.size()))
        , m_whole(writeFile("whole", address))
    {
        for (size_t at = 0; address.size() > kPieceBytes && at < address.size(); at += kPieceBytes)
            m_pieces.push_back(writeFile(std::to_string(m_pieces.size()), address.substr(at, kPieceBytes)));
    }
    ~AddressFiles()
    {
        std::remove(m_whole.c_str());
        for (const std::string &piece : m_pieces)
            std::remove(piece.c_str());
    }
    AddressFiles(const AddressFiles &) = delete;
    AddressFiles &operator=(const AddressFiles &) = delete;

    long bytes() const { return m_bytes; }
    const std::string &whole() const { return m_whole; }
    const std::vector<std::string> &pieces() const { return m_pieces; }

private:
    long m_bytes;
    std::string m_whole;
    std::vector<std::string> m_pieces;
};

// The steps in the order they are printed.
const char *const steps[] = {"paste (Ctrl+V)", "paste, nothing to do (bare window)", "Shift", "Ctrl", "caret Left",
    "Home", "Shift at the start", "typed key at the start", "End", "Shift at the end", "typed key at the end",
    "generate", "  minor page faults (thousands)", "select all + copy + read back", "  of which Select All",
    "  of which Copy", "  of which the read back", "idle, settings (CPU share)", "idle, output (CPU share)",
    "peak RSS after paste (MiB)", "peak RSS after generate (MiB)", "peak RSS at the end (MiB)"};

using Figures = std::map<std::string, double>;

template <typename Step>
double timed(Display &display, xcb_window_t window, Step step)
{
    const Clock::time_point start = Clock::now();
    step();
    display.settle(window);
    return secondsSince(start);
}

// Ctrl+V in the bare paste window: its time, and the length it read.
long pasteInBareWindow(Display &display, const std::string &pasteWindow, const std::string &addressFile, Figures &f)
{
    Child window({pasteWindow});
    const xcb_window_t shown = display.waitForMap(20);
    if (!shown)
        fail(pasteWindow + " showed no window");
    display.focus(shown);
    display.settle(shown);
    const std::unique_ptr<Child> server = serveClipboard(display, addressFile);
    f["paste, nothing to do (bare window)"] = timed(display, shown, [&] { display.chord(XK_Control_L, XK_v); });
    return std::atol(display.title(shown).c_str());
}

// The address through Qt's X11 clipboard, piece by piece, then copied to the
// program's own clipboard and the field cleared: the field's own paste of
// the whole address follows.
void giveInPieces(Display &display, xcb_window_t settings, const AddressFiles &address)
{
    if (address.pieces().empty())
        fail("Qt's X11 clipboard did not carry " + std::to_string(address.bytes()) + " bytes in 5 s");
    for (const std::string &piece : address.pieces()) {
        const std::unique_ptr<Child> server = serveClipboard(display, piece);
        display.chord(XK_Control_L, XK_v);
        display.settle(settings);
    }
    display.chord(XK_Control_L, XK_a);
    display.chord(XK_Control_L, XK_c);
    display.tap(XK_BackSpace);
    display.settle(settings);
}

Figures runProgram(Display &display, const std::string &program, const AddressFiles &address, bool throughX, bool idle,
    double idleSeconds)
{
    Figures f;
    Child app({program});
    const xcb_window_t settings = display.waitForMap(20);
    if (!settings)
        fail(program + " showed no window");
    display.focus(settings);
    display.settle(settings);
    // Generate Code, Quit, the tab bar, the second page, the address field.
    display.tap(XK_Tab);
    display.tap(XK_Tab);
    display.tap(XK_Right);
    display.tap(XK_Tab);
    display.settle(settings);

    std::unique_ptr<Child> server;
    if (throughX) {
        server = serveClipboard(display, address.whole());
    } else {
        giveInPieces(display, settings, address);
    }
    f["paste (Ctrl+V)"] = timed(display, settings, [&] { display.chord(XK_Control_L, XK_v); });
    f["Shift"] = timed(display, settings, [&] { display.tap(XK_Shift_L); });
    f["Ctrl"] = timed(display, settings, [&] { display.tap(XK_Control_L); });
    f["caret Left"] = timed(display, settings, [&] { display.tap(XK_Left); });
    f["Home"] = timed(display, settings, [&] { display.tap(XK_Home); });
    f["Shift at the start"] = timed(display, settings, [&] { display.tap(XK_Shift_L); });
    f["typed key at the start"] = timed(display, settings, [&] { display.tap(XK_b); });
    display.tap(XK_BackSpace);
    display.settle(settings);
    f["End"] = timed(display, settings, [&] { display.tap(XK_End); });
    f["Shift at the end"] = timed(display, settings, [&] { display.tap(XK_Shift_L); });
    f["typed key at the end"] = timed(display, settings, [&] { display.tap(XK_b); });
    display.tap(XK_BackSpace);
    display.settle(settings);
    f["peak RSS after paste (MiB)"] = static_cast<double>(peakRssKiB(app.pid())) / 1024.0;
    if (idle)
        f["idle, settings (CPU share)"] = idleCpuShare(app.pid(), idleSeconds);

    const double faultsBefore = minorFaultsOf(app.pid());
    const Clock::time_point start = Clock::now();
    display.click(settings, generateButton);
    const xcb_window_t output = display.waitForMap(600);
    if (!output)
        fail("no output window");
    display.settle(output);
    f["generate"] = secondsSince(start);
    f["  minor page faults (thousands)"] = (minorFaultsOf(app.pid()) - faultsBefore) / 1000.0;
    f["peak RSS after generate (MiB)"] = static_cast<double>(peakRssKiB(app.pid())) / 1024.0;

    long pasted = 0;
    Clock::time_point step = Clock::now();
    display.click(output, selectAllButton);
    display.settle(output);
    f["  of which Select All"] = secondsSince(step);
    step = Clock::now();
    display.click(output, copyButton);
    display.settle(output);
    f["  of which Copy"] = secondsSince(step);
    step = Clock::now();
    pasted = clipboardBytes();
    f["  of which the read back"] = secondsSince(step);
    f["select all + copy + read back"] =
        f["  of which Select All"] + f["  of which Copy"] + f["  of which the read back"];
    if (pasted < address.bytes())
        fail(program + ": the CLIPBOARD held " + std::to_string(pasted) + " bytes, fewer than the address");
    f["peak RSS at the end (MiB)"] = static_cast<double>(peakRssKiB(app.pid())) / 1024.0;
    if (idle)
        f["idle, output (CPU share)"] = idleCpuShare(app.pid(), idleSeconds);
    return f;
}

std::vector<std::string> words(const char *name, const char *fallback)
{
    const char *text = std::getenv(name);
    std::istringstream in(text ? text : fallback);
    std::vector<std::string> result;
    for (std::string word; in >> word;)
        result.push_back(word);
    return result;
}

int envInt(const char *name, int fallback)
{
    const char *text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [OTHER_PROGRAM]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> programs(argv + 1, argv + std::min(argc, 3));
    const std::string self = argv[0];
    const std::string pasteWindow = self.substr(0, self.rfind('/') + 1) + "paste_window";
    const double idleSeconds = envInt("IDLE_SECONDS", 10);
    Display display;
    for (const std::string &sizeWord : words("SIZES", "64 1024 2048 16384"))
        for (const std::string &kind : words("ADDRESSES", "plain data")) {
            if (kind != "plain" && kind != "data")
                fail("ADDRESSES holds \"plain\" or \"data\", not \"" + kind + "\"");
            const long kib = std::atol(sizeWord.c_str());
            const AddressFiles address(makeAddress(kind, kib * 1024));
            const int rounds = kib >= 16384 ? envInt("ROUNDS_16M", 1) : envInt("ROUNDS", 5);
            std::vector<std::map<std::string, std::vector<double>>> samples(programs.size());
            bool carried = true;
            for (int round = 0; round < rounds; ++round)
                for (size_t i = 0; i < programs.size(); ++i) {
                    const size_t p = (round % 2 == 0) ? i : programs.size() - 1 - i;
                    Figures floor;
                    const bool throughX =
                        pasteInBareWindow(display, pasteWindow, address.whole(), floor) >= address.bytes();
                    carried = carried && throughX;
                    Figures f = runProgram(display, programs[p], address, throughX, round == 0, idleSeconds);
                    if (throughX)
                        f.merge(floor);
                    for (const auto &[step, value] : f)
                        samples[p][step].push_back(value);
                }
            std::printf("%ld KiB %s address (%ld bytes), median of %d rounds (idle: first round)%s\n", kib,
                kind.c_str(), address.bytes(), rounds, programs.size() > 1 ? "; first program / second" : "");
            if (!carried)
                std::printf("  Qt's X11 clipboard did not carry the whole address in its 5 s in every round: there the "
                            "program got it in pieces of %zu MiB, the paste is the field's own from its own clipboard, "
                            "and the peak RSS includes the pieces\n",
                    kPieceBytes >> 20);
            for (const char *step : steps) {
                if (samples[0][step].empty())
                    continue;
                const double first = median(samples[0][step]);
                std::printf("  %-34s %10.4f", step, first);
                if (programs.size() > 1 && !samples[1][step].empty()) {
                    const double other = median(samples[1][step]);
                    std::printf(" | %10.4f", other);
                    if (other > 0)
                        std::printf(" | %6.2f", first / other);
                }
                std::printf("\n");
            }
            std::fflush(stdout);
        }
    return 0;
}
