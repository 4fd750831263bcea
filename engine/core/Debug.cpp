// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/Debug.hpp"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/core/Recorder.hpp"

namespace velora {

namespace {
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

void Write(spdlog::level::level_enum level, std::string_view levelName, std::string_view text) {
    Logger()->log(level, "{}", text);
    if (Recorder::enabled())
        Recorder::Record(
            "log", Value::Object{{"level", std::string(levelName)}, {"text", std::string(text)}});
}
}  // namespace

void Debug::Log(std::string_view text) {
    Write(spdlog::level::info, "log", text);
}
void Debug::LogWarning(std::string_view text) {
    Write(spdlog::level::warn, "warning", text);
}
void Debug::LogError(std::string_view text) {
    Write(spdlog::level::err, "error", text);
}

bool Debug::OpenLogFile(const std::filesystem::path& file) {
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        Logger()->sinks().push_back(sink);
        Logger()->flush_on(spdlog::level::warn);
        return true;
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
}

void Debug::SetQuiet(bool quiet) {
    auto& sinks = Logger()->sinks();
    if (!sinks.empty()) sinks.front()->set_level(quiet ? spdlog::level::off : spdlog::level::info);
}

void Debug::SetConsoleVerbose(bool verbose) {
    auto& sinks = Logger()->sinks();
    if (!sinks.empty())
        sinks.front()->set_level(verbose ? spdlog::level::info : spdlog::level::warn);
}

}  // namespace velora
