// SPDX-License-Identifier: MIT
#include "engine/web/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <new>
#include <string_view>
#include <utility>

#include "engine/log/Log.h"

namespace td {
namespace {

// curl_global_init is not thread-safe and must run before any other curl call; the
// result is remembered so every client sees the same outcome.
CURLcode GlobalInitResult() {
  static std::once_flag once;
  static CURLcode result = CURLE_OK;
  std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  return result;
}

bool NameLookupsAreAsync() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  return info != nullptr && (info->features & CURL_VERSION_ASYNCHDNS) != 0;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Returns why the URL is refused, or empty when it may be handed to curl. curl reads the
// URL as a C string, so an embedded NUL would silently send a different URL.
std::string RefusalReason(std::string_view url) {
  if (url.empty()) return "empty URL";
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return "URL contains control characters";
  }
  const std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return "URL has no scheme (only http and https are allowed)";
  const std::string_view scheme = url.substr(0, schemeEnd);
  if (!EqualsIgnoreCase(scheme, "http") && !EqualsIgnoreCase(scheme, "https")) {
    return "unsupported URL scheme '" + std::string(scheme) + "' (only http and https are allowed)";
  }
  const std::string_view rest = url.substr(schemeEnd + 3);
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
    return "URL has no host";
  }
  return {};
}

// The URL as it may appear in the log: query and fragment (tokens, keys) and user
// credentials are left out.
std::string LoggableUrl(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  const std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return std::string(url);
  const std::size_t hostStart = schemeEnd + 3;
  const std::size_t pathStart = std::min(url.find('/', hostStart), url.size());
  const std::string_view authority = url.substr(hostStart, pathStart - hostStart);
  const std::size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(url);
  return std::string(url.substr(0, hostStart)) + std::string(authority.substr(at + 1)) +
         std::string(url.substr(pathStart));
}

long TimeoutMilliseconds(double seconds) {
  seconds = std::min(seconds, WebClient::MAX_TIMEOUT_SECONDS);
  return std::max(1L, static_cast<long>(std::llround(seconds * 1000.0)));
}

bool IsUsableTimeout(double seconds) { return std::isfinite(seconds) && seconds > 0.0; }

}  // namespace

WebClient::WebClient(Log& log) : log_(log) {
  const CURLcode init = GlobalInitResult();
  if (init != CURLE_OK) {
    log_.Error(std::string("WebClient: curl initialisation failed: ") + curl_easy_strerror(init));
    return;
  }
  multi_ = curl_multi_init();
  if (multi_ == nullptr) {
    log_.Error("WebClient: could not create the transfer set; every request will fail");
    return;
  }
  static std::once_flag warnOnce;
  if (!NameLookupsAreAsync()) {
    std::call_once(warnOnce, [this] {
      log_.Warning("WebClient: this curl resolves host names synchronously; a lookup can stall a frame");
    });
  }
}

WebClient::~WebClient() {
  // Callbacks belong to the frame loop that is ending: release them unrun, so nothing
  // calls back into a half torn-down game.
  for (const auto& request : pending_) {
    Release(*request);
    request->Finish(request->responseCode_, true, "aborted");
    request->callbacks_.clear();
  }
  pending_.clear();
  for (const auto& request : finished_) request->callbacks_.clear();
  finished_.clear();
  if (multi_ != nullptr) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url, double timeoutSeconds) {
  auto request = std::make_shared<WebRequest>(WebRequest::Token{}, url);
  auto refuse = [&](std::string reason) {
    request->Finish(0, true, std::move(reason));
    LogFailure(*request);
    return request;
  };

  std::string reason = RefusalReason(url);
  if (!reason.empty()) return refuse(std::move(reason));
  if (multi_ == nullptr) return refuse("web client unavailable");

  CURL* easy = curl_easy_init();
  if (easy == nullptr) return refuse("could not create a transfer");

  const double timeout = IsUsableTimeout(timeoutSeconds) ? timeoutSeconds : defaultTimeoutSeconds_;
  request->maxBodyBytes_ = maxBodyBytes_;
  request->errorBuffer_.assign(CURL_ERROR_SIZE, '\0');

  CURLcode set = CURLE_OK;
  auto option = [&](CURLoption which, auto value) {
    if (set == CURLE_OK) set = curl_easy_setopt(easy, which, value);
  };
  option(CURLOPT_URL, url.c_str());
  option(CURLOPT_PRIVATE, static_cast<void*>(request.get()));
  option(CURLOPT_WRITEFUNCTION, &WebClient::WriteBody);
  option(CURLOPT_WRITEDATA, static_cast<void*>(request.get()));
  option(CURLOPT_ERRORBUFFER, request->errorBuffer_.data());
  option(CURLOPT_NOSIGNAL, 1L);
  option(CURLOPT_PROTOCOLS_STR, "http,https");
  option(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  option(CURLOPT_FOLLOWLOCATION, 1L);
  option(CURLOPT_MAXREDIRS, MAX_REDIRECTS);
  option(CURLOPT_TIMEOUT_MS, TimeoutMilliseconds(timeout));
  option(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));
  option(CURLOPT_ACCEPT_ENCODING, "");  // every encoding curl can decode; the limit counts decoded bytes
  option(CURLOPT_USERAGENT, "towndrive");
  // Without this, finishing a transfer whose host-name lookup is still running (a timeout,
  // an abort) joins curl's resolver thread and stalls the frame until the lookup gives up.
  // With it the lookup thread is left to finish and free itself. Older curl lacks the
  // option; it then keeps the waiting behaviour.
#if LIBCURL_VERSION_NUM >= 0x075700
  if (set == CURLE_OK) curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
  if (set != CURLE_OK) {
    curl_easy_cleanup(easy);
    return refuse(std::string("could not set up the transfer: ") + curl_easy_strerror(set));
  }
  const CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
  if (added != CURLM_OK) {
    curl_easy_cleanup(easy);
    return refuse(std::string("could not start the transfer: ") + curl_multi_strerror(added));
  }
  request->client_ = this;
  request->easy_ = easy;
  pending_.push_back(request);
  return request;
}

