// Stand-in for the Taviro engine, used by the tests and the demo engine folder.
// Each start appends one JSON line to launches.log beside the executable:
// {"program": ..., "cwd": ..., "args": [...]}. JSON strings keep every
// argument unambiguous, whatever characters it holds. If a file
// stand_in_sleep_ms exists beside the executable, the stand-in sleeps that many
// milliseconds after recording (to play a running match), then appends a line
// {"finished": true} to launches.finished. If a file stand_in_hold exists, it
// instead runs until a file stand_in_release appears (at most a minute), so a
// test decides when the match ends.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace fs = std::filesystem;

// Paths are recorded in UTF-8 on every system.
static std::string utf8(const fs::path& p)
{
    const auto s = p.u8string();
    return std::string(s.begin(), s.end());
}

#ifdef _WIN32
static std::string utf8(const wchar_t* w)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string out(static_cast<size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, out.data(), n, nullptr, nullptr);
    return out;
}
#endif

// The program's own path and its arguments, as the system passed them. On
// Windows the wide command line is read, so arguments outside the ANSI code
// page arrive intact.
static fs::path own_path(char** argv)
{
#ifdef _WIN32
    (void)argv;
    std::wstring buf(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    buf.resize(n);
    return fs::path(buf);
#else
    std::error_code ec;
    return fs::absolute(argv[0], ec);
#endif
}

static std::vector<std::string> arguments(int argc, char** argv)
{
    std::vector<std::string> out;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int n = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n);
    for (int i = 1; wide && i < n; ++i)
        out.push_back(utf8(wide[i]));
    LocalFree(wide);
#else
    for (int i = 1; i < argc; ++i)
        out.emplace_back(argv[i]);
#endif
    return out;
}

static std::string json_string(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

int main(int argc, char** argv)
{
    std::error_code ec;
    const fs::path self = own_path(argv);
    const fs::path folder = self.parent_path();
    std::ostringstream line;
    line << "{\"program\": " << json_string(utf8(self))
         << ", \"cwd\": " << json_string(utf8(fs::current_path(ec))) << ", \"args\": [";
    const std::vector<std::string> args = arguments(argc, argv);
    for (size_t i = 0; i < args.size(); ++i)
        line << (i > 0 ? ", " : "") << json_string(args[i]);
    line << "]}\n";
    {
        std::ofstream log(folder / "launches.log", std::ios::app | std::ios::binary);
        log << line.str();
    }
    bool waited = false;
    if (fs::exists(folder / "stand_in_hold", ec)) {
        for (int i = 0; i < 3000 && !fs::exists(folder / "stand_in_release", ec); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        waited = true;
    } else {
        std::ifstream sleep_file(folder / "stand_in_sleep_ms");
        long ms = 0;
        if (sleep_file >> ms && ms > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            waited = true;
        }
    }
    if (waited) {
        std::ofstream done(folder / "launches.finished", std::ios::app | std::ios::binary);
        done << "{\"finished\": true}\n";
    }
    return 0;
}
