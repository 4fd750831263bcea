// SPDX-License-Identifier: GPL-3.0-or-later
// No network before consent: the real binary runs under strace with its connection check, remote
// configuration and analytics collector pointed at a listener on 127.0.0.1, and every socket it
// opens is read from the trace.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/acceptance/AcceptanceTest.hpp"

namespace velora::acceptance {
namespace {

namespace fs = std::filesystem;

// Accepts connections on 127.0.0.1 and answers each with an empty JSON object, counting them.
class LoopbackListener {
  public:
    LoopbackListener() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(fd_, 16) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackListener() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    int port() const { return port_; }
    int connections() const { return connections_; }

  private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            const int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            ++connections_;
            pollfd r{c, POLLIN, 0};
            char buffer[4096];
            if (poll(&r, 1, 500) > 0 && read(c, buffer, sizeof buffer) > 0) {
                const std::string reply =
                    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                    "2\r\nConnection: close\r\n\r\n{}";
                (void)!write(c, reply.data(), reply.size());
            }
            close(c);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

double Now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct TracedSocket {
    double time;  // seconds since the epoch, as strace -ttt prints them
    std::string line;
};

// The internet sockets (IPv4 and IPv6) in a trace written by strace -f -ttt.
std::vector<TracedSocket> InternetSockets(const fs::path& trace) {
    static const std::regex kSocket(R"(^\d+\s+(\d+\.\d+)\s+socket\(AF_INET6?,)");
    std::vector<TracedSocket> found;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, kSocket)) found.push_back({std::stod(m[1]), line});
    }
    return found;
}

class PrivacyTest : public AcceptanceTest {
  protected:
    // The shipped assets with every outside address replaced by the listener's.
    fs::path LoopbackAssets() {
        const fs::path dir = scratch() / "assets";
        fs::copy(Assets(), dir, fs::copy_options::recursive);
        const std::string local = "127.0.0.1:" + std::to_string(listener.port());
        Rewrite(dir / "startup.json", [&](json& j) { j["reachabilityHosts"] = {local}; });
        Rewrite(dir / "services.json", [&](json& j) {
            j["remoteConfig"]["url"] = "http://" + local + "/config";
            j["analytics"]["collector"]["url"] = "http://" + local + "/collect";
            j["analytics"]["collector"]["batchSize"] = 1;
        });
        return dir;
    }

    // The game with neither --offline nor --online, so it would check the connection itself.
    std::unique_ptr<VeloraProcess> LaunchTraced() {
        const std::vector<std::string> args{
            "--headless", "--automation",     "--seed",   "1",
            "--data-dir", dataDir().string(), "--assets", LoopbackAssets().string()};
        // The leak checker of a sanitizer build refuses to run under a tracer; leaks are the
        // other tests' business.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string sanitizer = std::string("ASAN_OPTIONS=") + (asan ? asan : "") +
                                      (asan && *asan ? ":" : "") + "detect_leaks=0";
        const std::vector<std::string> strace{
            "strace",  "-f", "-ttt",          "-e", "trace=socket,connect", "-E",
            sanitizer, "-o", trace().string()};
        return std::make_unique<VeloraProcess>(args, scratch() / "stderr.txt", strace);
    }
    fs::path trace() const { return scratch() / "trace.txt"; }

    static void Rewrite(const fs::path& file, const std::function<void(json&)>& change) {
        json j = json::parse(std::ifstream(file));
        change(j);
        std::ofstream(file) << j.dump(2);
    }
    static std::string Lines(const std::vector<TracedSocket>& sockets) {
        std::ostringstream out;
        for (const auto& s : sockets) out << s.line << '\n';
        return out.str();
    }

    LoopbackListener listener;
};

TEST_F(PrivacyTest, DecliningKeepsTheGameOffTheNetwork) {
    auto game = LaunchTraced();
    Advance(*game, 3);
    ASSERT_TRUE(IsActive(*game, paths::kDialog));
    Click(*game, paths::kNo);
    ASSERT_GT(AdvanceToScene(*game, 2, 10), 0) << "the menu follows a refusal too";
    Advance(*game, 40);  // the menu's timed ad, configuration and analytics sequences
    const json log = Ok(*game, {{"cmd", "events"}, {"kind", "log"}});
    EXPECT_NE(log.dump().find("waits until the network is allowed"), std::string::npos)
        << "the game asked for its configuration, and it was held back";
    Ok(*game, {{"cmd", "quit"}});
    ASSERT_EQ(game->Wait(), 0) << StandardError();

    const auto sockets = InternetSockets(trace());
    EXPECT_TRUE(sockets.empty()) << Lines(sockets);
    EXPECT_EQ(listener.connections(), 0);
}

TEST_F(PrivacyTest, TheConnectionCheckStartsOnlyWhenThePlayerAccepts) {
    auto game = LaunchTraced();
    Advance(*game, 3);
    ASSERT_TRUE(IsActive(*game, paths::kDialog));
    const double accepted = Now();
    Click(*game, paths::kYes);
    const auto deadline = std::chrono::steady_clock::now() + VeloraProcess::kTimeout;
    while (listener.connections() == 0 && std::chrono::steady_clock::now() < deadline)
        Frames(*game, 1);
    EXPECT_GT(listener.connections(), 0) << "the check reaches the configured host after consent";
    Ok(*game, {{"cmd", "quit"}});
    ASSERT_EQ(game->Wait(), 0) << StandardError();

    const auto sockets = InternetSockets(trace());
    EXPECT_FALSE(sockets.empty()) << "the trace shows the check's socket";
    for (const auto& s : sockets) EXPECT_GE(s.time, accepted) << "before consent: " << s.line;
}

}  // namespace
}  // namespace velora::acceptance
