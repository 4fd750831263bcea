// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The debug log: log, warning and error lines, written through spdlog and recorded for
// automation (kind "log").
#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace velora {

class Debug {
  public:
    static void Log(std::string_view text);
    // The parts joined into one line, in storage kept from line to line, so lines a ride logs
    // allocate nothing once warm.
    static void Log(std::initializer_list<std::string_view> parts);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);

    // Logs go to standard error and, once opened, to `file` too (replacing an earlier file),
    // which starts with `firstLine` when one is given (file only: not recorded, not shown).
    // The logs of the `runs` - 1 runs before stay beside it, newest first: velora.1.log, ...
    static bool OpenLogFile(const std::filesystem::path& file, int runs = 1,
                            std::string_view firstLine = {});
    static void SetQuiet(bool quiet);  // no console output (benchmarks)
    // Console shows warnings and errors only; plain log lines still reach the file and the
    // recorder (a ride logs a line at every lane change).
    static void SetConsoleVerbose(bool verbose);
};

}  // namespace velora
