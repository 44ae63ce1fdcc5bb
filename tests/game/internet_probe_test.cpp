// The connectivity probe against a web server of the test's own on the loopback: a real
// HEAD request through the platform's client, reachable only for a 200 answer; and its
// answers kept in a recording and given back by a replay.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/app/engine.h"
#include "engine/replay/live_input.h"
#include "engine/replay/replay_file.h"
#include "engine/replay/replay_player.h"
#include "engine/replay/replay_recorder.h"
#include "engine/net/backend/curl_head_client.h"
#include "engine/time/scheduler.h"
#include "game/services/connectivity_settings.h"
#include "game/services/internet_utils.h"

using namespace petloom;

namespace {

// Answers each connection with the status named by the path ("/204" -> 204); "/silent"
// is never answered. Remembers each request line.
class LoopbackServer {
 public:
  LoopbackServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int yes = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0) return;
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    if (thread_.joinable()) thread_.join();
    for (int c : silent_) ::close(c);
  }
  int port() const { return port_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::vector<std::string> requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void serve() {
    while (!stop_) {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string request;
      char buf[1024];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<std::size_t>(n));
      }
      const std::string line = request.substr(0, request.find("\r\n"));
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(line);
      }
      const std::size_t slash = line.find(' ') + 1;
      const std::string path = line.substr(slash, line.find(' ', slash) - slash);
      if (path == "/silent") {
        silent_.push_back(c);
        continue;
      }
      const std::string status = path.substr(1);
      std::string answer = "HTTP/1.1 " + status + " Status\r\nContent-Length: 0\r\nConnection: close\r\n";
      if (status == "301") answer += "Location: http://127.0.0.1:1/\r\n";
      answer += "\r\n";
      ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(c);
    }
  }
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<int> silent_;
};

// A port nothing listens on: bound once, then closed.
int closedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

struct ProbeTest : ::testing::Test {
  engine::Engine engine;
  void SetUp() override { engine::setHeadClient(&engine::curlHeadRequest); }
  void TearDown() override { engine::setHeadClient(nullptr); }

  // Runs the probe routine on an object of the world, frame by frame, until it answers.
  std::optional<bool> probe(const std::string& url, double* seconds = nullptr) {
    auto& owner = engine.world().create("Probe");
    std::optional<bool> result;
    int calls = 0;
    const auto t0 = std::chrono::steady_clock::now();
    engine::Scheduler::current()->start(owner, InternetUtils::IECheckInternetConnection(url, [&](bool ok) {
      result = ok;
      ++calls;
    }));
    for (int i = 0; i < 1000 && !result; ++i) {
      engine.frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int i = 0; i < 5; ++i) engine.frame(1.0f / 60.0f);
    if (seconds) *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LE(calls, 1) << "the action runs once";
    engine.world().destroy(owner);
    return result;
  }
};

}  // namespace

