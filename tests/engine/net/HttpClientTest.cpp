#include "engine/net/HttpClient.h"

#include "engine/io/StoreTestDirectory.h"
#include "engine/net/TestCertificates.h"
#include "support/LogCapture.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::net::HttpClient;
using engine::net::HttpClientConfig;
using engine::net::HttpErrorKind;
using engine::net::HttpHeader;
using engine::net::HttpMethod;
using engine::net::HttpRequest;
using engine::net::HttpResult;
using engine::net::NetworkFailure;
using namespace std::chrono_literals;

constexpr std::size_t LIMIT = 64 * 1024;

// A cpp-httplib server on a free loopback port, serving from its own thread. Handlers that must
// hang do so on `WaitForRelease`, which `Release` (and the destructor) ends so the server can stop.
class LocalServer {
 public:
  explicit LocalServer(
      std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
      : _server(std::move(server)) {
    Server().set_keep_alive_timeout(1);
    Server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Reply", "yes");
      res.set_content("hi", "text/plain");
    });
    Server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Reply", "yes");
      res.set_content(req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Test") +
                          "|" + req.body,
                      "application/octet-stream");
    });
    Server().Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("status body " + std::string(req.matches[1]), "text/plain");
    });
    Server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      ++_slowRequests;
      WaitForRelease();
      res.set_content("late", "text/plain");
    });
    Server().Get("/size/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'z'), "application/octet-stream");
    });
    Server().Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [this](std::size_t, httplib::DataSink& sink) {
                                         static const std::string chunk(16 * 1024, 'e');
                                         if (_streamed >= 64u * 1024u * 1024u) {
                                           sink.done();
                                           return true;
                                         }
                                         if (!sink.write(chunk.data(), chunk.size())) return false;
                                         _streamed += chunk.size();
                                         return true;
                                       });
    });
    // The socket listens from here on: connections made before the thread below reaches its
    // accept loop wait in the backlog, so requests need no readiness check.
    _port = Server().bind_to_any_port("127.0.0.1");
    if (_port <= 0) return;
    _thread = std::thread([this] {
      Server().listen_after_bind();
      {
        std::lock_guard<std::mutex> lock(_mutex);
        _finished = true;
      }
      _changed.notify_all();
    });
  }

  ~LocalServer() {
    Release();
    if (!_thread.joinable()) return;
    if (!Stop()) {
      // Joining would hang the whole run and letting the thread outlive the server is undefined,
      // so end the run here, loudly.
      ADD_FAILURE() << "the local server on port " << _port << " did not stop within "
                    << STOP_LIMIT.count() << " s";
      std::fflush(stdout);
      std::abort();
    }
    _thread.join();
  }

  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  httplib::Server& Server() { return *_server; }
  int Port() const { return _port; }
  std::string Url(const std::string& path, const std::string& host = "127.0.0.1",
                  const std::string& scheme = "http") const {
    return scheme + "://" + host + ":" + std::to_string(_port) + path;
  }
  std::size_t Streamed() const { return _streamed; }
  /// How many requests for "/slow" have reached their handler, i.e. are in flight for certain.
  int SlowRequests() const { return _slowRequests; }

  void WaitForRelease() {
    std::unique_lock<std::mutex> lock(_mutex);
    _changed.wait_for(lock, 10s, [this] { return _released; });
  }

  /// Lets every waiting handler answer, and every later one answer at once.
  void Release() {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _released = true;
    }
    _changed.notify_all();
  }

 private:
  // Draining the worker threads takes at most a keep-alive wait or a socket time-out; anything
  // longer is a fault.
  static constexpr std::chrono::seconds STOP_LIMIT{15};

  // httplib's stop() does nothing until the accept loop has begun (it checks is_running(), which
  // that loop sets), and nothing else would wake a thread that enters accept() afterwards. So a
  // stop() issued while the thread is still starting, which a loaded machine makes likely, must
  // not be the only one: wait for the loop to begin (or for the thread to have ended) first.
  bool Stop() {
    const auto deadline = std::chrono::steady_clock::now() + STOP_LIMIT;
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_finished && !Server().is_running()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      _changed.wait_for(lock, 1ms);
    }
    lock.unlock();
    Server().stop();
    lock.lock();
    return _changed.wait_until(lock, deadline, [this] { return _finished; });
  }

  std::unique_ptr<httplib::Server> _server;
  int _port = -1;
  std::thread _thread;
  std::mutex _mutex;
  std::condition_variable _changed;
  bool _released = false;
  bool _finished = false;
  std::atomic<std::size_t> _streamed{0};
  std::atomic<int> _slowRequests{0};
};

