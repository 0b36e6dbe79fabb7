// Start-up benchmark: starts each of the programs given on the command line in turn, again and
// again, on the X display of the environment (a virtual X server with no window manager), and
// reports for each the median time from exec to the map of its first top-level window and its
// resident memory a moment later, with the ratios of every program to the first.
//
// The map is taken from the X server's own MapNotify event on the root window: a list of windows
// polled from outside also holds windows that exist but are not shown yet, and polling is coarse.
//
//   bench_startup [--runs N] [--settle SECONDS] NAME=PROGRAM ...

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

struct Program
{
    std::string name;
    std::string path;
    std::vector<double> mapMilliseconds;
    std::vector<double> residentMegabytes;
};

struct Run
{
    double mapMilliseconds = 0.0;
    double residentMegabytes = 0.0;
};

[[noreturn]] void fail (const std::string& message)
{
    std::fprintf (stderr, "bench_startup: %s\n", message.c_str());
    std::exit (1);
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::optional<double> residentMegabytesOf (pid_t pid)
{
    std::ifstream status ("/proc/" + std::to_string (pid) + "/status");
    std::string line;
    while (std::getline (status, line))
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::strtod (line.c_str() + 6, nullptr) / 1024.0;
    return std::nullopt;
}

/** The next event, or nothing once `deadline` has passed. */
std::optional<XEvent> nextEvent (Display* display, Clock::time_point deadline)
{
    while (XPending (display) == 0)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now());
        if (left.count() <= 0)
            return std::nullopt;

        pollfd descriptor{ ConnectionNumber (display), POLLIN, 0 };
        poll (&descriptor, 1, (int) std::min<long long> (left.count(), 100));
    }

    XEvent event;
    XNextEvent (display, &event);
    return event;
}

void discardEvents (Display* display)
{
    XSync (display, False);
    while (XPending (display) > 0)
    {
        XEvent event;
        XNextEvent (display, &event);
    }
}

Run startOnce (Display* display, const Program& program, double settleSeconds)
{
    const auto root = DefaultRootWindow (display);
    discardEvents (display);

    const auto started = Clock::now();
    const auto pid = fork();
    if (pid < 0)
        fail ("cannot fork");
    if (pid == 0)
    {
        // The programs' own traces would only slow them down on a terminal.
        const auto quiet = open ("/dev/null", O_WRONLY);
        dup2 (quiet, STDOUT_FILENO);
        dup2 (quiet, STDERR_FILENO);
        execl (program.path.c_str(), program.path.c_str(), (char*) nullptr);
        _exit (127);
    }

    Window shown = 0;
    const auto deadline = started + std::chrono::seconds (30);
    while (shown == 0)
    {
        const auto event = nextEvent (display, deadline);
        if (!event)
        {
            kill (pid, SIGKILL);
            fail (program.name + " mapped no window within 30 s");
        }

        if (event->type == MapNotify && event->xmap.event == root && !event->xmap.override_redirect)
            shown = event->xmap.window;

        int status = 0;
        if (shown == 0 && waitpid (pid, &status, WNOHANG) == pid)
            fail (program.name + " ended before it mapped a window");
    }

    Run run;
    run.mapMilliseconds =
        std::chrono::duration<double, std::milli> (Clock::now() - started).count();

    std::this_thread::sleep_for (std::chrono::duration<double> (settleSeconds));
    const auto resident = residentMegabytesOf (pid);
    if (!resident)
        fail ("cannot read the resident memory of " + program.name);
    run.residentMegabytes = *resident;

    kill (pid, SIGKILL);
    waitpid (pid, nullptr, 0);

    // The next start is timed only once the server has let go of this program's window.
    const auto gone = Clock::now() + std::chrono::seconds (10);
    for (;;)
    {
        const auto event = nextEvent (display, gone);
        if (!event || (event->type == DestroyNotify && event->xdestroywindow.window == shown))
            break;
    }
    return run;
}
} // namespace

int main (int argc, char** argv)
{
    int runs = 9;
    double settleSeconds = 1.0;
    std::vector<Program> programs;

    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--runs" && i + 1 < argc)
            runs = std::max (1, std::atoi (argv[++i]));
        else if (argument == "--settle" && i + 1 < argc)
            settleSeconds = std::max (0.0, std::atof (argv[++i]));
        else if (const auto equals = argument.find ('='); equals != std::string::npos && equals > 0)
            programs.push_back (
                { argument.substr (0, equals), argument.substr (equals + 1), {}, {} });
        else
            fail ("usage: bench_startup [--runs N] [--settle SECONDS] NAME=PROGRAM ...");
    }
    if (programs.empty())
        fail ("no program given");
    for (const auto& program : programs)
        if (access (program.path.c_str(), X_OK) != 0)
            fail ("cannot run " + program.path);

    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        fail ("cannot open the X display");
    fcntl (ConnectionNumber (display), F_SETFD, FD_CLOEXEC);
    XSelectInput (display, DefaultRootWindow (display), SubstructureNotifyMask);

    // One start of each that is not counted fills the file cache.
    for (auto& program : programs)
        startOnce (display, program, 0.0);

    for (int run = 0; run < runs; ++run)
    {
        for (auto& program : programs)
        {
            const auto result = startOnce (display, program, settleSeconds);
            program.mapMilliseconds.push_back (result.mapMilliseconds);
            program.residentMegabytes.push_back (result.residentMegabytes);
        }
    }
    XCloseDisplay (display);

    std::printf ("Start-up: %d starts of each, taking turns; time from exec to the window's map "
                 "(X MapNotify), resident memory %.1f s later\n",
                 runs, settleSeconds);
    std::printf ("%-12s %10s %8s %8s %10s %10s %10s\n", "program", "median_ms", "min_ms", "max_ms",
                 "rss_MB", "time_ratio", "rss_ratio");

    const auto& reference = programs.front();
    const auto referenceTime = median (reference.mapMilliseconds);
    const auto referenceMemory = median (reference.residentMegabytes);
    for (const auto& program : programs)
    {
        const auto time = median (program.mapMilliseconds);
        const auto memory = median (program.residentMegabytes);
        std::printf (
            "%-12s %10.1f %8.1f %8.1f %10.1f %9.2fx %9.2fx\n", program.name.c_str(), time,
            *std::min_element (program.mapMilliseconds.begin(), program.mapMilliseconds.end()),
            *std::max_element (program.mapMilliseconds.begin(), program.mapMilliseconds.end()),
            memory, time / referenceTime, memory / referenceMemory);
    }
    return 0;
}
