// SPDX-License-Identifier: MIT
#include "platform/network/Codec.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace td::net {
namespace {

// Turns client and server messages into length-prefixed little-endian frames and back. A frame is
// a 4-byte length, a kind byte (the variant index plus one) and the fields in the order its Fields
// function lists them; Writer and Reader both walk that one list, so the two directions cannot
// drift apart. Reader keeps its first error and Decode checks it at the end. ReadStreamRecord and
// EncodeStreamRelay bypass the variants and work on raw bytes, so they must follow the same layout
// by hand. EnumCount gives Reader the first enumeration byte to refuse.
template <class E>
struct EnumCount;
// With a value of 2 the bytes 0 and 1 pass. Writer does not consult this count, so a new
// enumerator would be written but refused on reading until the count is raised.
template <>
struct EnumCount<MatchMode> {
  static constexpr uint8_t value = 2;
};
template <>
struct EnumCount<LobbyKind> {
  static constexpr uint8_t value = 2;
};
template <>
struct EnumCount<DisconnectCause> {
  static constexpr uint8_t value = DISCONNECT_CAUSE_COUNT;
};
template <>
struct EnumCount<ErrorCode> {
  static constexpr uint8_t value = ERROR_CODE_COUNT;
};

// Appends to a buffer owned by the caller and checks no limit; Encode measures the result
// afterwards. The call operators let a Fields function treat it just like Reader.
class Writer {
 public:
  explicit Writer(Bytes& out) : out_(out) {}

  void Raw8(uint8_t v) { out_.push_back(v); }
  // Shifts fix the byte order whatever the host's: 0x01020304 goes out as 04 03 02 01.
  void Raw32(uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    out_.insert(out_.end(), b, b + 4);
  }
  // Low half first, which makes all eight bytes little-endian.
  void Raw64(uint64_t v) {
    Raw32(uint32_t(v));
    Raw32(uint32_t(v >> 32));
  }
  // The length goes first, so an empty string or blob still takes four bytes.
  void Blob(const void* data, size_t size) {
    Raw32(static_cast<uint32_t>(size));
    auto* p = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), p, p + size);
  }

  void operator()(const uint8_t& v) { Raw8(v); }
  void operator()(const bool& v) { Raw8(v ? 1 : 0); }
  void operator()(const int32_t& v) { Raw32(static_cast<uint32_t>(v)); }
  void operator()(const uint32_t& v) { Raw32(v); }
  void operator()(const int64_t& v) { Raw64(static_cast<uint64_t>(v)); }
  // The bit pattern is sent as it is, so NaN and negative zero survive the trip.
  void operator()(const float& v) { Raw32(std::bit_cast<uint32_t>(v)); }
  void operator()(const double& v) { Raw64(std::bit_cast<uint64_t>(v)); }
  void operator()(const std::string& v) { Blob(v.data(), v.size()); }
  void operator()(const Bytes& v) { Blob(v.data(), v.size()); }
  void operator()(const Vector3& v) {
    (*this)(v.x);
    (*this)(v.y);
    (*this)(v.z);
  }
  void operator()(const Quaternion& q) {
    (*this)(q.x);
    (*this)(q.y);
    (*this)(q.z);
    (*this)(q.w);
  }
  template <class E>
    requires std::is_enum_v<E>
  void operator()(const E& e) {
    Raw8(static_cast<uint8_t>(e));
  }
  // A type tag, then the payload: an int32 5 takes five bytes, the tag and 05 00 00 00. A null
  // value matches no branch and is its tag alone. ValueBytes must know the size of whatever is
  // written here.
  void operator()(const NetValue& v) {
    Raw8(static_cast<uint8_t>(v.Type()));
    if (auto* b = v.Get<bool>()) (*this)(*b);
    else if (auto* i = v.Get<int32_t>()) (*this)(*i);
    else if (auto* l = v.Get<int64_t>()) (*this)(*l);
    else if (auto* f = v.Get<float>()) (*this)(*f);
    else if (auto* d = v.Get<double>()) (*this)(*d);
    else if (auto* s = v.Get<std::string>()) (*this)(*s);
    else if (auto* bytes = v.Get<Bytes>()) (*this)(*bytes);
    else if (auto* vec = v.Get<Vector3>()) (*this)(*vec);
    else if (auto* q = v.Get<Quaternion>()) (*this)(*q);
  }
  // A count, then key and value in turn; Reader's Count(5) relies on each pair taking at least
  // five bytes.
  void operator()(const PropertyTable& table) {
    Raw32(static_cast<uint32_t>(table.size()));
    for (const auto& [key, value] : table) {
      (*this)(key);
      (*this)(value);
    }
  }
  template <class T>
  void operator()(const std::vector<T>& list) {
    Raw32(static_cast<uint32_t>(list.size()));
    for (const T& item : list) (*this)(item);
  }
  // Strings, Bytes, vectors and the other types with an overload of their own prefer it to this
  // template, which takes just the remaining classes.
  template <class T>
    requires std::is_class_v<T>
  void operator()(const T& record);  // nested records, defined after Fields

 private:
  Bytes& out_;
};

