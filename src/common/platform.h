#pragma once
// What differs between Windows and the other systems, in one place: the line
// ending of written text files, the letter case of file names and the names
// the engine executable goes by. Code and tests take these facts from here
// instead of asking which system they run on.

#include <QtGlobal>
#include <array>

namespace taviro::platform {

#ifdef Q_OS_WIN
inline constexpr bool WINDOWS = true;
// Text files the program writes end their lines the way the system does.
inline constexpr char NEWLINE[] = "\r\n";
// File names are compared as the file system compares them.
inline constexpr Qt::CaseSensitivity FILE_NAME_CASE = Qt::CaseInsensitive;
#else
inline constexpr bool WINDOWS = false;
inline constexpr char NEWLINE[] = "\n";
inline constexpr Qt::CaseSensitivity FILE_NAME_CASE = Qt::CaseSensitive;
#endif

// The engine executable's names, in the order they are looked for in an
// engine folder (the same order everywhere: a folder may hold both).
inline constexpr std::array<const char*, 2> ENGINE_EXECUTABLE_NAMES = {"Taviro.exe", "Taviro"};
// The name a freshly installed engine executable has on this system.
inline constexpr const char* NATIVE_ENGINE_EXECUTABLE = WINDOWS ? "Taviro.exe" : "Taviro";

} // namespace taviro::platform
