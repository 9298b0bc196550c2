// Start-up: the time from exec to the program's first window mapped on the X
// server, and the program's peak memory, against a bare Qt Widgets window;
// runs alternate between the two. Run under an X server (xvfb-run).
// Usage: bench_startup PROGRAM BARE_PROGRAM [RUNS]
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double seconds;
    double cpuSeconds; // user and system time of the whole run
    long peakRssKiB;
};

struct Connection {
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    ~Connection() { xcb_disconnect(x); }
};

// Waits for the next top-level window to be mapped; false on timeout.
bool waitForMap(xcb_connection_t *x, Clock::time_point deadline)
{
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
            if (mapped)
                return true;
        }
        usleep(200);
    }
    return false;
}

Sample runOnce(xcb_connection_t *x, const char *program)
{
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }
    const bool shown = waitForMap(x, start + std::chrono::seconds(20));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    usleep(300 * 1000); // let it paint before reading its peak memory
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!shown) {
        std::fprintf(stderr, "%s showed no window\n", program);
        std::exit(1);
    }
    const auto toSeconds = [](const timeval &t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {seconds, toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime), usage.ru_maxrss};
}

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM BARE_PROGRAM [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 15;
    Connection connection;
    if (xcb_connection_has_error(connection.x)) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection.x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection.x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection.x);

    std::vector<double> programTimes, bareTimes, ratios, programCpu, bareCpu;
    std::vector<long> programRss, bareRss;
    runOnce(connection.x, argv[2]); // warm the file cache
    for (int i = 0; i < runs; ++i) {
        const Sample bare = runOnce(connection.x, argv[2]);
        const Sample program = runOnce(connection.x, argv[1]);
        bareTimes.push_back(bare.seconds);
        programTimes.push_back(program.seconds);
        ratios.push_back(program.seconds / bare.seconds);
        bareCpu.push_back(bare.cpuSeconds);
        programCpu.push_back(program.cpuSeconds);
        bareRss.push_back(bare.peakRssKiB);
        programRss.push_back(program.peakRssKiB);
    }
    const double timeRatio = median(ratios);
    const long rssProgram = median(programRss), rssBare = median(bareRss);
    std::printf("start-up to window shown, median of %d alternating runs:\n", runs);
    std::printf("  velmora     %7.1f ms, peak RSS %6ld KiB, CPU %5.1f ms\n", median(programTimes) * 1e3, rssProgram,
        median(programCpu) * 1e3);
    std::printf("  bare window %7.1f ms, peak RSS %6ld KiB, CPU %5.1f ms\n", median(bareTimes) * 1e3, rssBare,
        median(bareCpu) * 1e3);
    std::printf("  ratio: time %.3f (median of per-pair ratios), peak RSS %.3f\n", timeRatio,
        static_cast<double>(rssProgram) / static_cast<double>(rssBare));
    return 0;
}
