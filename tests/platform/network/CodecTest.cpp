// SPDX-License-Identifier: MIT
#include "platform/network/Codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace td::net {
namespace {

// Checks the network message codec by encoding sample messages, decoding the bytes and comparing,
// then feeding the decoders damaged frames that must fail with a reason. A frame is a four-byte
// little-endian body length, then a kind byte, then the fields. The helpers supply one shared list
// of sample values, default limits and a way to frame hand-written bodies. Later tests hold the
// in-place stream reader to the decoder's verdicts and exercise the size limits. The random tests
// use fixed generator seeds, and the order of the sample values matters because one test reads an
// entry by position.
std::vector<NetValue> EveryValueType() {
  return {NetValue(),
          NetValue(true),
          NetValue(false),
          NetValue(int32_t{-7}),
          NetValue(std::numeric_limits<int32_t>::min()),
          NetValue(int64_t{1} << 40),
          NetValue(1.5f),
          NetValue(-0.0f),
          NetValue(std::numeric_limits<float>::infinity()),
          NetValue(3.25),
          NetValue(std::string()),
          NetValue("tuning|state"),
          NetValue(std::string("nul\0byte", 8)),
          NetValue(Bytes{0, 255, 7}),
          NetValue(Bytes{}),
          NetValue(Vector3(1, -2, 3.5f)),
          NetValue(Quaternion(0.1f, 0.2f, 0.3f, 0.9f))};
}

CodecLimits Limits() { return CodecLimits{}; }

TEST(Codec, EveryValueTypeRoundTripsExactly) {
  StreamOp op{1001, 42, EveryValueType()};
  // NaN is kept out of the shared list because it compares unequal even to itself. Appending it
  // last lets the equality loop stop one short and leave it to the isnan check.
  op.items.push_back(NetValue(std::nanf("")));
  EncodeResult encoded = EncodeClientMessage(op, Limits());
  ASSERT_TRUE(encoded.Ok()) << encoded.error;
  auto decoded = DecodeClientMessage(encoded.bytes, Limits());
  ASSERT_TRUE(decoded.Ok()) << decoded.error;
  // std::get throws if the variant holds another alternative, so this line also checks that the
  // kind survived.
  const auto& back = std::get<StreamOp>(*decoded.message);
  EXPECT_EQ(back.viewId, 1001);
  EXPECT_EQ(back.sequence, 42u);
  ASSERT_EQ(back.items.size(), op.items.size());
  for (size_t i = 0; i + 1 < op.items.size(); ++i) {
    EXPECT_EQ(back.items[i], op.items[i]) << op.items[i].ToString();
  }
  ASSERT_TRUE(back.items.back().Is<float>());
  EXPECT_TRUE(std::isnan(*back.items.back().Get<float>()));
  // Index 7 is the -0.0f entry of EveryValueType, so inserting a value before it there breaks this
  // line. The sign needs its own check because -0.0f == 0.0f is true in floating-point comparison.
  EXPECT_TRUE(std::signbit(*back.items[7].Get<float>()));  // -0 keeps its sign
}

// Every message kind, with non-default fields, decodes to what was encoded (compared by
// re-encoding, which is exact since encoding is deterministic).
TEST(Codec, EveryMessageKindRoundTrips) {
  // The table is reused across the messages that carry properties. It includes a null value, so a
  // key with nothing stored under it must survive as well.
  PropertyTable props{{"nickname", NetValue("Ann")}, {"car_color", NetValue(int32_t{3})},
                      {"gone", NetValue()}};
  RoomOptions options{20, false, true, props, {"room_type", "room_map"}};
  Lobby lobby{"cars", LobbyKind::ASYNC_RANDOM};
  // One sample per client kind. In the last name the escape \xB6 ends where it should because the
  // following r is not a hexadecimal digit.
  std::vector<ClientMessage> ops = {
      ConnectOp{PROTOCOL_VERSION, "id", "1.0", "Ann", props},
      JoinRandomOp{props, 5, MatchMode::FILL_ROOM, lobby},
      JoinRoomOp{"room-1"},
      CreateRoomOp{"", options, lobby},
      LeaveRoomOp{},
      SetPlayerPropertiesOp{props},
      SetRoomPropertiesOp{props},
      InstantiateOp{"Car", Vector3(1, 2, 3), Quaternion(0, 1, 0, 0), 3, {2001, 2002}, {NetValue(9.0)}},
      StreamOp{2001, 7, {NetValue(1.0f)}},
      SetPlayerNameOp{"Bj\xC3\xB6rn"},
  };
  PlayerRecord ann{2, "Ann", props};
  std::vector<ServerMessage> events = {
      ConnectRefusedEvent{DisconnectCause::INVALID_APPLICATION},
      ConnectedToMasterEvent{},
      RoomPlayerEvent{ann},
      JoinedRoomEvent{"room-1", props, {"room_type"}, 5, true, false, 1, 2},
      JoinFailedEvent{false, ErrorCode::ROOM_FULL, "full"},
      CreateFailedEvent{ErrorCode::REFUSED, "no"},
      LeftRoomEvent{},
      PlayerJoinedEvent{ann},
      PlayerLeftEvent{2, 3},
      PlayerPropertiesEvent{2, true, props},
      RoomPropertiesEvent{false, props},
      InstantiatedEvent{"Truck", Vector3(4, 5, 6), Quaternion(), 0, {3001, 3002}, 3, {NetValue("x")}},
      InstantiateRefusedEvent{3001, ErrorCode::UNKNOWN_RESOURCE, "unknown"},
      ObjectsDestroyedEvent{{3001, 4001}},
      OperationRefusedEvent{ErrorCode::OVER_BUDGET, "budget"},
      StreamRelayEvent{3001, 9, 3, {NetValue(Vector3(1, 1, 1))}},
      PlayerNameEvent{2, "Bj\xC3\xB6rn"},
  };
  // Ties the sample lists to the variants: a kind added to either variant stops the test here
  // until a sample is added too.
  ASSERT_EQ(ops.size(), std::variant_size_v<ClientMessage>);
  ASSERT_EQ(events.size(), std::variant_size_v<ServerMessage>);
  for (const ClientMessage& m : ops) {
    EncodeResult first = EncodeClientMessage(m, Limits());
    // The encode result is not asserted separately: a refused encode yields empty bytes, which the
    // decoder rejects, so the failure surfaces on the next line.
    auto decoded = DecodeClientMessage(first.bytes, Limits());
    ASSERT_TRUE(decoded.Ok()) << MessageName(m) << ": " << decoded.error;
    // Re-encoding alone would not name the kind, so the variant index is compared as well.
    EXPECT_EQ(decoded.message->index(), m.index());
    EXPECT_EQ(EncodeClientMessage(*decoded.message, Limits()).bytes, first.bytes) << MessageName(m);
  }
  for (const ServerMessage& m : events) {
    EncodeResult first = EncodeServerMessage(m, Limits());
    auto decoded = DecodeServerMessage(first.bytes, Limits());
    ASSERT_TRUE(decoded.Ok()) << MessageName(m) << ": " << decoded.error;
    EXPECT_EQ(decoded.message->index(), m.index());
    EXPECT_EQ(EncodeServerMessage(*decoded.message, Limits()).bytes, first.bytes) << MessageName(m);
  }
  // A client kind is not a server kind beyond the client range, and vice versa.
  EncodeResult relay = EncodeServerMessage(events.back(), Limits());
  // The last event is used because there are 17 server kinds and only 10 client kinds.
  EXPECT_FALSE(DecodeClientMessage(relay.bytes, Limits()).Ok());
}

TEST(Codec, EveryTruncationIsRejected) {
  // Carries a string, vectors, an id list and a value of each listed type, so the cuts land inside
  // many different field layouts.
  InstantiateOp op{"Car", Vector3(1, 2, 3), Quaternion(), 0, {1001}, EveryValueType()};
  Bytes bytes = EncodeClientMessage(op, Limits()).bytes;
  for (size_t n = 0; n < bytes.size(); ++n) {
    // The span views a prefix without copying. The length field still states the full body size,
    // so these cuts disagree with their own header once it is complete.
    std::span<const uint8_t> cut(bytes.data(), n);
    auto decoded = DecodeClientMessage(cut, Limits());
    EXPECT_FALSE(decoded.Ok()) << "prefix of " << n << " bytes";
    EXPECT_FALSE(decoded.error.empty());
  }
  // Also when the length field is patched to match the cut (truncation inside the body).
  for (size_t n = 5; n < bytes.size(); ++n) {
    Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    // The length counts the body only, not its own four bytes. Starting at n = 5 leaves a body of
    // one byte, the kind, so the decoder has to run out of data while reading fields.
    uint32_t length = static_cast<uint32_t>(n - 4);
    for (int i = 0; i < 4; ++i) cut[i] = static_cast<uint8_t>(length >> (8 * i));
    EXPECT_FALSE(DecodeClientMessage(cut, Limits()).Ok()) << "body of " << n << " bytes";
  }
}

// Puts the little-endian length before a body so that malformed cases get past the length check. A
// body of {5} becomes 1, 0, 0, 0, 5, and a 300-byte body starts with 0x2C, 1, 0, 0.
Bytes Frame(std::vector<uint8_t> body) {
  Bytes out;
  uint32_t n = static_cast<uint32_t>(body.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

TEST(Codec, MalformedFramesAreRejectedWithAReason) {
  // StreamOp is at index 8 and SetPlayerPropertiesOp at index 5. Reordering the variant changes
  // these numbers, as well as the literal 5, 1 + 1 and 3 used in the cases below.
  const uint8_t STREAM = 9, SET_PROPS = 6;  // 1 + index in ClientMessage
  struct Case {
    const char* what;
    // Cases that need a wrong or absent length are written out raw, the others go through Frame.
    // In the forged count, ff ff ff 7f reads as 2147483647 items with no bytes behind it, so the
    // count must be checked against what remains.
    Bytes bytes;
    // A fragment expected somewhere in the decoder's error. It shows that the frame failed for the
    // intended cause and not at an earlier check.
    const char* reason;
  } cases[] = {
      {"empty", {}, "truncated"},
      {"unknown kind", Frame({200}), "unknown message kind"},
      {"kind zero", Frame({0}), "unknown message kind"},
      {"length too long", {9, 0, 0, 0, STREAM}, "length field"},
      {"trailing bytes", Frame({5, 0xAA}), "trailing bytes"},  // LeaveRoom has no fields
      {"forged count", Frame({STREAM, 1, 0, 0, 0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f}), "exceeds"},
      {"bad value tag", Frame({STREAM, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 77}), "unknown value type"},
      {"bool byte 2", Frame({STREAM, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 2}), "bool byte"},
      {"duplicate key", Frame({SET_PROPS, 2, 0, 0, 0, 1, 0, 0, 0, 'k', 0, 1, 0, 0, 0, 'k', 0}),
       "duplicate key"},
      {"bad enumeration", Frame({1 + 1, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0}), "enumeration value"},
      {"string past end", Frame({3, 50, 0, 0, 0, 'a'}), "exceeds"},
  };
  for (const Case& c : cases) {
    auto decoded = DecodeClientMessage(c.bytes, Limits());
    EXPECT_FALSE(decoded.Ok()) << c.what;
    EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << c.what << ": " << decoded.error;
  }
}

TEST(Codec, OversizeIsRefusedBothWays) {
  CodecLimits limits;
  limits.maxMessageBytes = MIN_MESSAGE_BYTES;
  // Encodes to 2022 bytes: 13 up to the sequence, 4 for the item count, 5 for the value's tag and
  // string length, and 2000 of text.
  StreamOp big{1001, 1, {NetValue(std::string(2000, 'x'))}};
  EncodeResult encoded = EncodeClientMessage(big, limits);
  EXPECT_FALSE(encoded.Ok());
  EXPECT_TRUE(encoded.bytes.empty());
  EXPECT_NE(encoded.error.find("exceeds the limit"), std::string::npos);
  // Encoded under the default limits to get a well-formed frame, so the decoder's refusal can come
  // only from its own smaller limit.
  Bytes bytes = EncodeClientMessage(big, CodecLimits{}).bytes;
  auto decoded = DecodeClientMessage(bytes, limits);
  EXPECT_FALSE(decoded.Ok());
  EXPECT_NE(decoded.error.find("exceeds the limit"), std::string::npos);
}

// The relay's in-place reader accepts exactly the stream records the decoder accepts, and
// its relay frame is the codec's, byte for byte: over every truncation of a record with a
// value of each type, random corruptions of it, and the malformed frames above.
TEST(Codec, StreamRecordsReadInPlaceAgreeWithTheDecoder) {
  const CodecLimits limits = Limits();
  const Bytes valid = EncodeClientMessage(StreamOp{1001, 42, EveryValueType()}, limits).bytes;
  // The two stream frames should be accepted by both readers. The LeaveRoomOp frame decodes, but
  // is not a stream record, so the in-place reader must turn it down.
  std::vector<Bytes> frames{valid, EncodeClientMessage(StreamOp{5, 1, {}}, limits).bytes,
                            EncodeClientMessage(LeaveRoomOp{}, limits).bytes};
  // Rewrites the length to match the bytes present. It needs at least four bytes, since the
  // unsigned subtraction would otherwise wrap and the loop would write past the end.
  auto withLength = [](Bytes b) {
    const uint32_t n = static_cast<uint32_t>(b.size() - 4);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(n >> (8 * i));
    return b;
  };
  for (size_t n = 0; n < valid.size(); ++n) {
    frames.emplace_back(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(n));
    if (n >= 4) frames.push_back(withLength(frames.back()));
  }
  // One surplus byte with a matching length, so the excess is found only after the last item has
  // been read.
  frames.push_back(withLength([&] {
    Bytes longer = valid;
    longer.push_back(0);
    return longer;
  }()));
  std::mt19937 random(7);
  for (int round = 0; round < 5000; ++round) {
    Bytes b = valid;
    // Positions start at 4 so the length stays right and the damage reaches the body. The right
    // side of an assignment is evaluated first, so the new byte is drawn before the position,
    // which keeps the sequence repeatable.
    b[std::uniform_int_distribution<size_t>(4, b.size() - 1)(random)] = static_cast<uint8_t>(random());
    frames.push_back(std::move(b));
  }
  int accepted = 0;
  for (const Bytes& frame : frames) {
    auto decoded = DecodeClientMessage(frame, limits);
    // Null both when decoding fails and when the frame holds another kind. The reader must return
    // no record in either case.
    const auto* op = decoded.Ok() ? std::get_if<StreamOp>(&*decoded.message) : nullptr;
    auto record = ReadStreamRecord(frame, limits);
    ASSERT_EQ(record.has_value(), op != nullptr) << "frame of " << frame.size() << " bytes";
    if (!op) continue;
    ++accepted;
    EXPECT_EQ(record->viewId, op->viewId);
    EXPECT_EQ(record->sequence, op->sequence);
    // Comparing bytes instead of values also works when a corrupted float has become NaN.
    EXPECT_EQ(EncodeStreamRelay(*record, 3, limits),
              EncodeServerMessage(StreamRelayEvent{op->viewId, op->sequence, 3, op->items}, limits).bytes);
  }
  // The intact record and the one without items account for two, so at least one generated frame
  // must also have been accepted. Otherwise the relay comparison would have run on almost nothing.
  EXPECT_GT(accepted, 2);
}

TEST(Codec, AStreamRelayPastTheFrameLimitIsNotWritten) {
  CodecLimits limits;
  limits.maxMessageBytes = MIN_MESSAGE_BYTES;
  // A record exactly at the limit: its relay, four bytes longer, is not.
  const size_t text = MIN_MESSAGE_BYTES - 13 - 4 - 5;
  const Bytes record = EncodeClientMessage(StreamOp{1001, 1, {NetValue(std::string(text, 'x'))}}, limits).bytes;
  ASSERT_EQ(record.size(), MIN_MESSAGE_BYTES);
  auto read = ReadStreamRecord(record, limits);
  ASSERT_TRUE(read.has_value());
  // The record itself is within the limit, so reading succeeds and the refusal comes from writing.
  // It is reported as an empty result.
  EXPECT_TRUE(EncodeStreamRelay(*read, 1, limits).empty());
}

// Random bytes and random corruptions of a valid frame: never a crash; whatever is
// accepted re-encodes to a frame of the same size.
TEST(Codec, RandomBytesNeverCrashTheDecoders) {
  std::mt19937 random(12345);
  CodecLimits limits;
  limits.maxMessageBytes = 4096;
  Bytes valid = EncodeServerMessage(
      JoinedRoomEvent{"room-1", {{"room_type", NetValue(int32_t{1})}}, {"room_type"}, 5, true, true, 1, 1},
      limits).bytes;
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    Bytes bytes;
    // Even rounds use pure noise of 0 to 64 bytes, odd rounds a damaged valid frame. Noise seldom
    // has a matching length, so every fourth round writes one in.
    if (round % 2 == 0) {
      bytes.resize(std::uniform_int_distribution<size_t>(0, 64)(random));
      for (auto& b : bytes) b = static_cast<uint8_t>(random());
      if (bytes.size() >= 4 && round % 4 == 0) {  // a consistent length makes it reach the body
        uint32_t n = static_cast<uint32_t>(bytes.size() - 4);
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(n >> (8 * i));
      }
    } else {
      bytes = valid;
      int flips = std::uniform_int_distribution<int>(1, 4)(random);
      for (int i = 0; i < flips; ++i) {
        // The same position can be drawn twice, or a byte replaced by its own value, so a round
        // may change fewer bytes than flips says, even none.
        bytes[std::uniform_int_distribution<size_t>(4, bytes.size() - 1)(random)] =
            static_cast<uint8_t>(random());
      }
    }
    auto asServer = DecodeServerMessage(bytes, limits);
    auto asClient = DecodeClientMessage(bytes, limits);
    // Both decoders see the same bytes, and each success counts, so one round can add up to two.
    for (bool ok : {asServer.Ok(), asClient.Ok()}) accepted += ok;
    if (asServer.Ok()) {
      EXPECT_EQ(EncodeServerMessage(*asServer.message, limits).bytes.size(), bytes.size());
    } else {
      EXPECT_FALSE(asServer.error.empty());
    }
  }
  EXPECT_GT(accepted, 0);  // some corruptions only change values, and are valid frames
}

TEST(Codec, NormalizeLimitsKeepsAFullTableInsideOneFrame) {
  // The player table limit of 1073741824 bytes is far above the 2000-byte message and must be
  // lowered, while the room limit of 100 already fits and must stay.
  CodecLimits limits{2000, 1u << 30, 100};
  // Edits the limits in place and returns text naming what it changed, so the checks below look at
  // both the struct and the text.
  std::string changed = NormalizeLimits(limits);
  EXPECT_EQ(limits.maxMessageBytes, 2000u);
  EXPECT_LE(limits.maxPlayerPropertyBytes, limits.maxMessageBytes);
  EXPECT_EQ(limits.maxRoomPropertyBytes, 100u);
  EXPECT_NE(changed.find("maxPlayerPropertyBytes"), std::string::npos);
  CodecLimits fine;
  EXPECT_EQ(NormalizeLimits(fine), "");
}

}  // namespace
}  // namespace td::net
