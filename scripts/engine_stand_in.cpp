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

namespace fs = std::filesystem;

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
    const fs::path self = fs::absolute(argv[0], ec);
    const fs::path folder = self.parent_path();
    std::ostringstream line;
    line << "{\"program\": " << json_string(self.string())
         << ", \"cwd\": " << json_string(fs::current_path(ec).string()) << ", \"args\": [";
    for (int i = 1; i < argc; ++i)
        line << (i > 1 ? ", " : "") << json_string(argv[i]);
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