TEST_F(ProbeTest, OnlyA200AnswerCountsAsReachable) {
  LoopbackServer server;
  ASSERT_NE(server.port(), 0);
  struct Case {
    std::string url;
    bool reachable;
  };
  const Case cases[] = {
      {server.url("/200"), true},
      {server.url("/204"), false},
      {server.url("/301"), false},  // not followed
      {server.url("/404"), false},
      {server.url("/503"), false},
      {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", false},
      {"http://", false},
      {"http://no-such-host.invalid/", false},
      {"ftp://127.0.0.1:" + std::to_string(server.port()) + "/200", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(probe(c.url), std::optional<bool>(c.reachable));
  }
  // Every request the server saw was a HEAD for the path asked.
  EXPECT_EQ(server.requests(), (std::vector<std::string>{"HEAD /200 HTTP/1.1", "HEAD /204 HTTP/1.1",
                                                         "HEAD /301 HTTP/1.1", "HEAD /404 HTTP/1.1",
                                                         "HEAD /503 HTTP/1.1"}));
}

// A server that never answers is given up after two seconds, and the frames go on meanwhile.
TEST_F(ProbeTest, AServerThatNeverAnswersIsUnreachableAfterTheTimeOut) {
  LoopbackServer server;
  double seconds = 0;
  EXPECT_EQ(probe(server.url("/silent"), &seconds), std::optional<bool>(false));
  EXPECT_GE(seconds, InternetUtils::kTimeoutSeconds - 0.1);
  EXPECT_LT(seconds, InternetUtils::kTimeoutSeconds + 2.0);
}

// Headless runs ask nothing unless given an address; a window asks the authored one.
TEST(ProbeAddress, HeadlessRunsProbeOnlyAnAddressGivenOnTheCommandLine) {
  ConnectivitySettings settings;
  settings.probeUrl = "https://authored.example/";
  struct Case {
    bool headless;
    const char* given;
    const char* expected;
  };
  const Case cases[] = {{true, "", ""},
                        {true, "http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
                        {false, "", "https://authored.example/"},
                        {false, "http://other/", "http://other/"}};
  for (const Case& c : cases) {
    engine::Options o;
    o.headless = c.headless;
    o.probeUrl = c.given;
    EXPECT_EQ(InternetUtils::ProbeAddress(o, settings), c.expected) << c.headless << " " << c.given;
  }
}

namespace {

std::atomic<int> g_requests{0};
// A network that answers 200 after a while, and one that refuses at once.
engine::HeadAnswer slowOk(std::string_view, double) {
  ++g_requests;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  engine::HeadAnswer a;
  a.networkError = false;
  a.responseCode = 200;
  return a;
}
engine::HeadAnswer refused(std::string_view, double) {
  ++g_requests;
  engine::HeadAnswer a;
  a.error = "connection refused";
  return a;
}

struct Answered {
  int probe;
  std::uint64_t frame;
  bool reachable;
  bool operator==(const Answered&) const = default;
};

// Plays frames (recording or replaying as the caller set up) starting the probe with
// the first address at frame 3 and the second at frame 5; ends at `frames` or once
// the replay is over. Each answer is noted with its frame.
std::vector<Answered> playProbes(engine::Engine& engine, const std::string& first, const std::string& second,
                                 std::uint64_t frames) {
  std::vector<Answered> answers;
  auto& owner = engine.world().create("Probes");
  std::uint64_t frame = 0;
  const engine::ReplayPlayer* player = engine::ReplayPlayer::current();
  while (player ? !player->finished() : frame < frames) {
    ++frame;
    for (const auto& [at, url, n] : {std::tuple{3u, first, 0}, std::tuple{5u, second, 1}})
      if (frame == at)
        engine::Scheduler::current()->start(owner, InternetUtils::IECheckInternetConnection(url, [&, n = n](bool ok) {
          answers.push_back({n, frame, ok});
        }));
    engine.frame(engine::replayBeginFrame(1.0f / 60.0f));
    engine::replayEndFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return answers;
}

}  // namespace

// A recorded probe answer comes back in a replay at its frame, and the network is not
// asked: the replaying machine's network refuses, and the address is not even the same.
TEST(ProbeReplay, ARecordedAnswerIsReplayedAtItsFrameWithoutAskingTheNetwork) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("probe_replay_" + std::to_string(::getpid()) + ".replay");
  std::vector<Answered> recorded;
  g_requests = 0;
  engine::setHeadClient(&slowOk);
  {
    engine::Engine engine;
    engine::ReplayRecorder recorder(file, "0.1.0", 1, {});
    recorded = playProbes(engine, "http://probe.test/", "", 60);
  }
  ASSERT_EQ(g_requests.load(), 1);
  // The asked one answered some frames after it started; the one with no address at once.
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0], (Answered{1, 5, false}));
  EXPECT_EQ(recorded[1].probe, 0);
  EXPECT_TRUE(recorded[1].reachable);
  EXPECT_GT(recorded[1].frame, 3u);

  engine::Replay replay;
  std::string message;
  ASSERT_TRUE(engine::loadReplayFile(file.string(), "0.1.0", replay, message)) << message;
  std::filesystem::remove(file);
  g_requests = 0;
  engine::setHeadClient(&refused);
  engine::Engine engine;
  engine::ReplayPlayer player(replay, "test");
  player.attach(engine);
  EXPECT_EQ(playProbes(engine, "", "http://127.0.0.1:1/", 0), recorded);
  EXPECT_EQ(g_requests.load(), 0);
  EXPECT_FALSE(player.diverged());
  player.detach();
  engine::setHeadClient(nullptr);
}
