// Start-up: the time from exec to the program's first window mapped on the X
// server, and the program's peak memory, against floor programs such as a
// bare Qt Widgets window; runs alternate between them. Run under an X server
// (tests/on_xvfb.sh). RUNS in the environment sets the rounds (15).
// Usage: bench_startup PROGRAM FLOOR_PROGRAM...
#include "median.h"

#include <xcb/xcb.h>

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

struct Runs {
    std::vector<double> seconds, cpu;
    std::vector<long> rss;
    void add(const Sample &sample)
    {
        seconds.push_back(sample.seconds);
        cpu.push_back(sample.cpuSeconds);
        rss.push_back(sample.peakRssKiB);
    }
    double timeRatioTo(const Runs &floor) const
    {
        std::vector<double> ratios;
        for (size_t i = 0; i < seconds.size(); ++i)
            ratios.push_back(seconds[i] / floor.seconds[i]);
        return median(ratios);
    }
};

void print(const char *name, const Runs &runs)
{
    std::printf("  %-40s %7.1f ms, peak RSS %6ld KiB, CPU %5.1f ms\n", name, median(runs.seconds) * 1e3,
        median(runs.rss), median(runs.cpu) * 1e3);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM FLOOR_PROGRAM...\n", argv[0]);
        return 2;
    }
    const std::vector<const char *> floors(argv + 2, argv + argc);
    const int runs = std::getenv("RUNS") && std::atoi(std::getenv("RUNS")) > 0 ? std::atoi(std::getenv("RUNS")) : 15;
    Connection connection;
    if (xcb_connection_has_error(connection.x)) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection.x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection.x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection.x);

    // The program and its floors, one after another in each round.
    std::vector<Runs> all(floors.size() + 1);
    runOnce(connection.x, argv[1]); // warm the file cache
    for (int i = 0; i < runs; ++i)
        for (size_t p = 0; p < all.size(); ++p)
            all[p].add(runOnce(connection.x, p == 0 ? argv[1] : floors[p - 1]));
    std::printf("start-up to window shown, median of %d alternating runs:\n", runs);
    print("velmora", all[0]);
    for (size_t f = 0; f < floors.size(); ++f) {
        print(floors[f], all[f + 1]);
        std::printf("    velmora / this: time %.3f (median of per-round ratios), peak RSS %.3f\n",
            all[0].timeRatioTo(all[f + 1]), static_cast<double>(median(all[0].rss)) / median(all[f + 1].rss));
    }
    return 0;
}