// Drives the client the way the frame loop does, until `done` or a wall-clock limit.
bool PollUntil(HttpClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds limit = 5s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

void PollFor(HttpClient& client, std::chrono::milliseconds duration) {
  PollUntil(
      client, [] { return false; }, duration);
}

// The harness itself: a server torn down at once, before its thread has begun serving, must still
// stop (httplib ignores a stop() that comes that early).
TEST(LocalServerTest, StopsWhenDestroyedBeforeItServes) {
  for (int i = 0; i < 20; ++i) {
    LocalServer server;
    ASSERT_GT(server.Port(), 0);
  }
}

// One request's outcome, filled in by its callback.
struct Outcome {
  int calls = 0;
  HttpResult result;
  engine::net::HttpCallback Callback() {
    return [this](HttpResult r) {
      ++calls;
      result = std::move(r);
    };
  }
};

HttpResult Exchange(HttpClient& client, HttpRequest request) {
  Outcome outcome;
  client.Send(std::move(request), outcome.Callback());
  EXPECT_TRUE(PollUntil(client, [&] { return outcome.calls > 0; })) << "no answer in time";
  EXPECT_EQ(outcome.calls, 1);
  return outcome.result;
}

class HttpClientTest : public ::testing::Test {
 protected:
  LocalServer _server;
  HttpClient _client{HttpClientConfig{.MaxResponseBytes = LIMIT}};

  void SetUp() override { ASSERT_GT(_server.Port(), 0); }

  HttpRequest Get(const std::string& path, double timeout = 0.0) {
    return HttpRequest{HttpMethod::Get, _server.Url(path), {}, {}, timeout};
  }
};

TEST_F(HttpClientTest, PostSendsBodyAndHeadersAndReturnsTheResponse) {
  const std::string body("binary\0body\xFF\x01", 14);
  const HttpResult posted = Exchange(
      _client, HttpRequest{HttpMethod::Post, _server.Url("/echo"), {{"X-Test", "abc"}}, body, 2.0});
  ASSERT_TRUE(posted.Ok()) << posted.Message;
  EXPECT_EQ(posted.Status, 200);
  EXPECT_EQ(posted.Body, "application/json|abc|" + body);
  EXPECT_EQ(posted.Header("x-reply"), "yes");
  EXPECT_TRUE(posted.Message.empty());

  // A caller's own content type wins over the default; an empty body is a valid POST.
  const HttpResult typed = Exchange(
      _client,
      HttpRequest{
          HttpMethod::Post, _server.Url("/echo"), {{"Content-Type", "text/plain"}}, {}, 2.0});
  ASSERT_TRUE(typed.Ok()) << typed.Message;
  EXPECT_EQ(typed.Body, "text/plain||");

  const HttpResult got = Exchange(_client, Get("/hello"));
  ASSERT_TRUE(got.Ok()) << got.Message;
  EXPECT_EQ(got.Body, "hi");
  EXPECT_EQ(got.Header("Content-Type"), "text/plain");
}

TEST_F(HttpClientTest, ErrorStatusesCarryStatusAndBody) {
  for (const int status : {400, 404, 500, 503}) {
    SCOPED_TRACE(status);
    const HttpResult result = Exchange(_client, Get("/status/" + std::to_string(status)));
    EXPECT_EQ(result.Error, HttpErrorKind::Http);
    EXPECT_EQ(result.Status, status);
    EXPECT_EQ(result.Body, "status body " + std::to_string(status));
    EXPECT_NE(result.Message.find(std::to_string(status)), std::string::npos);
  }
  // Below 400 is an answer, not an error; redirects are not followed.
  const HttpResult moved = Exchange(_client, Get("/status/302"));
  EXPECT_TRUE(moved.Ok());
  EXPECT_EQ(moved.Status, 302);
}

TEST_F(HttpClientTest, SlowServerTimesOut) {
  const auto start = std::chrono::steady_clock::now();
  const HttpResult result = Exchange(_client, Get("/slow", 1.0));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result.Error, HttpErrorKind::Network);
  EXPECT_EQ(result.Network, NetworkFailure::Timeout);
  EXPECT_FALSE(result.Message.empty());
  EXPECT_GE(elapsed, 900ms);
  EXPECT_LT(elapsed, 3s);
}

