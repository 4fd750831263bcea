// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/Debug.hpp"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Recorder.hpp"

namespace velora {

namespace {
// Sends each line through one spdlog logger and, while the Recorder is enabled, records it as
// well. The logger is built on first use with the console sink at the front of its list; SetQuiet
// and SetConsoleVerbose rely on that position, and OpenLogFile adds the file sink behind it.
// FileSink remembers that sink so that opening another file can take the earlier one out.
std::shared_ptr<spdlog::logger>& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = std::make_shared<spdlog::logger>(
            "velora", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        l->set_pattern("[%H:%M:%S.%e] [%l] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return logger;
}

spdlog::sink_ptr& FileSink() {
    static spdlog::sink_ptr sink;
    return sink;
}

// Run 0 keeps the plain name; run 2 of logs/velora.log is logs/velora.2.log.
std::filesystem::path Numbered(const std::filesystem::path& file, int run) {
    if (run == 0) return file;
    return file.parent_path() /
           (file.stem().string() + "." + std::to_string(run) + file.extension().string());
}

// velora.log becomes velora.1.log, velora.1.log becomes velora.2.log, ..., and the oldest of
// `runs` goes, so the new run starts an empty file.
void KeepEarlierRuns(const std::filesystem::path& file, int runs) {
    std::error_code ec;
    std::filesystem::remove(Numbered(file, std::max(runs - 1, 0)), ec);
    // Goes from the oldest down so that no rename lands on a log still to be moved: with 3 runs, 1
    // becomes 2 and then 0 becomes 1. Errors go to ec and are ignored, since the first runs have
    // no earlier logs.
    for (int run = runs - 2; run >= 0; --run)
        std::filesystem::rename(Numbered(file, run), Numbered(file, run + 1), ec);
}

void Write(spdlog::level::level_enum level, std::string_view levelName, std::string_view text) {
    // The text is an argument and not the pattern, so braces in it are written as they are.
    Logger()->log(level, "{}", text);
    if (Recorder::enabled())
        Recorder::Record(
            "log", Value::Object{{"level", std::string(levelName)}, {"text", std::string(text)}});
}
}  // namespace

void Debug::Log(std::string_view text) {
    Write(spdlog::level::info, "log", text);
}
void Debug::Log(std::initializer_list<std::string_view> parts) {
    thread_local std::string line;
    line.clear();
    for (std::string_view part : parts) line += part;
    Log(line);
}

void Debug::LogWarning(std::string_view text) {
    Write(spdlog::level::warn, "warning", text);
}
void Debug::LogError(std::string_view text) {
    Write(spdlog::level::err, "error", text);
}

bool Debug::OpenLogFile(const std::filesystem::path& file, int runs, std::string_view firstLine) {
    auto& sinks = Logger()->sinks();
    // The earlier sink is dropped before the renames, so the logger no longer holds its file open.
    if (FileSink()) std::erase(sinks, FileSink());
    FileSink().reset();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    KeepEarlierRuns(file, runs);
    try {
        FileSink() = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
    FileSink()->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    if (!firstLine.empty())
        FileSink()->log(spdlog::details::log_msg("velora", spdlog::level::info, firstLine));
    sinks.push_back(FileSink());
    // Warnings and errors are flushed at once; plain lines may wait in the buffer.
    Logger()->flush_on(spdlog::level::warn);
    return true;
}

void Debug::SetQuiet(bool quiet) {
    auto& sinks = Logger()->sinks();
    if (!sinks.empty()) sinks.front()->set_level(quiet ? spdlog::level::off : spdlog::level::info);
}

// Sets the same console level as SetQuiet, so the later of the two calls wins.
void Debug::SetConsoleVerbose(bool verbose) {
    auto& sinks = Logger()->sinks();
    if (!sinks.empty())
        sinks.front()->set_level(verbose ? spdlog::level::info : spdlog::level::warn);
}

}  // namespace velora