// Errors stick: after the first failure each raw read returns 0 and moves nothing, so a Fields
// function can read all its members without testing each, and the caller checks Failed() once.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  size_t Left() const { return bytes_.size() - pos_; }
  size_t Position() const { return pos_; }
  void Fail(std::string why) {
    // Later failures are mostly results of the first, so only the first is kept, with the position
    // where it happened.
    if (error_.empty()) error_ = std::move(why) + " at byte " + std::to_string(pos_);
  }

  uint8_t Raw8() {
    if (!Need(1)) return 0;
    return bytes_[pos_++];
  }
  uint32_t Raw32() {
    if (!Need(4)) return 0;
    const uint8_t* p = bytes_.data() + pos_;
    pos_ += 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
  uint64_t Raw64() {
    // Two statements, because the order of two calls inside one expression is not fixed and the
    // halves could swap.
    uint64_t low = Raw32();
    uint64_t high = Raw32();
    return low | high << 32;
  }
  // A count of elements that take at least minBytes each: never more than the bytes left
  // could hold, so a forged count cannot make us reserve memory.
  uint32_t Count(size_t minBytes) {
    uint32_t n = Raw32();
    if (Failed()) return 0;
    // Dividing avoids the overflow that n * minBytes could have. With 12 bytes left and 5 per
    // element, 2 pass and 3 fail.
    if (n > Left() / minBytes) {
      Fail("count " + std::to_string(n) + " exceeds message");
      return 0;
    }
    return n;
  }

  void operator()(uint8_t& v) { v = Raw8(); }
  void operator()(bool& v) {
    uint8_t b = Raw8();
    // Only 0 and 1 are accepted, so each bool has a single encoding.
    if (b > 1) Fail("bool byte " + std::to_string(b));
    v = b == 1;
  }
  void operator()(int32_t& v) { v = static_cast<int32_t>(Raw32()); }
  void operator()(uint32_t& v) { v = Raw32(); }
  void operator()(int64_t& v) { v = static_cast<int64_t>(Raw64()); }
  void operator()(float& v) { v = std::bit_cast<float>(Raw32()); }
  void operator()(double& v) { v = std::bit_cast<double>(Raw64()); }
  void operator()(std::string& v) {
    // A count of single bytes: once it passes, n bytes are known to be left and the copy needs no
    // check of its own.
    uint32_t n = Count(1);
    if (Failed()) return;
    v.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
  }
  void operator()(Bytes& v) {
    uint32_t n = Count(1);
    if (Failed()) return;
    v.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
             bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
  }
  void operator()(Vector3& v) {
    (*this)(v.x);
    (*this)(v.y);
    (*this)(v.z);
  }
  void operator()(Quaternion& q) {
    (*this)(q.x);
    (*this)(q.y);
    (*this)(q.z);
    (*this)(q.w);
  }
  template <class E>
    requires std::is_enum_v<E>
  void operator()(E& e) {
    uint8_t raw = Raw8();
    // A truncated read gives 0, which passes this test, but the error is already set by then. A
    // refused value is still stored in e; Decode drops the whole message.
    if (raw >= EnumCount<E>::value) Fail("enumeration value " + std::to_string(raw));
    e = static_cast<E>(raw);
  }
  void operator()(NetValue& v) {
    uint8_t tag = Raw8();
    // A failed read returns 0, which must not be taken for a tag.
    if (Failed()) return;
    switch (static_cast<ValueType>(tag)) {
      case ValueType::NULL_VALUE: v = NetValue(); return;
      case ValueType::BOOL: v = Read<bool>(); return;
      case ValueType::INT32: v = Read<int32_t>(); return;
      case ValueType::INT64: v = Read<int64_t>(); return;
      case ValueType::FLOAT: v = Read<float>(); return;
      case ValueType::DOUBLE: v = Read<double>(); return;
      case ValueType::STRING: v = Read<std::string>(); return;
      case ValueType::BYTES: v = Read<Bytes>(); return;
      case ValueType::VECTOR3: v = Read<Vector3>(); return;
      case ValueType::QUATERNION: v = Read<Quaternion>(); return;
    }
    // Each case returns, so only a tag outside the list gets here.
    Fail("unknown value type " + std::to_string(tag));
  }
  void operator()(PropertyTable& table) {
    uint32_t n = Count(5);  // key length + value tag
    for (uint32_t i = 0; i < n && !Failed(); ++i) {
      std::string key = Read<std::string>();
      NetValue value = Read<NetValue>();
      // Keeps a half-read pair out of the table.
      if (Failed()) return;
      // emplace keeps the first value and reports the clash; the failure then ends the loop.
      if (!table.emplace(std::move(key), std::move(value)).second) Fail("duplicate key");
    }
  }
  template <class T>
  void operator()(std::vector<T>& list) {
    uint32_t n = Count(MinBytes<T>());
    // Count has already bounded n by the bytes left, so this reserve stays in proportion to the
    // message.
    list.reserve(n);
    for (uint32_t i = 0; i < n && !Failed(); ++i) list.push_back(Read<T>());
  }
  template <class T>
    requires std::is_class_v<T>
  void operator()(T& record);

 private:
  template <class T>
  T Read() {
    T v{};
    (*this)(v);
    return v;
  }
  // A lower bound for Count: 4 for an int32 or a string's length, 1 for the rest. Too low only
  // loosens the check, while a bound above the true size would refuse valid lists.
  template <class T>
  static constexpr size_t MinBytes() {
    if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, std::string>) return 4;
    return 1;
  }
  bool Need(size_t n) {
    if (Failed()) return false;
    // Compares with what is left instead of adding n to pos_, and fails before any byte is
    // touched.
    if (Left() < n) {
      Fail("truncated");
      return false;
    }
    return true;
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  std::string error_;
};

