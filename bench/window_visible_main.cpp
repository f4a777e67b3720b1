// The start-up a player sees, measured from outside: the time from starting
// a program until its window is mapped on the X server (what a window
// manager or `xdotool search --onlyvisible` sees), for a bare Qt window and
// for the configurator in each engine folder given, at a first start (no
// settings file) and at a later one (the settings file of an earlier start
// kept, so the display names are known). For a first start also the time
// until its start-up reading has written the settings file, beside the bare
// window's time plus the one-thread I/O floor of that reading (the roster and
// every definition file, read with plain system calls by this program), and
// for every program the peak resident memory of its whole start (its own
// high-water mark once it has gone idle).
//
// Usage (an X server in DISPLAY, e.g. Xvfb):
//   window_visible [--runs N] [--against OTHER] CONFIGURATOR BARE_WINDOW ENGINE_FOLDER...
// With --against, a second build of the configurator (an older one, say) is
// timed too, taking turns with the first run by run: on a machine whose speed
// drifts, the two are compared under the same conditions.
// Programs take turns run by run, so a busy machine slows all alike; each
// figure is the median with the least and the most.
#include <xcb/xcb.h>
#include "bench_io_floor.h"
#include "bench_stats.h"
#include "floor_files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char SETTINGS_FILE[] = "Taviro_Configurator.ini";
const int LIMIT_MS = 60000;
// The pause between one program's end and the next one's start.
const int SETTLE_MS = 150;
// A program whose processor time has not grown for this long is done with
// its start (the clock ticks 100 times a second).
const int IDLE_MS = 300;

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Run {
    double visible_ms = -1;
    double written_ms = -1; // the configurator only
    double peak_mb = -1;
};

class XWatch {
public:
    XWatch()
    {
        int screen_number = 0;
        c_ = xcb_connect(nullptr, &screen_number);
        if (xcb_connection_has_error(c_))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
        for (int i = 0; i < screen_number; ++i)
            xcb_screen_next(&it);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, it.data->root, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, sizeof name - 1, name), nullptr);
        if (atom) {
            pid_atom_ = atom->atom;
            free(atom);
        }
        xcb_flush(c_);
        ok_ = true;
    }
    ~XWatch()
    {
        if (c_)
            xcb_disconnect(c_);
    }
    bool ok() const { return ok_; }

    // Returns once the X server has handled every request so far.
    void sync() { free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    // Drops what earlier programs left in the queue.
    void drain()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_))
            free(e);
    }

    // Waits for a top-level window of `pid` to be mapped.
    bool wait_for_map(pid_t pid, Clock::time_point start)
    {
        const int fd = xcb_get_file_descriptor(c_);
        while (ms_since(start) < LIMIT_MS) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const bool mine = (e->response_type & 0x7f) == XCB_MAP_NOTIFY && belongs_to(reinterpret_cast<xcb_map_notify_event_t*>(e), pid);
                free(e);
                if (mine)
                    return true;
            }
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, 100);
            if (xcb_connection_has_error(c_))
                return false;
        }
        return false;
    }

private:
    bool belongs_to(const xcb_map_notify_event_t* map, pid_t pid)
    {
        if (map->override_redirect)
            return false; // menus, tooltips, completer lists
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, map->window, pid_atom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        bool mine = true; // a window without the property is taken as the child's
        if (reply && xcb_get_property_value_length(reply) == 4)
            mine = *static_cast<uint32_t*>(xcb_get_property_value(reply)) == uint32_t(pid);
        free(reply);
        return mine;
    }

    xcb_connection_t* c_ = nullptr;
    xcb_atom_t pid_atom_ = XCB_ATOM_NONE;
    bool ok_ = false;
};