void WebClient::Poll() {
  if (!pending_.empty()) {
    CURLM* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    const CURLMcode performed = curl_multi_perform(multi, &running);
    if (performed != CURLM_OK) {
      log_.Error(std::string("WebClient: transfer step failed: ") + curl_multi_strerror(performed));
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      const CURLcode result = message->data.result;  // read before the handle goes
      auto found = std::find_if(pending_.begin(), pending_.end(),
                                [easy](const auto& r) { return r->easy_ == easy; });
      if (found == pending_.end()) continue;  // already aborted
      std::shared_ptr<WebRequest> request = *found;
      pending_.erase(found);

      long code = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
      std::string error;
      if (result == CURLE_OK) {
        if (code >= 400) error = "HTTP " + std::to_string(code);
      } else if (request->bodyTooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
        error = "response body exceeds " + std::to_string(request->maxBodyBytes_) + " bytes";
      } else {
        error = request->errorBuffer_.empty() ? std::string() : std::string(request->errorBuffer_.data());
        if (error.empty()) error = curl_easy_strerror(result);
      }
      // curl may write the error buffer until the transfer is freed, so free it first.
      Release(*request);
      request->Finish(code, result != CURLE_OK, std::move(error));
      if (request->IsError()) LogFailure(*request);
      finished_.push_back(std::move(request));
    }
  }

  // Callbacks may start or abort requests; those land in the next Poll's lists.
  std::vector<std::shared_ptr<WebRequest>> ready = std::move(finished_);
  finished_.clear();
  for (const auto& request : ready) RunCallbacks(request);
}

void WebClient::SetDefaultTimeout(double seconds) {
  if (!IsUsableTimeout(seconds)) {
    log_.Warning("WebClient: default timeout must be a positive number of seconds; kept " +
                 std::to_string(defaultTimeoutSeconds_));
    return;
  }
  defaultTimeoutSeconds_ = std::min(seconds, MAX_TIMEOUT_SECONDS);
}

void WebClient::SetMaxBodyBytes(std::size_t bytes) {
  maxBodyBytes_ = bytes == 0 ? DEFAULT_MAX_BODY_BYTES : bytes;
}

void WebClient::AbortRequest(WebRequest& request, const std::string& error) {
  auto found = std::find_if(pending_.begin(), pending_.end(),
                            [&request](const auto& r) { return r.get() == &request; });
  if (found == pending_.end()) {
    request.Finish(request.responseCode_, true, error);
    return;
  }
  std::shared_ptr<WebRequest> keep = *found;
  pending_.erase(found);
  Release(request);
  request.Finish(request.responseCode_, true, error);
  finished_.push_back(std::move(keep));
}

void WebClient::Release(WebRequest& request) {
  if (request.easy_ != nullptr) {
    CURL* easy = static_cast<CURL*>(request.easy_);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    curl_easy_cleanup(easy);
  }
  request.easy_ = nullptr;
  request.client_ = nullptr;
}

void WebClient::RunCallbacks(const std::shared_ptr<WebRequest>& request) {
  std::vector<WebRequest::Callback> callbacks = std::move(request->callbacks_);
  request->callbacks_.clear();
  for (auto& callback : callbacks) {
    // One faulty handler must not cost the others their completion.
    try {
      callback(*request);
    } catch (const std::exception& e) {
      log_.Error("WebClient: completion callback for " + LoggableUrl(request->Url()) + " threw: " + e.what());
    } catch (...) {
      log_.Error("WebClient: completion callback for " + LoggableUrl(request->Url()) + " threw");
    }
  }
}

void WebClient::LogFailure(const WebRequest& request) {
  log_.Warning("WebClient: GET " + LoggableUrl(request.Url()) + " failed: " + request.Error());
}

std::size_t WebClient::WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* request = static_cast<WebRequest*>(user);
  const std::size_t bytes = size * count;
  if (bytes > request->maxBodyBytes_ - std::min(request->maxBodyBytes_, request->body_.size())) {
    request->bodyTooLarge_ = true;
    return 0;  // anything short of `bytes` makes curl stop with a write error
  }
  try {
    request->body_.append(data, bytes);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return bytes;
}

}  // namespace td