// Field lists, shared by writing and reading. The writer is handed a const message cast
// to non-const; it only reads.
template <class A> void Fields(A& a, Lobby& m) { a(m.name); a(m.kind); }
// The order of the calls here and below is the wire format. Moving, adding or removing one changes
// the frames, so both ends must change together.
template <class A> void Fields(A& a, RoomOptions& m) {
  a(m.maxPlayers); a(m.visible); a(m.open); a(m.customProperties); a(m.lobbyProperties);
}
template <class A> void Fields(A& a, PlayerRecord& m) { a(m.actorNumber); a(m.name); a(m.properties); }

template <class A> void Fields(A& a, ConnectOp& m) {
  a(m.protocolVersion); a(m.applicationId); a(m.gameVersion); a(m.playerName); a(m.properties);
}
template <class A> void Fields(A& a, JoinRandomOp& m) {
  a(m.expectedProperties); a(m.expectedMaxPlayers); a(m.mode); a(m.lobby);
}
template <class A> void Fields(A& a, JoinRoomOp& m) { a(m.roomName); }
template <class A> void Fields(A& a, CreateRoomOp& m) { a(m.roomName); a(m.options); a(m.lobby); }
// No fields, so the whole frame is five bytes: a length of 1 and the kind.
template <class A> void Fields(A&, LeaveRoomOp&) {}
template <class A> void Fields(A& a, SetPlayerPropertiesOp& m) { a(m.changes); }
template <class A> void Fields(A& a, SetRoomPropertiesOp& m) { a(m.changes); }
template <class A> void Fields(A& a, InstantiateOp& m) {
  a(m.resourceName); a(m.position); a(m.rotation); a(m.group); a(m.viewIds); a(m.data);
}
// ReadStreamRecord reads viewId and sequence at fixed offsets and expects items last; a change
// here must be made there and in STREAM_HEADER_BYTES too.
template <class A> void Fields(A& a, StreamOp& m) { a(m.viewId); a(m.sequence); a(m.items); }
template <class A> void Fields(A& a, SetPlayerNameOp& m) { a(m.name); }

