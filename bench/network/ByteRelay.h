// SPDX-License-Identifier: MIT
#pragma once
// The floors' relay of a stream record, written as plain code outside the service: the
// frame and its items walked once (kinds, tags, lengths, bools, nothing trailing) and the
// relay written as its fixed header followed by the record's item bytes copied verbatim.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace td::bench {

struct ByteRelay {
  static constexpr uint8_t STREAM_KIND = 9;     // StreamOp's place among the client messages, plus one
  static constexpr uint8_t RELAY_KIND = 16;     // StreamRelayEvent's among the server messages, plus one
  static constexpr size_t RECORD_HEADER = 13;   // length, kind, view id, sequence
  static constexpr size_t RELAY_HEADER = 17;    // length, kind, view id, sequence, sender

  static uint32_t Load32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
  static void Store32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
  }

  // True when [p, end) is exactly a count and that many well-formed values.
  static bool ValidItems(const uint8_t* p, const uint8_t* end) {
    if (end - p < 4) return false;
    uint32_t n = Load32(p);
    p += 4;
    for (; n > 0; --n) {
      if (p == end) return false;
      size_t size = 0;
      switch (*p++) {
        case 0: break;
        case 1:
          if (p == end || *p > 1) return false;
          size = 1;
          break;
        case 2: case 4: size = 4; break;
        case 3: case 5: size = 8; break;
        case 6: case 7:
          if (end - p < 4) return false;
          size = 4 + size_t(Load32(p));
          break;
        case 8: size = 12; break;
        case 9: size = 16; break;
        default: return false;
      }
      if (size_t(end - p) < size) return false;
      p += size;
    }
    return p == end;
  }

  // A well-formed stream record frame of `size` bytes: its view id and sequence number.
  static bool ReadRecord(const uint8_t* b, size_t size, int32_t& viewId, uint32_t& sequence) {
    if (size < RECORD_HEADER + 4 || Load32(b) != size - 4 || b[4] != STREAM_KIND) return false;
    if (!ValidItems(b + RECORD_HEADER, b + size)) return false;
    viewId = static_cast<int32_t>(Load32(b + 5));
    sequence = Load32(b + 9);
    return true;
  }
  static size_t RelaySize(size_t recordSize) { return recordSize - RECORD_HEADER + RELAY_HEADER; }
  // Writes the relay of the record (checked by ReadRecord) into out, RelaySize bytes.
  static void WriteRelay(const uint8_t* record, size_t size, int32_t sender, uint8_t* out) {
    const size_t items = size - RECORD_HEADER;
    Store32(out, static_cast<uint32_t>(RELAY_HEADER + items - 4));
    out[4] = RELAY_KIND;
    std::memcpy(out + 5, record + 5, 8);  // view id and sequence
    Store32(out + 13, static_cast<uint32_t>(sender));
    std::memcpy(out + RELAY_HEADER, record + RECORD_HEADER, items);
  }
};

}  // namespace td::bench
