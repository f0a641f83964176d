/*
 * Turns a Message into packet bytes and back. Encode writes the type byte and then that type's
 * fields through a Writer; Decode reads them in the same order through a Reader, checks ranges and
 * refuses the whole packet on the first problem. The two switches must stay in step: a field
 * added, removed or moved in one needs the same change in the other, or the two games will misread
 * each other.
 */
#include "engine/net/net_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::net {

namespace {

// Appends fields to a fixed buffer and tracks the length. A field that does not fit is skipped
// whole and size_ stays put.
class Writer {
 public:
  explicit Writer(std::array<uint8_t, kMaxPacket>& out) : out_(out) {}
  void U8(uint8_t v) { Put(&v, 1); }
  void U16(uint16_t v) { Int(v, 2); }
  void U32(uint32_t v) { Int(v, 4); }
  void U64(uint64_t v) { Int(v, 8); }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void Text(const std::string& s) {
    // Longer text is cut to kMaxText bytes, which also keeps the length within its single byte.
    const size_t n = std::min(s.size(), kMaxText);
    U8(static_cast<uint8_t>(n));
    Put(reinterpret_cast<const uint8_t*>(s.data()), n);
  }
  size_t size() const { return size_; }

 private:
  void Int(uint64_t v, int bytes) {
    // Lowest byte first whatever the machine's own order: 0x0102 is written as 02 01.
    for (int i = 0; i < bytes; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Put(const uint8_t* p, size_t n) {
    // Every message fits by construction; a write past the end would be a bug, not a packet.
    if (size_ + n > out_.size()) return;
    std::memcpy(out_.data() + size_, p, n);
    size_ += n;
  }
  std::array<uint8_t, kMaxPacket>& out_;
  size_t size_ = 0;
};

// Reads fields in order, checking the remaining length before touching any byte. Each method
// returns false on failure, so calls can be chained with &&, and the reason waits in why().
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool U8(uint8_t& v) {
    if (at_ + 1 > size_) return Fail("truncated");
    v = data_[at_++];
    return true;
  }
  bool U16(uint16_t& v) { return Int(v, 2); }
  bool U32(uint32_t& v) { return Int(v, 4); }
  bool U64(uint64_t& v) { return Int(v, 8); }
  bool I16(int16_t& v) {
    uint16_t u = 0;
    if (!U16(u)) return false;
    v = static_cast<int16_t>(u);
    // QuantizeStick never produces -32768, and StickAxis would turn it into a value slightly below
    // -1.
    if (v < -32767) return Fail("stick value out of range");
    return true;
  }
  bool Text(std::string& s) {
    uint8_t n = 0;
    if (!U8(n)) return false;
    if (n > kMaxText) return Fail("text longer than " + std::to_string(kMaxText) + " bytes");
    if (at_ + n > size_) return Fail("truncated text");
    // Only ASCII from space to tilde passes, so control characters and line breaks cannot reach
    // whatever shows the text.
    for (size_t i = 0; i < n; ++i)
      if (data_[at_ + i] < 0x20 || data_[at_ + i] > 0x7e) return Fail("text with a byte that is not printable");
    s.assign(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return true;
  }
  // Leftover bytes count as an error, so a packet must match its message's layout exactly.
  bool End() { return at_ == size_ || Fail(std::to_string(size_ - at_) + " byte(s) after the message"); }
  bool Fail(std::string why) {
    // Keeps the first reason; a later failure does not overwrite it.
    if (why_.empty()) why_ = std::move(why);
    return false;
  }
  const std::string& why() const { return why_; }

 private:
  template <typename T>
  bool Int(T& v, int bytes) {
    if (at_ + static_cast<size_t>(bytes) > size_) return Fail("truncated");
    uint64_t r = 0;
    for (int i = 0; i < bytes; ++i) r |= static_cast<uint64_t>(data_[at_ + i]) << (8 * i);
    at_ += bytes;
    v = static_cast<T>(r);
    return true;
  }
  const uint8_t* data_;
  size_t size_, at_ = 0;
  std::string why_;
};

}  // namespace

Stick QuantizeStick(float x, float y) {
  const auto q = [](float v) {
    // NaN and infinities become a centred stick, since converting NaN to an integer has no defined
    // result.
    if (!std::isfinite(v)) return int16_t{0};
    // For example 0.5 becomes 16383.5 and rounds to 16384; values beyond 1 are clamped to 32767.
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
  };
  return {q(x), q(y)};
}

// The largest result is a Welcome with two full texts: 1 + 2 + 65 + 65 + 4 + 1 + 8 + 1 = 147
// bytes, well inside kMaxPacket.
size_t Encode(const Message& m, std::array<uint8_t, kMaxPacket>& out) {
  Writer w(out);
  w.U8(static_cast<uint8_t>(m.type));
  switch (m.type) {
    case MessageType::Hello:
      w.U16(m.hello.protocol);
      w.Text(m.hello.build);
      w.Text(m.hello.version);
      w.U32(m.hello.gameSpeed);
      break;
    case MessageType::Welcome:
      w.U16(m.welcome.protocol);
      w.Text(m.welcome.build);
      w.Text(m.welcome.version);
      w.U32(m.welcome.gameSpeed);
      w.U8(m.welcome.arena);
      w.U64(m.welcome.seed);
      w.U8(m.welcome.inputDelay);
      break;
    case MessageType::Refuse: w.Text(m.refuse.reason); break;
    case MessageType::Inputs: {
      // The clamped count is both written and used for the loop, so the header agrees with the
      // sticks that follow and the array is not overrun.
      const uint8_t count = std::min<uint8_t>(m.inputs.count, kMaxInputsPerPacket);
      w.U8(m.inputs.round);
      w.U32(m.inputs.ack);
      w.U32(m.inputs.first);
      w.U8(count);
      for (int i = 0; i < count; ++i) {
        w.I16(m.inputs.sticks[i].x);
        w.I16(m.inputs.sticks[i].y);
      }
      break;
    }
    case MessageType::Hash:
      w.U8(m.hash.round);
      w.U32(m.hash.frame);
      w.U64(m.hash.hash);
      break;
    case MessageType::Ping:
    case MessageType::Pong: w.U32(m.token); break;
    case MessageType::Rematch:
    case MessageType::Bye: break;
  }
  return w.size();
}

std::optional<Message> Decode(const uint8_t* data, size_t size, std::string* why) {
  const auto refuse = [&](const std::string& reason) {
    if (why) *why = reason;
    return std::optional<Message>();
  };
  if (!data || size == 0) return refuse("empty packet");
  if (size > kMaxPacket)
    return refuse("packet of " + std::to_string(size) + " bytes, more than " + std::to_string(kMaxPacket));
  Reader r(data, size);
  Message m;
  uint8_t type = 0;
  // Cannot fail, because an empty packet was refused above.
  r.U8(type);
  bool ok = false;
  switch (static_cast<MessageType>(type)) {
    case MessageType::Hello:
      // The && chain reads in wire order and stops at the first bad field.
      ok = r.U16(m.hello.protocol) && r.Text(m.hello.build) && r.Text(m.hello.version) && r.U32(m.hello.gameSpeed);
      break;
    case MessageType::Welcome:
      ok = r.U16(m.welcome.protocol) && r.Text(m.welcome.build) && r.Text(m.welcome.version) &&
           r.U32(m.welcome.gameSpeed) && r.U8(m.welcome.arena) && r.U64(m.welcome.seed) && r.U8(m.welcome.inputDelay);
      if (ok && m.welcome.arena > 1) ok = r.Fail("unknown arena " + std::to_string(m.welcome.arena));
      if (ok && (m.welcome.inputDelay < 1 || m.welcome.inputDelay > 16))
        ok = r.Fail("input delay of " + std::to_string(m.welcome.inputDelay) + " frames");
      break;
    case MessageType::Refuse: ok = r.Text(m.refuse.reason); break;
    case MessageType::Inputs:
      ok = r.U8(m.inputs.round) && r.U32(m.inputs.ack) && r.U32(m.inputs.first) && r.U8(m.inputs.count);
      // Must come before the loop, because count comes from the packet and indexes the fixed
      // sticks array.
      if (ok && m.inputs.count > kMaxInputsPerPacket)
        ok = r.Fail(std::to_string(m.inputs.count) + " inputs in one packet, more than " +
                    std::to_string(kMaxInputsPerPacket));
      // Leaves room for first plus any stick's index without wrapping around 32 bits.
      if (ok && m.inputs.first > UINT32_MAX - kMaxInputsPerPacket) ok = r.Fail("frame number out of range");
      for (int i = 0; ok && i < m.inputs.count; ++i) ok = r.I16(m.inputs.sticks[i].x) && r.I16(m.inputs.sticks[i].y);
      break;
    case MessageType::Hash: ok = r.U8(m.hash.round) && r.U32(m.hash.frame) && r.U64(m.hash.hash); break;
    case MessageType::Ping:
    case MessageType::Pong: ok = r.U32(m.token); break;
    case MessageType::Rematch:
    case MessageType::Bye: ok = true; break;
    default: return refuse("unknown message type " + std::to_string(type));
  }
  // Unknown values have already returned through the default case, so this is a named MessageType.
  m.type = static_cast<MessageType>(type);
  // End runs only when the fields were good; in both cases the Reader holds the reason.
  if (!ok || !r.End()) return refuse(r.why());
  return m;
}

}  // namespace engine::net
