// SPDX-License-Identifier: MIT
#pragma once
// The one binary codec for every message between client and service, used on every
// transport (the in-process one included), so a message that passes in a test passes on a
// real link.
//
// Frame: u32 little-endian length of the rest, then u8 message kind (1 + the index of the
// message in ClientMessage / ServerMessage, an order that is part of the protocol), then
// the fields in declaration order. Integers and floats are little-endian; strings and byte
// arrays are a u32 length and the bytes; lists and tables a u32 count and the elements; a
// value is its u8 type tag (ValueType) and its payload. Decoding checks every length and
// count against the bytes left before it allocates, rejects unknown tags, out-of-range
// enumerations, non-0/1 bools, trailing bytes and frames above the size limit, and never
// throws.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/network/Protocol.h"

namespace td::net {

struct CodecLimits {
  // Largest frame, length prefix included. Also bounds what one client may send at once.
  uint32_t maxMessageBytes = 512 * 1024;
  // Budget of one player's whole property table, measured with EncodedSize.
  uint32_t maxPlayerPropertyBytes = 256 * 1024;
  // Budget of one room's whole property table.
  uint32_t maxRoomPropertyBytes = 64 * 1024;
};

// Room kept in a frame for the headers around a full property table.
inline constexpr uint32_t MESSAGE_OVERHEAD_BYTES = 4096;
inline constexpr uint32_t MIN_MESSAGE_BYTES = 1024;
inline constexpr uint32_t MAX_MESSAGE_BYTES = 64u * 1024 * 1024;

// Clamps limits into a usable shape: the frame size into [MIN, MAX]_MESSAGE_BYTES and the
// budgets so that a full table still fits one frame. Returns a description of what was
// changed, or "" when nothing was.
std::string NormalizeLimits(CodecLimits& limits);

struct EncodeResult {
  Bytes bytes;
  std::string error;  // non-empty when the message could not be encoded (oversize)
  bool Ok() const { return error.empty(); }
};

template <class M>
struct DecodeResult {
  std::optional<M> message;
  std::string error;  // why the bytes were rejected
  bool Ok() const { return message.has_value(); }
};

EncodeResult EncodeClientMessage(const ClientMessage& message, const CodecLimits& limits);
EncodeResult EncodeServerMessage(const ServerMessage& message, const CodecLimits& limits);
DecodeResult<ClientMessage> DecodeClientMessage(std::span<const uint8_t> bytes,
                                                const CodecLimits& limits);
DecodeResult<ServerMessage> DecodeServerMessage(std::span<const uint8_t> bytes,
                                                const CodecLimits& limits);

// A stream record read where it lies, for a relay that copies its items instead of
// building values: the frame passed every check DecodeClientMessage makes of a StreamOp.
struct StreamRecordBytes {
  int32_t viewId = 0;
  uint32_t sequence = 0;
  std::span<const uint8_t> items;  // the items as on the wire, their count first
};
// Empty when the frame is not a well-formed stream record (another kind of message
// included); DecodeClientMessage then tells which and why.
std::optional<StreamRecordBytes> ReadStreamRecord(std::span<const uint8_t> frame, const CodecLimits& limits);
// The relay of such a record, byte for byte what EncodeServerMessage makes of the
// StreamRelayEvent; empty when it would exceed the frame limit.
Bytes EncodeStreamRelay(const StreamRecordBytes& record, int32_t senderActor, const CodecLimits& limits);

// Bytes the table takes on the wire (count included); the measure of property budgets.
size_t EncodedSize(const PropertyTable& table);

// Readable name of a message (for logs).
const char* MessageName(const ClientMessage& message);
const char* MessageName(const ServerMessage& message);

}  // namespace td::net
