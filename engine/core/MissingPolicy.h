// SPDX-License-Identifier: MIT
#pragma once
// The policy a settings asset type declares for the loader (see Resources.h):
//   static constexpr td::MissingPolicy MISSING = td::MissingPolicy::DEFAULTS_WITH_WARNING;

namespace td {

// What a load that yields no usable asset gives the caller. Under every policy a
// malformed file (with the line and column) and a content FromJson refuses (with the
// reason) are logged as an Error naming the file, once per application.
enum class MissingPolicy {
  // Null, and exactly one Error line: besides the two above, "The <name> <file> is
  // missing" or "The <name> <file> is not a <RESOURCE_TYPE> asset (its "type" field)".
  NONE_WITH_ERROR,
  // A default-constructed T, kept like a loaded asset, and one Warning:
  // "The <name> asset <path> is missing or invalid: using the defaults".
  DEFAULTS_WITH_WARNING,
  // Null, and a missing file or one of another type is not logged. A failure is not
  // kept: the file is read again on the next load until it yields an asset.
  NONE_UNTIL_LOADED,
};

}  // namespace td