template <class A> void Fields(A& a, ConnectRefusedEvent& m) { a(m.cause); }
template <class A> void Fields(A&, ConnectedToMasterEvent&) {}
template <class A> void Fields(A& a, RoomPlayerEvent& m) { a(m.player); }
template <class A> void Fields(A& a, JoinedRoomEvent& m) {
  a(m.roomName); a(m.properties); a(m.lobbyProperties); a(m.maxPlayers); a(m.visible);
  a(m.open); a(m.masterActor); a(m.localActor);
}
template <class A> void Fields(A& a, JoinFailedEvent& m) { a(m.randomJoin); a(m.code); a(m.message); }
template <class A> void Fields(A& a, CreateFailedEvent& m) { a(m.code); a(m.message); }
template <class A> void Fields(A&, LeftRoomEvent&) {}
template <class A> void Fields(A& a, PlayerJoinedEvent& m) { a(m.player); }
template <class A> void Fields(A& a, PlayerLeftEvent& m) { a(m.actorNumber); a(m.masterActor); }
template <class A> void Fields(A& a, PlayerPropertiesEvent& m) { a(m.actorNumber); a(m.replace); a(m.changes); }
template <class A> void Fields(A& a, RoomPropertiesEvent& m) { a(m.replace); a(m.changes); }
template <class A> void Fields(A& a, InstantiatedEvent& m) {
  a(m.resourceName); a(m.position); a(m.rotation); a(m.group); a(m.viewIds); a(m.ownerActor);
  a(m.data);
}
template <class A> void Fields(A& a, InstantiateRefusedEvent& m) { a(m.firstViewId); a(m.code); a(m.message); }
template <class A> void Fields(A& a, ObjectsDestroyedEvent& m) { a(m.firstViewIds); }
template <class A> void Fields(A& a, OperationRefusedEvent& m) { a(m.code); a(m.message); }
// The sender goes before items so that EncodeStreamRelay can copy a client's items unchanged to
// the end of the frame.
template <class A> void Fields(A& a, StreamRelayEvent& m) {
  a(m.viewId); a(m.sequence); a(m.senderActor); a(m.items);
}
template <class A> void Fields(A& a, PlayerNameEvent& m) { a(m.actorNumber); a(m.name); }

template <class T>
  requires std::is_class_v<T>
void Writer::operator()(const T& record) {
  // The cast lets one Fields signature serve both directions. Writer's operators take const
  // references, so the record is not changed.
  Fields(*this, const_cast<T&>(record));
}
template <class T>
  requires std::is_class_v<T>
void Reader::operator()(T& record) {
  Fields(*this, record);
}

// Writes a zero length, the kind and the fields, and fills in the length once the size is known. A
// message over the limit is built in full first, then dropped in favour of an error.
template <class Variant>
EncodeResult Encode(const Variant& message, const CodecLimits& limits) {
  EncodeResult result;
  result.bytes.reserve(64);
  Writer w(result.bytes);
  w.Raw32(0);  // length, patched below
  // One more than the index, so that 0 is never a valid kind.
  w.Raw8(static_cast<uint8_t>(message.index() + 1));
  std::visit([&](const auto& m) { w(m); }, message);
  size_t size = result.bytes.size();
  if (size > limits.maxMessageBytes) {
    result.error = "message of " + std::to_string(size) + " bytes exceeds the limit of " +
                   std::to_string(limits.maxMessageBytes);
    result.bytes.clear();
    return result;
  }
  // The length does not count its own four bytes, though the limit above does: a five-byte frame
  // holds length 1.
  uint32_t length = static_cast<uint32_t>(size - 4);
  for (int i = 0; i < 4; ++i) result.bytes[i] = static_cast<uint8_t>(length >> (8 * i));
  return result;
}

// Builds the alternative with the given index of a variant, default-constructed.
template <class Variant, size_t... I>
bool MakeAlternative(Variant& out, size_t index, std::index_sequence<I...>) {
  // The fold stops at the first matching index; false means the index is past the last
  // alternative.
  return ((index == I ? (out.template emplace<I>(), true) : false) || ...);
}