TEST_F(HttpClientTest, RefusedConnectionIsANetworkFailure) {
  // A bound socket that never listens: connecting to it is refused, and no one can take the port.
  const int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(socketFd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

  const HttpResult result = Exchange(_client, HttpRequest{HttpMethod::Post, url, {}, "x", 2.0});
  ::close(socketFd);
  EXPECT_EQ(result.Error, HttpErrorKind::Network);
  EXPECT_EQ(result.Network, NetworkFailure::Connect);
  EXPECT_EQ(result.Status, 0);
  EXPECT_FALSE(result.Message.empty());
}

TEST_F(HttpClientTest, ResponsesOverTheLimitAreErrors) {
  struct Case {
    const char* path;
    HttpErrorKind expected;
  };
  const std::string limit = std::to_string(LIMIT);
  const std::string over = std::to_string(LIMIT + 1);
  const std::vector<Case> cases = {
      {"/size/0", HttpErrorKind::None},
      {nullptr, HttpErrorKind::None},      // exactly the limit
      {nullptr, HttpErrorKind::TooLarge},  // one byte over, length announced
      {"/endless", HttpErrorKind::TooLarge},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string path = cases[i].path ? cases[i].path : "/size/" + (i == 1 ? limit : over);
    SCOPED_TRACE(path);
    const HttpResult result = Exchange(_client, Get(path, 5.0));
    EXPECT_EQ(result.Error, cases[i].expected) << result.Message;
    if (cases[i].expected == HttpErrorKind::TooLarge) {
      EXPECT_TRUE(result.Body.empty());
      EXPECT_NE(result.Message.find(limit), std::string::npos);
    }
  }
  // The endless stream was cut off soon after the limit, not read to its end.
  EXPECT_LT(_server.Streamed(), 32u * 1024u * 1024u);
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
  Outcome early, late, fast, victim;
  const auto beforePoll = _client.Send(Get("/slow"), early.Callback());
  EXPECT_TRUE(_client.Cancel(beforePoll));

  const auto inFlight = _client.Send(Get("/slow"), late.Callback());
  ASSERT_TRUE(PollUntil(_client, [&] { return _server.SlowRequests() == 1; }));
  EXPECT_TRUE(_client.IsPending(inFlight));
  EXPECT_TRUE(_client.Cancel(inFlight));
  EXPECT_FALSE(_client.IsPending(inFlight));
  EXPECT_FALSE(_client.Cancel(inFlight));

  // Cancelled from another request's callback.
  const auto victimId = _client.Send(Get("/slow"), victim.Callback());
  ASSERT_TRUE(PollUntil(_client, [&] { return _server.SlowRequests() == 2; }));
  _client.Send(Get("/hello"), [&](HttpResult r) {
    fast.Callback()(std::move(r));
    EXPECT_TRUE(_client.Cancel(victimId));
  });
  ASSERT_TRUE(PollUntil(_client, [&] { return fast.calls > 0; }));
  // Answers are now ready for every request that reached the server; none may be reported.
  _server.Release();
  PollFor(_client, 200ms);

  EXPECT_EQ(early.calls + late.calls + victim.calls, 0);
  EXPECT_EQ(fast.calls, 1);
  EXPECT_EQ(_client.PendingCount(), 0u);
}

TEST_F(HttpClientTest, CancelAllReportsEveryPendingRequestOnce) {
  std::vector<int> order;
  std::vector<HttpErrorKind> kinds;
  for (int i = 0; i < 3; ++i)
    _client.Send(Get("/slow"), [&, i](HttpResult r) {
      order.push_back(i);
      kinds.push_back(r.Error);
    });
  ASSERT_TRUE(PollUntil(_client, [&] { return _server.SlowRequests() == 3; }));
  _client.CancelAll();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(kinds, std::vector<HttpErrorKind>(3, HttpErrorKind::Cancelled));
  EXPECT_EQ(_client.PendingCount(), 0u);
  _server.Release();
  PollFor(_client, 100ms);
  EXPECT_EQ(order.size(), 3u);
}

TEST_F(HttpClientTest, CallbacksMaySendRequests) {
  Outcome second;
  int firstCalls = 0;
  _client.Send(Get("/hello"), [&](HttpResult r) {
    ++firstCalls;
    EXPECT_TRUE(r.Ok());
    _client.Send(HttpRequest{HttpMethod::Post, _server.Url("/echo"), {}, "again", 2.0},
                 second.Callback());
  });
  ASSERT_TRUE(PollUntil(_client, [&] { return second.calls > 0; }));
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(second.result.Body, "application/json||again");
}

TEST_F(HttpClientTest, BadRequestsFailLaterThroughTheCallback) {
  const std::vector<HttpRequest> bad = {
      {HttpMethod::Get, "ftp://127.0.0.1/file", {}, {}, 1.0},
      {HttpMethod::Get, "file:///etc/passwd", {}, {}, 1.0},
      {HttpMethod::Get, "", {}, {}, 1.0},
      {HttpMethod::Post, _server.Url("/echo"), {{"X-Test", "a\r\nInjected: yes"}}, {}, 1.0},
      {HttpMethod::Post, _server.Url("/echo"), {{"Bad:Name", "v"}}, {}, 1.0},
  };
  for (const auto& request : bad) {
    SCOPED_TRACE(request.Url);
    Outcome outcome;
    _client.Send(request, outcome.Callback());
    EXPECT_EQ(outcome.calls, 0) << "callbacks never run inside Send";
    _client.Poll();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.result.Error, HttpErrorKind::Other);
    EXPECT_FALSE(outcome.result.Message.empty());
  }
}

