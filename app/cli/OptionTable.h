// SPDX-License-Identifier: MIT
#pragma once
// One executable's command line as a table: each entry names an option, what value it takes,
// what it means (with its default) and what it does with the value. Parsing and the --help
// text both come from the table, so an option is added by one Add/Switch call and shows up
// in --help and in the man page generated from it.
//
//   --name VALUE and --name=VALUE take a value; a switch takes none ("--dump-prefs=1" is an
//   error); "--" ends the options; the first argument that is not an option is refused.

#include <functional>
#include <string>
#include <vector>

namespace td::cli {

// What an option does with its value; returns the one-line reason it refuses the value, or
// an empty string when it takes it.
using OptionHandler = std::function<std::string(const std::string& value)>;

struct OptionEntry {
  std::string name;   // without the dashes: "port"
  char letter = 0;    // a one-letter alias ('h' for -h), 0 for none
  std::string value;  // the value's placeholder in the help ("N", "HOST:PORT"); empty: a switch
  std::string help;   // meaning and default, one paragraph (wrapped by Help)
  OptionHandler apply;
};

class OptionTable {
 public:
  // An option with a value.
  OptionTable& Add(std::string name, std::string value, std::string help, OptionHandler apply);
  // An option without a value.
  OptionTable& Switch(std::string name, std::string help, std::function<void()> set, char letter = 0);

  // Reads argv without the program name. False with a one-line `error` on the first fault:
  // "unknown option '--x'", "--port needs a value", "--help takes no value",
  // "unexpected argument 'x'", or the handler's own reason.
  // `taken`, when given, hears of each option as it is taken.
  bool Parse(const std::vector<std::string>& args, std::string& error,
             const std::function<void(const OptionEntry&)>& taken = {}) const;

  // "  --name VALUE         meaning", one entry after the other, the meanings aligned and
  // wrapped.
  std::string Help() const;

  const std::vector<OptionEntry>& Entries() const { return entries_; }

 private:
  const OptionEntry* Find(const std::string& name) const;

  std::vector<OptionEntry> entries_;
};

}  // namespace td::cli
