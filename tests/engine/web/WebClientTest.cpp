// SPDX-License-Identifier: MIT
#include "engine/web/WebClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TestHttpServer.h"
#include "engine/log/Log.h"

namespace td {
namespace {

using Clock = std::chrono::steady_clock;
using test::TestHttpServer;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Polls like a frame loop (about 1 ms per frame) until `done` or `limitSeconds` pass.
template <typename Predicate>
bool PollUntil(WebClient& client, Predicate done, double limitSeconds = 5.0) {
  const auto start = Clock::now();
  while (!done()) {
    if (SecondsSince(start) > limitSeconds) return false;
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool PollUntilDone(WebClient& client, const std::shared_ptr<WebRequest>& request,
                   double limitSeconds = 5.0) {
  return PollUntil(client, [&] { return request->IsDone(); }, limitSeconds);
}

class WebClientTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Started()); }

  Log log;
  TestHttpServer server;
  WebClient client{log};
};

TEST_F(WebClientTest, OutcomesOfCannedResponses) {
  struct Case {
    const char* path;
    long code;  // -1: not checked (a network error)
    const char* body;
    bool networkError;
    bool httpError;
  };
  const Case cases[] = {
      {"/hello", 200, "hello world", false, false},
      {"/redirect", 200, "hello world", false, false},
      {"/missing", 404, "not here", false, true},   // the body of an error page is kept
      {"/loop", -1, "", true, false},               // redirect limit
      {"/to-file", -1, "", true, false},            // redirect to a refused protocol
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    log.Clear();
    auto request = client.Get(server.Url(c.path));
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(PollUntilDone(client, request));
    EXPECT_EQ(request->Url(), server.Url(c.path));
    EXPECT_EQ(request->IsNetworkError(), c.networkError);
    EXPECT_EQ(request->IsHttpError(), c.httpError);
    EXPECT_EQ(request->IsError(), c.networkError || c.httpError);
    EXPECT_EQ(request->Body(), c.body);
    if (c.code >= 0) {
      EXPECT_EQ(request->ResponseCode(), c.code);
    }
    if (request->IsError()) {
      EXPECT_FALSE(request->Error().empty());
      EXPECT_TRUE(log.Contains("WebClient: GET " + server.Url(c.path) + " failed"));
    } else {
      EXPECT_EQ(request->Error(), "");
      EXPECT_TRUE(log.Entries().empty());
    }
  }
  EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(WebClientTest, HttpSchemeIsCaseInsensitive) {
  auto request = client.Get("HTTP://127.0.0.1:" + std::to_string(server.Port()) + "/hello");
  ASSERT_TRUE(PollUntilDone(client, request));
  EXPECT_FALSE(request->IsError()) << request->Error();
  EXPECT_EQ(request->Body(), "hello world");
}

TEST_F(WebClientTest, RefusedUrlsFinishAtOnceWithoutSending) {
  const std::string port = std::to_string(server.Port());
  const std::string cases[] = {
      "",
      "ftp://127.0.0.1:" + port + "/hello",
      "file:///etc/hostname",
      "gopher://127.0.0.1:" + port + "/",
      "javascript:alert(1)",
      "127.0.0.1:" + port + "/hello",                           // no scheme
      "http://",                                                // no host
      "http:///hello",                                          // no host
      std::string("http://127.0.0.1:") + port + "/hel" + '\0' + "lo",  // NUL would cut the URL
      "http://127.0.0.1:" + port + "/hello\r\nX-Injected: 1",   // header injection
  };
  for (const std::string& url : cases) {
    SCOPED_TRACE(url);
    auto request = client.Get(url);
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_FALSE(request->IsHttpError());
    EXPECT_FALSE(request->Error().empty());
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_EQ(client.PendingCount(), 0u);
  }
  client.Poll();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(WebClientTest, ClosedLocalPortIsANetworkError) {
  auto request = client.Get("http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/");
  ASSERT_TRUE(PollUntilDone(client, request));
  EXPECT_TRUE(request->IsNetworkError());
  EXPECT_FALSE(request->IsHttpError());
  EXPECT_EQ(request->ResponseCode(), 0);
  EXPECT_FALSE(request->Error().empty());
  EXPECT_TRUE(request->Body().empty());
}

TEST_F(WebClientTest, TimeoutPerRequestAndByDefault) {
  for (bool perRequest : {true, false}) {
    SCOPED_TRACE(perRequest ? "per request" : "default");
    WebClient timed(log);
    if (!perRequest) timed.SetDefaultTimeout(0.3);
    const auto start = Clock::now();
    auto request = perRequest ? timed.Get(server.Url("/slow"), 0.3) : timed.Get(server.Url("/slow"));
    ASSERT_TRUE(PollUntilDone(timed, request));
    const double elapsed = SecondsSince(start);
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
    EXPECT_GE(elapsed, 0.25);
    EXPECT_LT(elapsed, TestHttpServer::SLOW_SECONDS - 0.3);  // not the server's answer
  }
}

TEST_F(WebClientTest, UnusableTimeoutsFallBackToTheDefault) {
  for (double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    log.Clear();
    client.SetDefaultTimeout(bad);
    EXPECT_EQ(client.DefaultTimeout(), WebClient::DEFAULT_TIMEOUT_SECONDS);
    EXPECT_TRUE(log.Contains("default timeout must be a positive number"));
  }
  // A request with an unusable timeout waits out the slow answer under the default.
  auto request = client.Get(server.Url("/slow"), std::nan(""));
  ASSERT_TRUE(PollUntilDone(client, request));
  EXPECT_FALSE(request->IsError()) << request->Error();
}

TEST_F(WebClientTest, PollNeverBlocksWhileARequestIsPending) {
  const auto start = Clock::now();
  auto request = client.Get(server.Url("/slow"));
  double longestPoll = 0.0;
  int polls = 0;
  while (!request->IsDone() && SecondsSince(start) < 5.0) {
    const auto before = Clock::now();
    client.Poll();
    longestPoll = std::max(longestPoll, SecondsSince(before));
    ++polls;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(request->IsDone());
  EXPECT_FALSE(request->IsError()) << request->Error();
  EXPECT_EQ(request->Body(), "slow body");
  EXPECT_GE(SecondsSince(start), TestHttpServer::SLOW_SECONDS - 0.1);  // it really was pending
  EXPECT_GT(polls, 100);
  EXPECT_LT(longestPoll, 0.050);
}

TEST_F(WebClientTest, BodyLimit) {
  struct Case {
    const char* path;
    std::size_t limit;
    bool fails;
  };
  const std::size_t big = TestHttpServer::BIG_BYTES;
  const Case cases[] = {
      {"/big", big - 1, true},          // refused from the announced length
      {"/big-stream", big - 1, true},   // no length: stopped while receiving
      {"/big", big, false},
      {"/big-stream", big, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.limit));
    client.SetMaxBodyBytes(c.limit);
    auto request = client.Get(server.Url(c.path));
    ASSERT_TRUE(PollUntilDone(client, request));
    EXPECT_EQ(request->IsNetworkError(), c.fails);
    if (c.fails) {
      EXPECT_EQ(request->Error(), "response body exceeds " + std::to_string(c.limit) + " bytes");
      EXPECT_TRUE(request->Body().empty());
    } else {
      EXPECT_EQ(request->Body(), std::string(big, 'x'));
    }
  }
  client.SetMaxBodyBytes(0);
  EXPECT_EQ(client.MaxBodyBytes(), WebClient::DEFAULT_MAX_BODY_BYTES);
}

TEST_F(WebClientTest, LoggedUrlsLeaveOutCredentialsAndQuery) {
  const std::string closed = std::to_string(TestHttpServer::ClosedPort());
  struct Case {
    std::string url;
    std::string logged;
  };
  const Case cases[] = {
      {"ftp://user:secret@example.org/file?token=abc123", "ftp://example.org/file"},
      {"http://user:secret@127.0.0.1:" + closed + "/a?token=abc123#frag", "http://127.0.0.1:" + closed + "/a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    log.Clear();
    auto request = client.Get(c.url);
    ASSERT_TRUE(PollUntilDone(client, request));
    EXPECT_TRUE(log.Contains("WebClient: GET " + c.logged + " failed"));
    EXPECT_FALSE(log.Contains("secret"));
    EXPECT_FALSE(log.Contains("abc123"));
  }
}

TEST_F(WebClientTest, AbortFinishesAtOnceAndCallsBackFromThePoll) {
  auto request = client.Get(server.Url("/slow"));
  int calls = 0;
  request->OnComplete([&](WebRequest& done) {
    ++calls;
    EXPECT_EQ(done.Error(), "aborted");
  });
  client.Poll();
  request->Abort();
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->IsNetworkError());
  EXPECT_EQ(request->Error(), "aborted");
  EXPECT_EQ(client.PendingCount(), 0u);
  EXPECT_EQ(calls, 0);
  client.Poll();
  EXPECT_EQ(calls, 1);
  request->Abort();  // harmless once done
  client.Poll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(request->Error(), "aborted");
}

TEST_F(WebClientTest, DestroyingTheClientAbortsPendingRequests) {
  auto captured = std::make_shared<int>(0);
  std::weak_ptr<int> watch = captured;
  std::shared_ptr<WebRequest> pending;
  std::shared_ptr<WebRequest> finished;
  {
    WebClient doomed(log);
    pending = doomed.Get(server.Url("/slow"));
    finished = doomed.Get(server.Url("/hello"));
    ASSERT_TRUE(PollUntilDone(doomed, finished));
    // The callback holds the request itself: releasing it must break that cycle.
    pending->OnComplete([captured, self = pending](WebRequest&) { ++*captured; });
    captured.reset();
    doomed.Poll();
  }
  EXPECT_TRUE(pending->IsDone());
  EXPECT_TRUE(pending->IsNetworkError());
  EXPECT_EQ(pending->Error(), "aborted");
  EXPECT_TRUE(watch.expired());  // released without being called
  pending->Abort();               // no client any more: still harmless
  EXPECT_EQ(pending->Error(), "aborted");
  EXPECT_EQ(finished->Body(), "hello world");  // finished requests stay readable
}

TEST_F(WebClientTest, CompletionCallbacks) {
  std::vector<std::string> order;
  std::shared_ptr<WebRequest> chained;
  {
    // The caller lets go at once; the client keeps the request until it completes.
    auto request = client.Get(server.Url("/hello"));
    request->OnComplete([&](WebRequest& r) { order.push_back("first " + r.Body()); });
    request->OnComplete([](WebRequest&) { throw std::runtime_error("handler bug"); });
    request->OnComplete([&](WebRequest& r) {
      order.push_back("third " + std::to_string(r.ResponseCode()));
      chained = client.Get(server.Url("/missing"));  // starting a request from a callback
    });
  }
  ASSERT_TRUE(PollUntil(client, [&] { return chained != nullptr; }));
  EXPECT_EQ(order, (std::vector<std::string>{"first hello world", "third 200"}));
  EXPECT_TRUE(log.Contains("threw: handler bug"));

  ASSERT_TRUE(PollUntilDone(client, chained));
  EXPECT_TRUE(chained->IsHttpError());
  bool late = false;
  chained->OnComplete([&](WebRequest&) { late = true; });  // already done: runs at once
  EXPECT_TRUE(late);
}

}  // namespace
}  // namespace td
