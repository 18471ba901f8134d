// SPDX-License-Identifier: MIT
#pragma once
// One HTTP GET started by a WebClient. The client fills it in from Poll(); game code and
// routines read it (a routine awaits `request->IsDone()`). Single-threaded: every call,
// including the completion callbacks, happens on the thread that calls WebClient::Poll.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace td {

class WebClient;

class WebRequest {
 public:
  using Callback = std::function<void(WebRequest&)>;

  // Made only by WebClient::Get; public so std::make_shared can build it.
  struct Token {
   private:
    Token() = default;
    friend class WebClient;
  };
  WebRequest(Token, std::string url);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // True once the request has finished: success, failure, refusal or abort. Never goes
  // back to false.
  bool IsDone() const { return done_; }
  // A network error (refused URL, no connection, timeout, body too large, too many
  // redirects, abort) or an HTTP status >= 400. False while pending.
  bool IsError() const { return IsNetworkError() || IsHttpError(); }
  bool IsNetworkError() const { return done_ && networkError_; }
  bool IsHttpError() const { return done_ && !networkError_ && responseCode_ >= 400; }
  // Readable reason when IsError(), empty otherwise ("aborted", "HTTP 404", curl's text).
  const std::string& Error() const { return error_; }
  // Status of the last response (after redirects); 0 when none arrived.
  long ResponseCode() const { return responseCode_; }
  // Response body bytes. Complete only once IsDone(); kept for HTTP errors too (servers
  // put the reason there), cleared on network errors.
  const std::string& Body() const { return body_; }
  // The URL as given to Get.
  const std::string& Url() const { return url_; }

  // Stops a pending request: it reads as done with the error "aborted" at once and its
  // callbacks run from the next Poll. Harmless on a finished request.
  void Abort();

  // Adds a completion callback. Callbacks added before completion run once, in the order
  // added, from WebClient::Poll; one added after completion runs at once. Callbacks are
  // released after they run, so one may capture the request's own shared_ptr. If the
  // client is destroyed first they are released without being called.
  void OnComplete(Callback callback);

 private:
  friend class WebClient;

  void Finish(long responseCode, bool networkError, std::string error);

  std::string url_;
  std::string body_;
  std::string error_;
  long responseCode_ = 0;
  bool done_ = false;
  bool networkError_ = false;
  bool bodyTooLarge_ = false;
  std::size_t maxBodyBytes_ = 0;
  std::vector<Callback> callbacks_;
  std::vector<char> errorBuffer_;  // curl's detail text for the failure, if any

  // Owned while the transfer runs; both are cleared by the client when it lets go.
  WebClient* client_ = nullptr;
  void* easy_ = nullptr;
};

}  // namespace td
