// SPDX-License-Identifier: MIT
#include "platform/share/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/log/Log.h"
#include "engine/text/Strings.h"
#include "engine/text/Utf.h"

// Judges an address by its text alone, and separately either logs it or starts a program with it.
// The openers here do not run the check themselves, so a caller has to call IsOpenableUrl first.
// DesktopUrlOpener reports only whether the program could be started: its exit status is collected
// on a detached thread and dropped, so a later failure stays unseen.
extern char** environ;

namespace td::share {

bool IsOpenableUrl(std::string_view url, std::string* why) {
  auto refuse = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (url.empty()) return refuse("the address is empty");
  if (url.size() > MAX_URL_BYTES) return refuse("the address is too long");
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return refuse("the address contains a space or a control character");
  if (!IsValidUtf8(url)) return refuse("the address is not valid UTF-8");
  size_t colon = url.find("://");
  if (colon == std::string_view::npos) return refuse("the address has no scheme");
  std::string scheme = ToLowerAscii(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") return refuse("only http and https addresses are opened");
  std::string_view rest = url.substr(colon + 3);
  size_t hostEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, hostEnd);
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  if (authority.empty() || authority.front() == ':') return refuse("the address has no host");
  return true;
}

bool LogUrlOpener::Open(const std::string& url, std::string&) {
  log_.Info("Open URL: " + url);
  return true;
}

bool DesktopUrlOpener::Open(const std::string& url, std::string& error) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    error = "cannot prepare the opener";
    return false;
  }
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // The opener (and the browser it may start) must not inherit the profile database or
  // any socket of the game.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
  std::string program = program_;
  // argv takes pointers to mutable characters, hence the local copies of both strings.
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // The spawn call returns its error number directly, so the message uses rc rather than errno.
  int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    error = "cannot start " + program_ + ": " + std::strerror(rc);
    return false;
  }
  // pid is captured by value because the thread outlives this call. Without the wait, the finished
  // child would remain a zombie; a wait interrupted by a signal is repeated.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace td::share
