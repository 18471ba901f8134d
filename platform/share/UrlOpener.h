// SPDX-License-Identifier: MIT
#pragma once
// Opening web addresses with the system. Only http and https addresses are handed on;
// the address reaches the opener program as one argv argument, never through a shell,
// so no character of it is interpreted.

#include <string>
#include <string_view>
#include <vector>

namespace td {
class Log;
}

namespace td::share {

// True for an absolute http:// or https:// address (scheme in any case) with a host, no
// ASCII control characters or spaces, well-formed UTF-8, at most MAX_URL_BYTES long.
// Otherwise false with the reason in `why`.
inline constexpr size_t MAX_URL_BYTES = 8192;
bool IsOpenableUrl(std::string_view url, std::string* why = nullptr);

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Hands an address (already checked by IsOpenableUrl) on. False with `error` set when
  // the system could not take it.
  virtual bool Open(const std::string& url, std::string& error) = 0;
};

// The headless runner's opener: writes "Open URL: <address>" to the log and opens nothing.
class LogUrlOpener final : public UrlOpener {
 public:
  explicit LogUrlOpener(Log& log) : log_(log) {}
  bool Open(const std::string& url, std::string& error) override;

 private:
  Log& log_;
};

// Starts `program` (looked up in PATH; xdg-open by default) with the address as its one
// argument. Standard input is /dev/null and no other descriptor of this process is
// passed on. Does not wait for the program; a background thread reaps it.
class DesktopUrlOpener final : public UrlOpener {
 public:
  explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  bool Open(const std::string& url, std::string& error) override;

 private:
  std::string program_;
};

// Collects addresses instead of opening them (tests).
class RecordingUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url, std::string&) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

}  // namespace td::share
