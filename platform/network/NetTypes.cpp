// SPDX-License-Identifier: MIT
#include "platform/network/NetTypes.h"

namespace td::net {

// Checks player names and turns the networking enums into fixed strings. A name passes when it has
// at most MAX_PLAYER_NAME_BYTES bytes and no control characters, and an empty name passes too. The
// limit counts bytes, not letters, so 256 one-byte letters fit but only 128 two-byte ones do. The
// name functions return string literals, which callers may keep without copying.
bool IsValidPlayerName(std::string_view name) {
  if (name.size() > MAX_PLAYER_NAME_BYTES) return false;
  for (unsigned char c : name) {
    // The unsigned char in the loop matters: where plain char is signed, the bytes of UTF-8 text
    // from 0x80 up would be negative and fail this test as control characters.
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

const char* DisconnectCauseName(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::NONE: return "NONE";
    case DisconnectCause::SERVER_UNREACHABLE: return "SERVER_UNREACHABLE";
    case DisconnectCause::INVALID_APPLICATION: return "INVALID_APPLICATION";
    case DisconnectCause::PROTOCOL_MISMATCH: return "PROTOCOL_MISMATCH";
    case DisconnectCause::CONNECT_REFUSED: return "CONNECT_REFUSED";
    case DisconnectCause::TIMEOUT: return "TIMEOUT";
    case DisconnectCause::SERVER_CLOSED: return "SERVER_CLOSED";
    case DisconnectCause::EXCEPTION: return "EXCEPTION";
  }
  // Reached for a number outside the enum, which a cast from a raw byte can produce. Without a
  // default label the compiler can still warn when a new cause has no case.
  return "UNKNOWN";
}

const char* ErrorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::NONE: return "NONE";
    case ErrorCode::NO_MATCH_FOUND: return "NO_MATCH_FOUND";
    case ErrorCode::ROOM_NOT_FOUND: return "ROOM_NOT_FOUND";
    case ErrorCode::ROOM_FULL: return "ROOM_FULL";
    case ErrorCode::ROOM_CLOSED: return "ROOM_CLOSED";
    case ErrorCode::ROOM_EXISTS: return "ROOM_EXISTS";
    case ErrorCode::REFUSED: return "REFUSED";
    case ErrorCode::INVALID_OPERATION: return "INVALID_OPERATION";
    case ErrorCode::OVER_BUDGET: return "OVER_BUDGET";
    case ErrorCode::UNKNOWN_RESOURCE: return "UNKNOWN_RESOURCE";
    case ErrorCode::INVALID_VIEW_IDS: return "INVALID_VIEW_IDS";
    case ErrorCode::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
  }
  return "UNKNOWN";
}

const char* OpResultName(OpResult result) {
  switch (result) {
    case OpResult::OK: return "OK";
    case OpResult::NOT_CONNECTED: return "NOT_CONNECTED";
    case OpResult::ALREADY_CONNECTED: return "ALREADY_CONNECTED";
    case OpResult::NOT_IN_ROOM: return "NOT_IN_ROOM";
    case OpResult::ALREADY_IN_ROOM: return "ALREADY_IN_ROOM";
    case OpResult::BUSY: return "BUSY";
    case OpResult::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    case OpResult::OVER_BUDGET: return "OVER_BUDGET";
    case OpResult::UNKNOWN_RESOURCE: return "UNKNOWN_RESOURCE";
    case OpResult::NO_FACTORY: return "NO_FACTORY";
    case OpResult::VIEW_IDS_EXHAUSTED: return "VIEW_IDS_EXHAUSTED";
    case OpResult::CREATE_FAILED: return "CREATE_FAILED";
  }
  return "UNKNOWN";
}

}  // namespace td::net
