// Starts a program and measures, on X11, the time until its first top-level window is viewable, then its RSS and idle CPU.
//
// Usage: bench_mapwatch [--rss-after MS] [--cpu-for MS] [--timeout MS] [--log FILE] -- PROGRAM [ARGS...]
// Prints "startup_ms X", "rss_kb N" and, with --cpu-for, "cpu_pct X" on stdout; exits non-zero
// if the program never showed a window.
//
// A window counts as the program's when its _NET_WM_PID is the child's pid (Qt sets it before
// mapping). "Viewable" means it and every ancestor are mapped, so under a window manager the
// clock stops when the frame shows, not when the client window is mapped inside a hidden frame.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void sleepMs(double ms)
{
    if (ms <= 0)
        return;
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(static_cast<long long>(ms * 1e6) % 1000000000LL)};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

// Tolerates BadWindow from windows destroyed between the event and our request.
int ignoreXErrors(Display *, XErrorEvent *)
{
    return 0;
}

long windowPid(Display *dpy, Window w, Atom netWmPid)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(dpy, w, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success
        && type == XA_CARDINAL && format == 32 && count == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long *>(data));
    if (data)
        XFree(data);
    return pid;
}

bool isViewable(Display *dpy, Window w)
{
    XWindowAttributes attrs{};
    return XGetWindowAttributes(dpy, w, &attrs) && attrs.map_state == IsViewable;
}

long rssKb(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// utime + stime in clock ticks; fields 14 and 15, counted after the ")" that ends the command name.
long long cpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto close = all.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(all.substr(close + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i)
        fields >> skip;
    long long utime = 0, stime = 0;
    fields >> utime >> stime;
    return utime + stime;
}

void stopChild(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        sleepMs(10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int usage()
{
    std::fprintf(stderr, "usage: bench_mapwatch [--rss-after MS] [--cpu-for MS] [--timeout MS] [--log FILE] -- PROGRAM [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    double rssAfterMs = 1500, cpuForMs = 0, timeoutMs = 20000;
    const char *logPath = "/dev/null";
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc)
            return usage();
        if (arg == "--rss-after")
            rssAfterMs = std::atof(argv[++i]);
        else if (arg == "--cpu-for")
            cpuForMs = std::atof(argv[++i]);
        else if (arg == "--timeout")
            timeoutMs = std::atof(argv[++i]);
        else if (arg == "--log")
            logPath = argv[++i];
        else
            return usage();
    }
    if (i >= argc)
        return usage();

    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "bench_mapwatch: cannot open display\n");
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    const Window root = DefaultRootWindow(dpy);
    const Atom netWmPid = XInternAtom(dpy, "_NET_WM_PID", False);
    // Reports new top-levels, reparenting into frames and frame maps.
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);
    fcntl(ConnectionNumber(dpy), F_SETFD, FD_CLOEXEC);

    const double start = nowMs();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("bench_mapwatch: fork");
        return 1;
    }
    if (child == 0) {
        int log = open(logPath, O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
        }
        execvp(argv[i], argv + i);
        std::perror("bench_mapwatch: exec");
        _exit(127);
    }

    std::set<Window> candidates; // top-levels whose owner is not known yet
    std::set<Window> ours;       // top-levels of the child
    double mapped = -1;

    // Watches a new top-level for its own map and for _NET_WM_PID arriving later; reading the
    // property after selecting closes the gap where it was set before we listened.
    auto consider = [&](Window w) {
        if (candidates.count(w) || ours.count(w))
            return;
        XSelectInput(dpy, w, StructureNotifyMask | PropertyChangeMask);
        if (windowPid(dpy, w, netWmPid) == child)
            ours.insert(w);
        else
            candidates.insert(w);
    };
    auto anyViewable = [&] {
        for (Window w : ours)
            if (isViewable(dpy, w))
                return true;
        return false;
    };

    while (mapped < 0) {
        if (nowMs() - start > timeoutMs) {
            std::fprintf(stderr, "bench_mapwatch: no window within %.0f ms\n", timeoutMs);
            stopChild(child);
            return 1;
        }
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "bench_mapwatch: %s exited before showing a window\n", argv[i]);
            return 1;
        }
        if (!XPending(dpy)) {
            pollfd pfd{ConnectionNumber(dpy), POLLIN, 0};
            poll(&pfd, 1, 50);
            continue;
        }
        XEvent ev;
        XNextEvent(dpy, &ev);
        const double at = nowMs();
        bool check = false;
        switch (ev.type) {
        case CreateNotify:
            if (ev.xcreatewindow.parent == root && !ev.xcreatewindow.override_redirect)
                consider(ev.xcreatewindow.window);
            break;
        case PropertyNotify:
            if (ev.xproperty.atom == netWmPid && candidates.count(ev.xproperty.window)
                && windowPid(dpy, ev.xproperty.window, netWmPid) == child) {
                candidates.erase(ev.xproperty.window);
                ours.insert(ev.xproperty.window);
                check = true;
            }
            break;
        case MapNotify:
        case ReparentNotify:
            check = true;
            break;
        case DestroyNotify:
            candidates.erase(ev.xdestroywindow.window);
            ours.erase(ev.xdestroywindow.window);
            break;
        default:
            break;
        }
        if (check && anyViewable())
            mapped = at - start;
    }
    std::printf("startup_ms %.1f\n", mapped);
    std::fflush(stdout);
    XCloseDisplay(dpy);

    sleepMs(rssAfterMs);
    std::printf("rss_kb %ld\n", rssKb(child));
    if (cpuForMs > 0) {
        const long long ticks0 = cpuTicks(child);
        const double t0 = nowMs();
        sleepMs(cpuForMs);
        const long long ticks1 = cpuTicks(child);
        const double wallMs = nowMs() - t0;
        const double cpuMs = (ticks1 - ticks0) * 1000.0 / sysconf(_SC_CLK_TCK);
        std::printf("cpu_pct %.2f\n", 100.0 * cpuMs / wallMs);
    }
    std::fflush(stdout);
    stopChild(child);
    return 0;
}