TEST_F(HttpClientTest, ThrowingCallbackLeavesTheOthersToTheNextPoll) {
  // Refused requests are all reported by the next Poll, in order, so the throw is sure to land
  // between deliveries of one Poll (transfers on the network finish whenever they like).
  const HttpRequest refused{HttpMethod::Get, "ftp://127.0.0.1/file", {}, {}, 1.0};
  std::vector<int> order;
  _client.Send(refused, [&](HttpResult) {
    order.push_back(1);
    throw std::runtime_error("game code failed");
  });
  _client.Send(refused, [&](HttpResult) { order.push_back(2); });
  _client.Send(refused, [&](HttpResult) { order.push_back(3); });
  EXPECT_THROW(_client.Poll(), std::runtime_error);
  EXPECT_EQ(order, std::vector<int>{1});
  EXPECT_EQ(_client.PendingCount(), 2u);
  _client.Poll();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

  // A throw from the callback of a real exchange leaves the client moving transfers too.
  bool thrown = false;
  _client.Send(Get("/hello"), [](HttpResult) { throw std::runtime_error("game code failed"); });
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!thrown && std::chrono::steady_clock::now() < deadline) {
    try {
      _client.Poll();
    } catch (const std::runtime_error&) {
      thrown = true;
    }
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(thrown) << "no answer in time";
  const HttpResult after = Exchange(_client, Get("/hello"));
  EXPECT_TRUE(after.Ok()) << after.Message;
  EXPECT_EQ(after.Body, "hi");
}