// Refuses anything but one exact frame: within the limit, a length that fits, a known kind,
// well-formed fields and nothing after them. result.message is set only when all of that holds;
// otherwise error tells why.
template <class Variant>
DecodeResult<Variant> Decode(std::span<const uint8_t> bytes, const CodecLimits& limits) {
  DecodeResult<Variant> result;
  if (bytes.size() > limits.maxMessageBytes) {
    result.error = "message of " + std::to_string(bytes.size()) + " bytes exceeds the limit of " +
                   std::to_string(limits.maxMessageBytes);
    return result;
  }
  Reader r(bytes);
  uint32_t length = r.Raw32();
  // Skipped when even the length could not be read. Raw8 then returns 0 without reading, and the
  // check after it reports the truncation: a 3-byte input gives "truncated at byte 0".
  if (!r.Failed() && length != r.Left()) {
    result.error = "length field " + std::to_string(length) + " does not match the " +
                   std::to_string(r.Left()) + " bytes that follow";
    return result;
  }
  uint8_t kind = r.Raw8();
  if (r.Failed()) {
    result.error = r.Error();
    return result;
  }
  Variant message;
  constexpr size_t count = std::variant_size_v<Variant>;
  // Zero is tested first because kind - 1u would wrap around to a huge index.
  if (kind == 0 || kind > count ||
      !MakeAlternative(message, kind - 1u, std::make_index_sequence<count>{})) {
    result.error = "unknown message kind " + std::to_string(kind);
    return result;
  }
  std::visit([&](auto& m) { r(m); }, message);
  // The length matched the input, so bytes left over here mean that the fields ended early for
  // this kind.
  if (!r.Failed() && r.Left() != 0) r.Fail("trailing bytes");
  if (r.Failed()) {
    result.error = r.Error();
    return result;
  }
  result.message = std::move(message);
  return result;
}

}  // namespace

// Forces the limits into a consistent set and returns what was changed, or an empty string. The
// message limit is settled first because the property limits are derived from it.
std::string NormalizeLimits(CodecLimits& limits) {
  std::string changed;
  auto note = [&](const char* what) {
    if (!changed.empty()) changed += ", ";
    changed += what;
  };
  if (limits.maxMessageBytes < MIN_MESSAGE_BYTES) {
    limits.maxMessageBytes = MIN_MESSAGE_BYTES;
    note("maxMessageBytes raised to the minimum");
  }
  if (limits.maxMessageBytes > MAX_MESSAGE_BYTES) {
    limits.maxMessageBytes = MAX_MESSAGE_BYTES;
    note("maxMessageBytes lowered to the maximum");
  }
  // The subtraction is unsigned and would wrap when the overhead is not below the message limit;
  // half the limit is used then.
  uint32_t room = limits.maxMessageBytes > MESSAGE_OVERHEAD_BYTES
                      ? limits.maxMessageBytes - MESSAGE_OVERHEAD_BYTES
                      : limits.maxMessageBytes / 2;
  if (limits.maxPlayerPropertyBytes > room) {
    limits.maxPlayerPropertyBytes = room;
    note("maxPlayerPropertyBytes lowered to fit one message");
  }
  if (limits.maxRoomPropertyBytes > room) {
    limits.maxRoomPropertyBytes = room;
    note("maxRoomPropertyBytes lowered to fit one message");
  }
  return changed;
}

EncodeResult EncodeClientMessage(const ClientMessage& message, const CodecLimits& limits) {
  return Encode(message, limits);
}
EncodeResult EncodeServerMessage(const ServerMessage& message, const CodecLimits& limits) {
  return Encode(message, limits);
}
DecodeResult<ClientMessage> DecodeClientMessage(std::span<const uint8_t> bytes,
                                                const CodecLimits& limits) {
  return Decode<ClientMessage>(bytes, limits);
}
DecodeResult<ServerMessage> DecodeServerMessage(std::span<const uint8_t> bytes,
                                                const CodecLimits& limits) {
  return Decode<ServerMessage>(bytes, limits);
}

