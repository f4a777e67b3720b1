#include "bench_io_floor.h"

#include <cstring>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr size_t BUFFER = 1 << 16;

bool ends_with(const char* name, size_t n, const char* suffix)
{
    const size_t s = std::strlen(suffix);
    return n >= s && std::memcmp(name + n - s, suffix, s) == 0;
}

// What the screenpack and sound searches look for while the tree is listed.
bool wanted(const char* name, size_t n, bool in_sound)
{
    if (n == 10 && std::memcmp(name, "system.def", 10) == 0)
        return true;
    if (!in_sound)
        return false;
    for (const char* ext : {".mp3", ".ogg", ".wav", ".MP3", ".OGG", ".WAV"})
        if (ends_with(name, n, ext))
            return true;
    return false;
}

#if defined(_WIN32)

std::wstring wide(const std::string& utf8)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

bool read_whole(const std::wstring& path, char* buffer, FloorWork& work)
{
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD n = 0;
    while (ReadFile(h, buffer, DWORD(BUFFER), &n, nullptr) && n > 0)
        work.bytes += n;
    CloseHandle(h);
    ++work.files_read;
    return true;
}

// Lists `root` and every folder below it once; `visit` sees each file name.
template <typename Visit>
void walk(const std::wstring& root, FloorWork& work, Visit visit)
{
    std::vector<std::wstring> todo{root};
    while (!todo.empty()) {
        const std::wstring folder = std::move(todo.back());
        todo.pop_back();
        WIN32_FIND_DATAW data;
        const HANDLE h = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                          FIND_FIRST_EX_LARGE_FETCH);
        if (h == INVALID_HANDLE_VALUE)
            continue;
        ++work.folders;
        do {
            const wchar_t* name = data.cFileName;
            if (std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0)
                continue;
            ++work.entries;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                    todo.push_back(folder + L"\\" + name);
            } else {
                char narrow[MAX_PATH * 3];
                const int n = WideCharToMultiByte(CP_UTF8, 0, name, -1, narrow, int(sizeof narrow), nullptr, nullptr);
                if (n > 0)
                    visit(folder, name, narrow, size_t(n - 1));
            }
        } while (FindNextFileW(h, &data));
        FindClose(h);
    }
}

} // namespace

bool has_io_floor() { return true; }

FloorWork load_all_floor(const std::string& engine_folder, const std::string& roster, const std::vector<std::string>& files)
{
    FloorWork work;
    std::vector<char> buffer(BUFFER);
    read_whole(wide(roster), buffer.data(), work);
    for (const std::string& f : files)
        read_whole(wide(f), buffer.data(), work);
    const std::wstring root = wide(engine_folder);
    const std::wstring sound = root + L"\\sound";
    walk(root, work, [&](const std::wstring& folder, const wchar_t*, const char* name, size_t n) {
        const bool in_sound = folder.compare(0, sound.size(), sound) == 0
                              && (folder.size() == sound.size() || folder[sound.size()] == L'\\');
        work.found += wanted(name, n, in_sound);
    });
    return work;
}

FloorWork automatic_floor(const std::string& folder)
{
    FloorWork work;
    std::vector<char> buffer(BUFFER);
    walk(wide(folder), work, [&](const std::wstring& dir, const wchar_t* wname, const char* name, size_t n) {
        if (ends_with(name, n, ".def"))
            read_whole(dir + L"\\" + wname, buffer.data(), work);
    });
    return work;
}

#elif defined(__unix__) || defined(__APPLE__)

bool read_whole(const char* path, char* buffer, FloorWork& work)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ssize_t n;
    while ((n = ::read(fd, buffer, BUFFER)) > 0)
        work.bytes += size_t(n);
    ::close(fd);
    ++work.files_read;
    return true;
}

// Lists `root` and every folder below it once; `visit` sees each file name.
template <typename Visit>
void walk(const std::string& root, FloorWork& work, Visit visit)
{
    std::vector<std::string> todo{root};
    while (!todo.empty()) {
        const std::string folder = std::move(todo.back());
        todo.pop_back();
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            continue;
        ++work.folders;
        while (const dirent* e = ::readdir(dir)) {
            const char* name = e->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            ++work.entries;
            bool is_dir = e->d_type == DT_DIR;
            bool is_file = e->d_type == DT_REG;
            if (e->d_type == DT_UNKNOWN) {
                // Only file systems that give no type need a stat.
                struct stat st;
                if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                    is_dir = S_ISDIR(st.st_mode);
                    is_file = S_ISREG(st.st_mode);
                }
            }
            if (is_dir)
                todo.push_back(folder + '/' + name);
            else if (is_file)
                visit(folder, name, std::strlen(name));
        }
        ::closedir(dir);
    }
}

} // namespace

bool has_io_floor() { return true; }

FloorWork load_all_floor(const std::string& engine_folder, const std::string& roster, const std::vector<std::string>& files)
{
    FloorWork work;
    std::vector<char> buffer(BUFFER);
    read_whole(roster.c_str(), buffer.data(), work);
    for (const std::string& f : files)
        read_whole(f.c_str(), buffer.data(), work);
    const std::string sound = engine_folder + "/sound";
    walk(engine_folder, work, [&](const std::string& folder, const char* name, size_t n) {
        const bool in_sound = folder.compare(0, sound.size(), sound) == 0
                              && (folder.size() == sound.size() || folder[sound.size()] == '/');
        work.found += wanted(name, n, in_sound);
    });
    return work;
}

FloorWork automatic_floor(const std::string& folder)
{
    FloorWork work;
    std::vector<char> buffer(BUFFER);
    walk(folder, work, [&](const std::string& dir, const char* name, size_t n) {
        if (ends_with(name, n, ".def"))
            read_whole((dir + '/' + name).c_str(), buffer.data(), work);
    });
    return work;
}

#else

} // namespace

bool has_io_floor() { return false; }
FloorWork load_all_floor(const std::string&, const std::string&, const std::vector<std::string>&) { return {}; }
FloorWork automatic_floor(const std::string&) { return {}; }

#endif
