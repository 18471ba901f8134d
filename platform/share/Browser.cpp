// SPDX-License-Identifier: MIT
#include "platform/share/Browser.h"

#include "engine/core/Application.h"

namespace td::share {

// Puts the address check before the opener: only an accepted address goes on, and a refusal or an
// opener failure ends as one Warning and false.
Browser::Browser(Application& app) : app_(app), opener_(std::make_unique<DesktopUrlOpener>()) {}

Browser& Browser::Instance() { return Application::Current().GetService<Browser>(); }

void Browser::SetOpener(std::unique_ptr<UrlOpener> opener) {
  // Ignoring null keeps opener_ set, so Open can use it unchecked.
  if (opener) opener_ = std::move(opener);
}

bool Browser::Open(std::string_view url) {
  std::string why;
  if (!IsOpenableUrl(url, &why)) {
    // Shown cut to 200 bytes with control characters replaced, so one entry stays one line.
    std::string shown;
    // As unsigned char, UTF-8 bytes above 0x7F stay out of the control range.
    for (unsigned char c : url.substr(0, 200)) shown += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    app_.GetLog().Warning("Browser: not opening '" + shown + "': " + why);
    return false;
  }
  std::string error;
  if (!opener_->Open(std::string(url), error)) {
    app_.GetLog().Warning("Browser: could not open " + std::string(url) + ": " + error);
    return false;
  }
  return true;
}

}  // namespace td::share
