// SPDX-License-Identifier: MIT
#include "engine/web/WebRequest.h"

#include <utility>

#include "engine/web/WebClient.h"

namespace td {

WebRequest::WebRequest(Token, std::string url) : url_(std::move(url)) {}

// A pending request is always held by its client, so by the time the last reference goes
// the client has already released the transfer.
WebRequest::~WebRequest() = default;

void WebRequest::Abort() {
  if (done_) return;
  if (client_ != nullptr) {
    client_->AbortRequest(*this, "aborted");
  } else {
    Finish(responseCode_, true, "aborted");
  }
}

void WebRequest::OnComplete(Callback callback) {
  if (!callback) return;
  if (done_) {
    callback(*this);
    return;
  }
  callbacks_.push_back(std::move(callback));
}

void WebRequest::Finish(long responseCode, bool networkError, std::string error) {
  done_ = true;
  responseCode_ = responseCode;
  networkError_ = networkError;
  error_ = std::move(error);
  if (networkError_) body_.clear();
  errorBuffer_.clear();
  errorBuffer_.shrink_to_fit();
}

}  // namespace td
