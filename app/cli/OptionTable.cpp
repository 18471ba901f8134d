// SPDX-License-Identifier: MIT
#include "app/cli/OptionTable.h"

#include <sstream>

namespace td::cli {
namespace {

// Keeps the options in the order they were added, and both Parse and Help walk that one list.
// Parse goes through the arguments left to right, looks each up with Find, settles whether a value
// belongs to it and hands that to the entry's handler, stopping at the first fault. Switch wraps
// its callback as a handler that never refuses, so Parse treats both kinds alike. An empty value
// placeholder is what marks a switch.
constexpr size_t HELP_COLUMN = 24;
constexpr size_t LINE_WIDTH = 92;

std::string Shown(const OptionEntry& e) {
  std::string left = "  ";
  if (e.letter) left += std::string("-") + e.letter + ", ";
  left += "--" + e.name;
  if (!e.value.empty()) left += " " + e.value;
  return left;
}

}  // namespace

OptionTable& OptionTable::Add(std::string name, std::string value, std::string help, OptionHandler apply) {
  entries_.push_back({std::move(name), 0, std::move(value), std::move(help), std::move(apply)});
  return *this;
}

OptionTable& OptionTable::Switch(std::string name, std::string help, std::function<void()> set, char letter) {
  entries_.push_back({std::move(name), letter, "", std::move(help), [set = std::move(set)](const std::string&) {
                        set();
                        return std::string();
                      }});
  return *this;
}

const OptionEntry* OptionTable::Find(const std::string& given) const {
  for (const OptionEntry& e : entries_) {
    // The first match wins, so a second entry with the same name or letter would never be reached.
    if (given == "--" + e.name) return &e;
    if (e.letter && given == std::string("-") + e.letter) return &e;
  }
  return nullptr;
}

bool OptionTable::Parse(const std::vector<std::string>& args, std::string& error,
                        const std::function<void(const OptionEntry&)>& taken) const {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    if (name == "--") {
      // A closing "--" is accepted when nothing follows it, since there are no positional
      // arguments to take.
      if (i + 1 < args.size()) {
        error = "unexpected argument '" + args[i + 1].substr(0, 80) + "'";
        return false;
      }
      return true;
    }
    // An empty argument and a lone "-" end here too.
    if (name.size() < 2 || name[0] != '-') {
      error = "unexpected argument '" + name.substr(0, 80) + "'";
      return false;
    }
    std::string value;
    bool inlineValue = false;
    // Splits at the first '=' of a double-dash argument: "--a=b=c" gives "--a" and "b=c". A short
    // "-p=1" stays whole and is looked up as it is.
    if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.erase(eq);
      inlineValue = true;
    }
    const OptionEntry* entry = Find(name);
    if (!entry) {
      error = "unknown option '" + name.substr(0, 80) + "'";
      return false;
    }
    if (entry->value.empty()) {
      if (inlineValue) {
        error = name + " takes no value";
        return false;
      }
    } else if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      // The next argument is taken whatever it looks like, even with a leading dash, and the
      // increment keeps it from being read as an option.
      value = args[++i];
    }
    // Handlers run as the arguments are read, so those before a refused one have already stored
    // their values when Parse returns false.
    if (std::string why = entry->apply(value); !why.empty()) {
      error = why;
      return false;
    }
    if (taken) taken(*entry);
  }
  return true;
}

std::string OptionTable::Help() const {
  std::ostringstream out;
  for (const OptionEntry& e : entries_) {
    std::string line = Shown(e);
    // Leaves at least one space before the meaning: 23 characters still share the line, 24 push
    // the meaning to the next.
    if (line.size() + 1 > HELP_COLUMN) {
      out << line << "\n";
      line.clear();
    }
    line.resize(HELP_COLUMN, ' ');
    std::istringstream words(e.help);
    std::string word;
    bool first = true;
    while (words >> word) {
      // A word wider than the 68 columns left for text still goes out, alone on its line, because
      // the first word is never wrapped.
      if (!first && line.size() + 1 + word.size() > LINE_WIDTH) {
        out << line << "\n";
        line.assign(HELP_COLUMN, ' ');
        first = true;
      }
      if (!first) line += ' ';
      line += word;
      first = false;
    }
    out << line << "\n";
  }
  return out.str();
}

}  // namespace td::cli
