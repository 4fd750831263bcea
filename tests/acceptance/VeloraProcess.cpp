// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/acceptance/VeloraProcess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "tests/TestPaths.hpp"

// Runs the game as a child process and talks to it through two pipes, one line of JSON for each
// request and reply, while its standard error goes to a file that Abandon() quotes in failures.
// Output that has been read but not yet taken as a reply collects in output_, which Wait() keeps
// filling until the stream ends. Reap() alone collects the exit status, and exitCode_ remembers
// it, so Wait(), Kill() and ExitCodeWithin() can be called again after the exit.
extern char** environ;

namespace velora::acceptance {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
// A write to a game that already exited must fail the test, not kill the test program.
void IgnoreBrokenPipes() {
    // The static initializer runs once, so starting further processes does not repeat the call.
    static const bool ignored = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)ignored;
}

// Takes the reason from errno, so it must be called before anything else can overwrite that.
[[noreturn]] void Fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Milliseconds left until `deadline`, for poll().
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Never negative, because poll() takes a negative timeout as "wait forever".
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Returns false when the deadline passes. After a signal the remaining time is worked out again,
// so interruptions do not lengthen the wait.
bool WaitReadable(int fd, Clock::time_point deadline) {
    pollfd p{fd, POLLIN, 0};
    int rc;
    while ((rc = poll(&p, 1, MillisecondsLeft(deadline))) < 0 && errno == EINTR) {
    }
    if (rc < 0) Fail("poll");
    return rc > 0;
}
}  // namespace

fs::path VeloraProcess::Binary() {
    return test::BinDir() / "velora";
}

VeloraProcess::VeloraProcess(const std::vector<std::string>& args, const fs::path& stderrFile,
                             const std::vector<std::string>& wrapper)
    : stderrFile_(stderrFile) {
    IgnoreBrokenPipes();
    int in[2];
    int out[2];
    // Close-on-exec keeps the child from inheriting this side's pipe ends; the copies made by
    // adddup2 stay open in it. If the child held the write end of its own input, closing ours
    // would never give it an end of file.
    if (pipe2(in, O_CLOEXEC) != 0) Fail("pipe");
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        Fail("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // With a wrapper, its first word is the program to start and velora becomes one of its
    // arguments; with none, velora itself comes first.
    std::vector<std::string> words = wrapper;
    words.push_back(Binary().string());
    words.insert(words.end(), args.begin(), args.end());
    const std::string binary = words.front();
    std::vector<char*> argv;
    // The pointers refer to the strings in words, which must not change until the spawn is done.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int rc = posix_spawnp(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies of these ends. Keeping out[1] open here would stop reads from
    // ever seeing the end of the output.
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
    // posix_spawnp() returns its error instead of setting errno, and Fail() reads errno.
    if (rc != 0) {
        pid_ = -1;
        errno = rc;
        Fail("cannot start " + binary);
    }
    // Lets Reap() wait for the exit with a time limit (glibc's own wrapper lacks C linkage).
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

VeloraProcess::~VeloraProcess() {
    // Comes before the closing below, because Kill() still needs pidfd_ to wait for the exit.
    if (!exitCode_ && pid_ > 0) Kill();
    CloseInput();
    if (out_ >= 0) close(out_);
    if (pidfd_ >= 0) close(pidfd_);
}

nlohmann::json VeloraProcess::Send(const nlohmann::json& request) {
    return SendLine(request.dump());
}

nlohmann::json VeloraProcess::SendLine(const std::string& line) {
    const std::string bytes = line + '\n';
    // write() may accept just part of the line, so each round continues after the bytes already
    // sent.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = in_ < 0 ? -1 : write(in_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Abandon("velora stopped reading its input (sending " + line + ")");
        done += static_cast<std::size_t>(n);
    }
    const std::string reply = ReadLine();
    try {
        return nlohmann::json::parse(reply);
    } catch (const nlohmann::json::parse_error&) {
        Abandon("reply to " + line + " is not JSON: " + reply);
    }
}

std::string VeloraProcess::ReadLine() {
    const auto deadline = Clock::now() + kTimeout;
    std::size_t end;
    while ((end = output_.find('\n')) == std::string::npos) {
        if (!ReadSome(deadline)) {
            // ReadSome() returns false both at the deadline and at the end of the output; the
            // clock tells the two apart.
            if (Clock::now() >= deadline) Abandon("velora gave no reply within the time limit");
            Abandon("velora ended its output before replying");
        }
    }
    std::string line = output_.substr(0, end);
    // Removes the line and its newline, leaving any later bytes for the next call.
    output_.erase(0, end + 1);
    return line;
}

bool VeloraProcess::ReadSome(Clock::time_point deadline) {
    if (!WaitReadable(out_, deadline)) return false;
    char chunk[4096];
    ssize_t n;
    while ((n = read(out_, chunk, sizeof chunk)) < 0 && errno == EINTR) {
    }
    if (n < 0) Fail("read");
    output_.append(chunk, static_cast<std::size_t>(n));
    return n > 0;
}

// Closing the input gives the game an end of file. The output is drained before the exit is
// awaited, since a game blocked on a full pipe could not finish.
int VeloraProcess::Wait(std::chrono::seconds limit) {
    if (exitCode_) return *exitCode_;
    CloseInput();
    const auto deadline = Clock::now() + limit;
    while (ReadSome(deadline)) {
    }
    Reap(deadline);
    if (!exitCode_) {
        Kill();
        Abandon("velora did not exit within the time limit");
    }
    return *exitCode_;
}

void VeloraProcess::Kill() {
    if (exitCode_ || pid_ <= 0) return;
    kill(pid_, SIGKILL);
    Reap(Clock::now() + kTimeout);
}

std::optional<int> VeloraProcess::ExitCodeWithin(std::chrono::seconds limit) {
    if (!exitCode_) Reap(Clock::now() + limit);
    return exitCode_;
}

// A pidfd becomes readable when its process exits. If the deadline comes first, exitCode_ stays
// empty, which callers take as still running. Death by a signal is reported as 128 plus its
// number, so SIGKILL (9) gives 137.
void VeloraProcess::Reap(Clock::time_point deadline) {
    if (pidfd_ >= 0 && !WaitReadable(pidfd_, deadline)) return;
    int status = 0;
    pid_t rc;
    while ((rc = waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    if (rc < 0)
        exitCode_ = -1;  // already reaped elsewhere: nothing left to wait for
    else
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void VeloraProcess::Abandon(const std::string& what) const {
    std::ifstream in(stderrFile_);
    std::string err{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Keeps the last 2000 bytes: of 5000, the first 3000 are dropped.
    if (err.size() > 2000) err.erase(0, err.size() - 2000);
    throw std::runtime_error(what + "; its standard error ends with:\n" + err);
}

void VeloraProcess::CloseInput() {
    if (in_ >= 0) close(in_);
    // Wait() and the destructor both come here; the -1 prevents a second close, which could hit an
    // unrelated descriptor that has since reused the number.
    in_ = -1;
}

}  // namespace velora::acceptance
