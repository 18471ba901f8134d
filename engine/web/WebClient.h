// SPDX-License-Identifier: MIT
#pragma once
// HTTP GET requests on libcurl's multi interface, driven by the frame loop: the engine
// calls Poll() once per frame and Poll never waits on the network. Requests are shared:
// they stay readable after the client has finished with them or has been destroyed, and
// a request the caller stops holding still completes and runs its callbacks.
//
// Not thread-safe: create, Get, Poll, Abort and destroy on one thread. Do not destroy the
// client from inside one of its completion callbacks.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/web/WebRequest.h"

namespace td {

class Log;

class WebClient {
 public:
  static constexpr double DEFAULT_TIMEOUT_SECONDS = 30.0;
  // Longest accepted timeout; larger values are clamped to it.
  static constexpr double MAX_TIMEOUT_SECONDS = 24.0 * 3600.0;
  static constexpr std::size_t DEFAULT_MAX_BODY_BYTES = 16u * 1024u * 1024u;
  static constexpr long MAX_REDIRECTS = 5;

  // Failures are logged as warnings to `log` (URLs without their query, fragment and
  // credentials). The log must outlive the client.
  explicit WebClient(Log& log);
  // Aborts every pending request: each reads as done with the error "aborted"; their
  // callbacks are released without being called.
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Starts a GET. `timeoutSeconds` bounds the whole transfer (connect, redirects, body);
  // zero, negative or not finite means the client's default. Only http:// and https://
  // URLs are accepted; anything else (or a URL with control characters) is returned
  // already done with a network error, and nothing is sent. Redirects are followed up to
  // MAX_REDIRECTS, to http and https only; TLS peers are always verified.
  std::shared_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds = 0.0);

  // Advances every transfer without waiting, finishes those that completed and runs their
  // callbacks. Call once per frame.
  void Poll();

  // Default for requests started afterwards. Zero, negative or not finite is refused
  // with a warning and the previous value kept (a request without any bound could hang
  // a routine forever).
  void SetDefaultTimeout(double seconds);
  double DefaultTimeout() const { return defaultTimeoutSeconds_; }

  // A response whose body would exceed this many bytes fails with a network error. Applies
  // to requests started afterwards. Zero means the default.
  void SetMaxBodyBytes(std::size_t bytes);
  std::size_t MaxBodyBytes() const { return maxBodyBytes_; }

  // Requests started and not yet finished.
  std::size_t PendingCount() const { return pending_.size(); }

 private:
  friend class WebRequest;

  // Detaches a pending request from curl and finishes it with `error`; its callbacks are
  // queued for the next Poll.
  void AbortRequest(WebRequest& request, const std::string& error);
  // Removes the request's transfer from the multi handle and frees it.
  void Release(WebRequest& request);
  void RunCallbacks(const std::shared_ptr<WebRequest>& request);
  void LogFailure(const WebRequest& request);
  // curl's write callback: appends to the request body, or stops the transfer when the
  // body would pass the request's limit (or memory runs out).
  static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user);

  Log& log_;
  void* multi_ = nullptr;
  double defaultTimeoutSeconds_ = DEFAULT_TIMEOUT_SECONDS;
  std::size_t maxBodyBytes_ = DEFAULT_MAX_BODY_BYTES;
  std::vector<std::shared_ptr<WebRequest>> pending_;
  // Finished requests whose callbacks wait for the next Poll.
  std::vector<std::shared_ptr<WebRequest>> finished_;
};

}  // namespace td