namespace {

// The kind byte of message M among the alternatives of Variant.
template <class M, class Variant>
struct KindOf;
// Finds the kind byte at compile time, for code that handles raw frames without a variant.
template <class M, class... Ms>
struct KindOf<M, std::variant<Ms...>> {
  // The fold adds one for each type before M and stops there, so the first alternative gives 0 + 1
  // = 1, the same rule as in Encode. M must be an alternative: for any other type this still
  // compiles and gives one more than the last kind.
  static constexpr uint8_t value = [] {
    size_t index = 0;
    (void)((std::is_same_v<M, Ms> ? true : (++index, false)) || ...);
    return static_cast<uint8_t>(index + 1);
  }();
};
template <class M, class Variant>
constexpr uint8_t Kind() {
  return KindOf<M, Variant>::value;
}
// Kinds follow the order of the variant's alternatives, so inserting or moving one renumbers the
// wire; this catches a shift of the first or the ninth.
static_assert(Kind<ConnectOp, ClientMessage>() == 1 && Kind<StreamOp, ClientMessage>() == 9);

// Does no bounds check: the caller must know that four bytes are there.
uint32_t Load32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void Store32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The payload size of a value with this tag that follows at p (before end), or -1 when the
// tag is unknown or the payload is not whole and well-formed; the same rules as Reader's.
std::ptrdiff_t ValueBytes(uint8_t tag, const uint8_t* p, const uint8_t* end) {
  const std::ptrdiff_t left = end - p;
  std::ptrdiff_t size = 0;
  switch (static_cast<ValueType>(tag)) {
    case ValueType::NULL_VALUE: return 0;
    // Tests the length before reading the byte, and refuses values above 1 as Reader does.
    case ValueType::BOOL: return left >= 1 && *p <= 1 ? 1 : -1;
    case ValueType::INT32:
    case ValueType::FLOAT: size = 4; break;
    case ValueType::INT64:
    case ValueType::DOUBLE: size = 8; break;
    case ValueType::STRING:
    case ValueType::BYTES:
      if (left < 4) return -1;
      // The length prefix is part of the payload: a 3-byte string counts 7.
      size = 4 + static_cast<std::ptrdiff_t>(Load32(p));
      break;
    case ValueType::VECTOR3: size = 12; break;
    case ValueType::QUATERNION: size = 16; break;
    default: return -1;
  }
  return size <= left ? size : -1;
}

// 4 + 1 + 4 + 4. The relay header adds 4 more for the sender, which makes 17.
constexpr size_t STREAM_HEADER_BYTES = 13;  // length, kind, view id, sequence
constexpr size_t RELAY_HEADER_BYTES = 17;   // length, kind, view id, sequence, sender

}  // namespace

// Checks a client's stream frame as strictly as Decode would, but builds no values. The returned
// items are a view into frame, which must outlive the record.
std::optional<StreamRecordBytes> ReadStreamRecord(std::span<const uint8_t> frame, const CodecLimits& limits) {
  // The smallest valid frame is 17 bytes, the header and an item count of zero; below that, the
  // fixed offsets would read past the end.
  if (frame.size() > limits.maxMessageBytes || frame.size() < STREAM_HEADER_BYTES + 4) return std::nullopt;
  const uint8_t* p = frame.data();
  const uint8_t* end = p + frame.size();
  if (Load32(p) != frame.size() - 4 || p[4] != Kind<StreamOp, ClientMessage>()) return std::nullopt;
  // Starts at the count, not at the first value, so the view can be copied into a relay as it
  // stands.
  const uint8_t* items = p + STREAM_HEADER_BYTES;
  uint32_t count = Load32(items);
  const uint8_t* at = items + 4;
  if (count > static_cast<size_t>(end - at)) return std::nullopt;  // each value takes a byte at least
  for (; count > 0; --count) {
    // The count check above assumed one byte per value; longer values can use up the frame before
    // the count does.
    if (at == end) return std::nullopt;
    const uint8_t tag = *at++;
    const std::ptrdiff_t size = ValueBytes(tag, at, end);
    if (size < 0) return std::nullopt;
    at += size;
  }
  if (at != end) return std::nullopt;  // trailing bytes
  // The view id follows the 4-byte length and the kind byte, hence offset 5, and the sequence
  // comes 4 bytes later. One int32 item makes a 22-byte frame: 13 of header, 4 of count, 5 of
  // value.
  return StreamRecordBytes{static_cast<int32_t>(Load32(p + 5)), Load32(p + 9),
                           std::span<const uint8_t>(items, static_cast<size_t>(end - items))};
}

