// SPDX-License-Identifier: MIT
// The network codec, every message kind in both directions: the first byte picks the
// direction, the rest is one frame. A frame that decodes encodes again within the same
// limits, and that encoding decodes and encodes to the same bytes.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/network/Codec.h"

namespace {

template <class Decode, class Encode>
void RoundTrip(std::span<const uint8_t> frame, const td::net::CodecLimits& limits, Decode decode, Encode encode) {
  auto first = decode(frame, limits);
  if (!first.Ok()) {
    if (first.error.empty()) std::abort();
    return;
  }
  const td::net::EncodeResult encoded = encode(*first.message, limits);
  if (!encoded.Ok()) std::abort();
  auto second = decode(encoded.bytes, limits);
  if (!second.Ok()) std::abort();
  const td::net::EncodeResult again = encode(*second.message, limits);
  if (!again.Ok() || again.bytes != encoded.bytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  td::net::CodecLimits limits;
  limits.maxMessageBytes = 64 * 1024;
  td::net::NormalizeLimits(limits);
  const std::span<const uint8_t> frame(data + 1, size - 1);
  if (data[0] & 1) {
    RoundTrip(frame, limits, td::net::DecodeClientMessage, td::net::EncodeClientMessage);
  } else {
    RoundTrip(frame, limits, td::net::DecodeServerMessage, td::net::EncodeServerMessage);
  }
  return 0;
}