TEST(HttpClientLifetimeTest, DestroyingTheClientDropsPendingRequests) {
  LocalServer server;
  int calls = 0;
  auto client = std::make_unique<HttpClient>();
  for (int i = 0; i < 3; ++i)
    client->Get(
        server.Url("/slow"), [&](HttpResult) { ++calls; }, 5.0);
  ASSERT_TRUE(PollUntil(*client, [&] { return server.SlowRequests() == 3; }));
  EXPECT_EQ(calls, 0);
  client->Get(
      server.Url("/hello"), [&](HttpResult) { ++calls; }, 5.0);
  client.reset();
  EXPECT_EQ(calls, 0);
}

TEST(HttpClientLifetimeTest, ACallbackMayDestroyTheClient) {
  LocalServer server;
  int calls = 0;
  auto client = std::make_unique<HttpClient>();
  HttpClient* raw = client.get();
  for (int i = 0; i < 2; ++i)
    client->Get(server.Url("/hello"), [&](HttpResult) {
      ++calls;
      client.reset();
    });
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (client && std::chrono::steady_clock::now() < deadline) {
    raw->Poll();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(client, nullptr);
  EXPECT_EQ(calls, 1);
}

// HTTPS against a server whose certificate was made by an authority created for this test.
class HttpsTest : public ::testing::Test {
 protected:
  static constexpr const char* HOST = "localhost";
  testing_support::StoreTestDirectory _dir;
  std::optional<testing_support::TestCertificates> _certs =
      testing_support::TestCertificates::Create(_dir.Path(), HOST);
  std::unique_ptr<LocalServer> _server;

  void SetUp() override {
    ASSERT_TRUE(_certs.has_value());
    auto tls = std::make_unique<httplib::SSLServer>(_certs->ServerCertFile.c_str(),
                                                    _certs->ServerKeyFile.c_str());
    ASSERT_TRUE(tls->is_valid());
    _server = std::make_unique<LocalServer>(std::move(tls));
    ASSERT_GT(_server->Port(), 0);
  }
};

TEST_F(HttpsTest, VerificationAcceptsOnlyTheRightHostSignedByATrustedAuthority) {
  struct Case {
    const char* name;
    const char* host;
    bool trustTestCa;
    bool succeeds;
  };
  const Case cases[] = {
      {"trusted authority, right host", HOST, true, true},
      {"trusted authority, host not in the certificate", "127.0.0.1", true, false},
      {"system authorities only", HOST, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpClient client(
        HttpClientConfig{.ExtraCaFile = c.trustTestCa ? _certs->CaFile.string() : ""});
    const HttpResult result = Exchange(client, HttpRequest{HttpMethod::Post,
                                                           _server->Url("/echo", c.host, "https"),
                                                           {{"X-Test", "tls"}},
                                                           "secret",
                                                           5.0});
    if (c.succeeds) {
      ASSERT_TRUE(result.Ok()) << result.Message;
      EXPECT_EQ(result.Body, "application/json|tls|secret");
    } else {
      EXPECT_EQ(result.Error, HttpErrorKind::Network) << result.Message;
      EXPECT_EQ(result.Network, NetworkFailure::Tls) << result.Message;
      EXPECT_FALSE(result.Message.empty());
    }
  }
}

TEST_F(HttpsTest, UnreadableExtraAuthorityFileTrustsNothingMore) {
  testing_support::LogCapture log;
  HttpClient client(HttpClientConfig{.ExtraCaFile = (_dir.Path() / "absent.pem").string()});
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "extra CA file"), 1);
  const HttpResult result = Exchange(
      client, HttpRequest{HttpMethod::Get, _server->Url("/hello", HOST, "https"), {}, {}, 5.0});
  EXPECT_EQ(result.Network, NetworkFailure::Tls) << result.Message;
}

}  // namespace