// Gives the same bytes as encoding a StreamRelayEvent, without decoding the items. They are not
// checked again, so the record should come from ReadStreamRecord.
Bytes EncodeStreamRelay(const StreamRecordBytes& record, int32_t senderActor, const CodecLimits& limits) {
  const size_t size = RELAY_HEADER_BYTES + record.items.size();
  // A relay is 4 bytes longer than the stream it came from, so a stream right at the limit no
  // longer fits. Empty Bytes tell the caller so.
  if (size > limits.maxMessageBytes) return {};
  Bytes out(size);
  uint8_t* o = out.data();
  // For the 22-byte stream with one int32, the items take 9 bytes, size is 26 and this stores 22.
  Store32(o, static_cast<uint32_t>(size - 4));
  o[4] = Kind<StreamRelayEvent, ServerMessage>();
  Store32(o + 5, static_cast<uint32_t>(record.viewId));
  Store32(o + 9, record.sequence);
  Store32(o + 13, static_cast<uint32_t>(senderActor));
  std::memcpy(o + RELAY_HEADER_BYTES, record.items.data(), record.items.size());
  return out;
}

// Measures by really writing the table, so the figure always agrees with Writer. It leaves out the
// message around it: an empty table is 4 bytes, and one with the key "hp" and an int32 is 4 + 6 +
// 5 = 15.
size_t EncodedSize(const PropertyTable& table) {
  Bytes scratch;
  Writer w(scratch);
  w(table);
  return scratch.size();
}

namespace {
// One overload per message type and no catch-all, so a type added to either variant does not
// compile in MessageName until it is named here.
struct Namer {
  const char* operator()(const ConnectOp&) const { return "Connect"; }
  const char* operator()(const JoinRandomOp&) const { return "JoinRandom"; }
  const char* operator()(const JoinRoomOp&) const { return "JoinRoom"; }
  const char* operator()(const CreateRoomOp&) const { return "CreateRoom"; }
  const char* operator()(const LeaveRoomOp&) const { return "LeaveRoom"; }
  const char* operator()(const SetPlayerPropertiesOp&) const { return "SetPlayerProperties"; }
  const char* operator()(const SetRoomPropertiesOp&) const { return "SetRoomProperties"; }
  const char* operator()(const InstantiateOp&) const { return "Instantiate"; }
  const char* operator()(const StreamOp&) const { return "Stream"; }
  const char* operator()(const SetPlayerNameOp&) const { return "SetPlayerName"; }
  const char* operator()(const ConnectRefusedEvent&) const { return "ConnectRefused"; }
  const char* operator()(const ConnectedToMasterEvent&) const { return "ConnectedToMaster"; }
  const char* operator()(const RoomPlayerEvent&) const { return "RoomPlayer"; }
  const char* operator()(const JoinedRoomEvent&) const { return "JoinedRoom"; }
  const char* operator()(const JoinFailedEvent&) const { return "JoinFailed"; }
  const char* operator()(const CreateFailedEvent&) const { return "CreateFailed"; }
  const char* operator()(const LeftRoomEvent&) const { return "LeftRoom"; }
  const char* operator()(const PlayerJoinedEvent&) const { return "PlayerJoined"; }
  const char* operator()(const PlayerLeftEvent&) const { return "PlayerLeft"; }
  const char* operator()(const PlayerPropertiesEvent&) const { return "PlayerProperties"; }
  const char* operator()(const RoomPropertiesEvent&) const { return "RoomProperties"; }
  const char* operator()(const InstantiatedEvent&) const { return "Instantiated"; }
  const char* operator()(const InstantiateRefusedEvent&) const { return "InstantiateRefused"; }
  const char* operator()(const ObjectsDestroyedEvent&) const { return "ObjectsDestroyed"; }
  const char* operator()(const OperationRefusedEvent&) const { return "OperationRefused"; }
  const char* operator()(const StreamRelayEvent&) const { return "StreamRelay"; }
  const char* operator()(const PlayerNameEvent&) const { return "PlayerName"; }
};
}  // namespace

// The names are string literals, so the pointer stays valid after the message is gone.
const char* MessageName(const ClientMessage& message) { return std::visit(Namer{}, message); }
const char* MessageName(const ServerMessage& message) { return std::visit(Namer{}, message); }

}  // namespace td::net