// Waits until `file` exists; the program writes it to a temporary name and
// renames it into place.
bool wait_for_file(const fs::path& file, Clock::time_point start)
{
    const int fd = inotify_init1(IN_CLOEXEC);
    if (fd >= 0)
        inotify_add_watch(fd, file.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    bool found = false;
    while (!(found = fs::exists(file)) && ms_since(start) < LIMIT_MS) {
        pollfd p{fd, POLLIN, 0};
        if (fd >= 0 && ::poll(&p, 1, 100) > 0) {
            alignas(inotify_event) char events[4096];
            (void)::read(fd, events, sizeof events);
        } else if (fd < 0) {
            ::usleep(1000);
        }
    }
    if (fd >= 0)
        ::close(fd);
    return found;
}

// The processor time `pid` has used so far, in clock ticks (-1: gone).
long cpu_ticks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t name_end = text.rfind(')');
    if (name_end == std::string::npos)
        return -1;
    // After the name: state, then fields 4 to 13, then utime and stime.
    std::istringstream fields(text.substr(name_end + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::atol(field.c_str());
        else if (i == 15)
            stime = std::atol(field.c_str());
    }
    return utime + stime;
}

// The peak resident memory of `pid` so far, in KB (-1: gone). The child's
// ru_maxrss will not do: a child started with posix_spawn shares this
// program's memory until it runs its own, and the system counts that
// memory's high-water mark as the child's.
long peak_resident_kb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// Waits until `pid` has used no processor time for IDLE_MS: the rest of its
// start (pages built after the first paint, the tables filled) is over.
void wait_until_idle(pid_t pid, Clock::time_point start)
{
    long last = cpu_ticks(pid);
    Clock::time_point still_since = Clock::now();
    while (ms_since(start) < LIMIT_MS && ms_since(still_since) < IDLE_MS) {
        ::usleep(20 * 1000);
        const long now = cpu_ticks(pid);
        if (now < 0)
            return;
        if (now != last) {
            last = now;
            still_since = Clock::now();
        }
    }
}

std::optional<Run> run_once(XWatch& x, const std::string& program, const fs::path& settings_file)
{
    x.drain();
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
            env_strings.emplace_back(*e);
    env_strings.emplace_back("QT_QPA_PLATFORM=xcb");
    std::vector<char*> envp;
    for (std::string& s : env_strings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;

    Run run;
    bool ok = x.wait_for_map(pid, start);
    run.visible_ms = ms_since(start);
    if (ok && !settings_file.empty()) {
        ok = wait_for_file(settings_file, start);
        run.written_ms = ms_since(start);
    }
    if (ok)
        wait_until_idle(pid, start);
    const long peak_kb = peak_resident_kb(pid);
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The X server and the system tidy up after the program before the next starts.
    x.sync();
    ::usleep(SETTLE_MS * 1000);
    run.peak_mb = peak_kb / 1024.0;
    if (!ok || peak_kb < 0)
        return std::nullopt;
    return run;
}

std::string show(const Stats& s, const char* unit, int decimals = 0)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.*f %s (%.*f-%.*f)", decimals, s.median, unit, decimals, s.min, decimals, s.max);
    return text;
}

// The configurator looks for its engine in the folder above its own: a copy
// goes into each engine folder, into a folder of its own per kind of start.
std::optional<std::string> place_copy(const fs::path& configurator, const fs::path& engine, const char* name, fs::path* settings)
{
    const fs::path folder = engine / name;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path copy = folder / configurator.filename();
    fs::copy_file(configurator, copy, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return std::nullopt;
    *settings = folder / SETTINGS_FILE;
    return copy.string();
}

struct Subject {
    std::string label;
    std::string program;
    fs::path settings; // empty for the bare window
    // A later start: the settings file of the first run is kept, so the
    // display names are known. Its reading ends with no file written.
    bool names_known = false;
    std::vector<double> visible, written, peak;
};

// The one-thread I/O floor of a first start's reading, measured in turns
// with the programs.
struct Floor {
    FloorFiles files;
    std::vector<double> ms;
};

double time_floor(const FloorFiles& files)
{
    const Clock::time_point start = Clock::now();
    load_all_floor(files.engine_folder, files.roster, files.definitions);
    return ms_since(start);
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 7;
    int first = 1;
    std::string against;
    while (argc - first > 1 && (std::strcmp(argv[first], "--runs") == 0 || std::strcmp(argv[first], "--against") == 0)) {
        if (std::strcmp(argv[first], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[first + 1]));
        else
            against = argv[first + 1];
        first += 2;
    }
    if (argc - first < 3) {
        std::fprintf(stderr, "usage: %s [--runs N] [--against OTHER] CONFIGURATOR BARE_WINDOW ENGINE_FOLDER...\n", argv[0]);
        return 2;
    }
    XWatch x;
    if (!x.ok()) {
        std::fprintf(stderr, "no X server (set DISPLAY, e.g. run under Xvfb)\n");
        return 2;
    }
    struct Build {
        fs::path program;
        std::string label_suffix, folder_suffix;
    };
    std::vector<Build> builds{{fs::absolute(argv[first]), "", ""}};
    if (!against.empty())
        builds.push_back({fs::absolute(against), " (other build)", "_other"});
    std::vector<Subject> subjects;
    subjects.push_back({"a bare Qt window", fs::absolute(argv[first + 1]).string(), {}, {}, {}, {}});
    std::map<std::string, Floor> floors; // by engine folder name
    for (int i = first + 2; i < argc; ++i) {
        if (has_io_floor())
            floors[fs::path(argv[i]).filename().string()].files = floor_files(fs::absolute(argv[i]).string());
        for (const bool names_known : {false, true}) {
            for (const Build& build : builds) {
                Subject s;
                s.label = fs::path(argv[i]).filename().string() + (names_known ? ", names known" : ", first start") + build.label_suffix;
                s.names_known = names_known;
                const std::string folder = std::string(names_known ? "configurator_visible_known" : "configurator_visible") + build.folder_suffix;
                const auto copy = place_copy(build.program, fs::absolute(argv[i]), folder.c_str(), &s.settings);
                if (!copy) {
                    std::fprintf(stderr, "cannot copy the configurator into %s\n", argv[i]);
                    return 1;
                }
                s.program = *copy;
                // The first start that writes the settings file later starts read.
                std::error_code ec;
                if (names_known && !fs::exists(s.settings, ec) && !run_once(x, s.program, s.settings)) {
                    std::fprintf(stderr, "%s: no settings file within a minute\n", s.label.c_str());
                    return 1;
                }
                subjects.push_back(s);
            }
        }
    }

    for (int r = 0; r < runs; ++r) {
        // Each run begins with another subject: whichever comes right after
        // another program's end would otherwise always pay for its clean-up.
        for (size_t k = 0; k < subjects.size(); ++k) {
            Subject& s = subjects[(k + size_t(r)) % subjects.size()];
            std::error_code ec;
            if (!s.settings.empty() && !s.names_known)
                fs::remove(s.settings, ec);
            const auto run = run_once(x, s.program, s.names_known ? fs::path() : s.settings);
            if (!run) {
                std::fprintf(stderr, "%s: no window or no settings file within a minute\n", s.label.c_str());
                return 1;
            }
            s.visible.push_back(run->visible_ms);
            if (run->written_ms >= 0)
                s.written.push_back(run->written_ms);
            s.peak.push_back(run->peak_mb);
        }
        for (auto& [name, floor] : floors)
            floor.ms.push_back(time_floor(floor.files));
    }

    const double bare = stats_of(subjects.front().visible).median;
    std::printf("Window visible, from outside (%d runs each, median (min-max)):\n\n", runs);
    std::printf("| | window visible | x bare window | start-up reading written | peak memory |\n|---|---|---|---|---|\n");
    for (const Subject& s : subjects) {
        const Stats v = stats_of(s.visible);
        std::printf("| %s | %s | %.2fx | %s | %s |\n", s.label.c_str(), show(v, "ms").c_str(), v.median / bare,
                    s.written.empty() ? "-" : show(stats_of(s.written), "ms").c_str(), show(stats_of(s.peak), "MB").c_str());
    }
    if (floors.empty())
        return 0;
    std::printf("\nA first start's reading against the bare window plus the one-thread I/O floor of the same reading\n"
                "(the roster and every definition file, listed and read with plain system calls on one thread):\n\n");
    std::printf("| | start-up reading written | one-thread floor | bare window + floor | ratio |\n|---|---|---|---|---|\n");
    for (const Subject& s : subjects) {
        if (s.written.empty())
            continue;
        const auto floor = floors.find(s.label.substr(0, s.label.find(',')));
        if (floor == floors.end())
            continue;
        const Stats w = stats_of(s.written);
        const Stats f = stats_of(floor->second.ms);
        std::printf("| %s | %s | %s | %.0f ms | %.2fx |\n", s.label.c_str(), show(w, "ms").c_str(), show(f, "ms", 1).c_str(),
                    bare + f.median, w.median / (bare + f.median));
    }
    return 0;
}
