// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace velora::acceptance {

// The real `velora` binary as a child process. Requests go to its standard input as JSON
// lines and each reply line is read back with a time limit, so a hung game fails the test
// instead of hanging it. Standard error goes to a file. The destructor kills a live child.
class VeloraProcess {
  public:
    static constexpr std::chrono::seconds kTimeout{10};
    // A whole autoplay ride simulated at once: minutes of game under the sanitizers.
    static constexpr std::chrono::seconds kRideTimeout{180};

    // `velora` in $VELORA_BIN, else beside the test program.
    static std::filesystem::path Binary();

    // `wrapper` (a command and its arguments, such as a tracer) runs the binary when given.
    VeloraProcess(const std::vector<std::string>& args, const std::filesystem::path& stderrFile,
                  const std::vector<std::string>& wrapper = {});
    ~VeloraProcess();
    VeloraProcess(const VeloraProcess&) = delete;
    VeloraProcess& operator=(const VeloraProcess&) = delete;

    // One request line out, one reply line back; throws when no reply comes in time.
    nlohmann::json Send(const nlohmann::json& request);
    nlohmann::json SendLine(const std::string& line);

    // Closes standard input, reads the rest of standard output and returns the exit code
    // (128 + signal when killed); throws if the game does not end in time.
    int Wait(std::chrono::seconds limit = kTimeout);
    // Ends the game at once, as a crash or a killed app would.
    void Kill();
    // The exit code if the game ends within `limit` (its input stays open), else nothing.
    std::optional<int> ExitCodeWithin(std::chrono::seconds limit);
    pid_t pid() const { return pid_; }

    // Everything read from standard output that was not a reply (after Wait).
    const std::string& output() const { return output_; }

  private:
    std::string ReadLine();
    // Ends the test with `what` and the end of the game's standard error.
    [[noreturn]] void Abandon(const std::string& what) const;
    // Reads what is there within the time left; false at end of output.
    bool ReadSome(std::chrono::steady_clock::time_point deadline);
    void Reap(std::chrono::steady_clock::time_point deadline);
    void CloseInput();

    std::filesystem::path stderrFile_;
    pid_t pid_ = -1;
    int pidfd_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string output_;
    std::optional<int> exitCode_;
};

}  // namespace velora::acceptance
