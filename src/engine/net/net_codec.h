// The online game's packets: a small binary codec with every field checked on the way in.
//
// A packet is one message: its type byte, then fixed-size fields in little-endian order;
// strings are a length byte and at most kMaxText bytes. Nothing read from a packet sizes an
// allocation: a packet is decoded into fixed-size fields or refused whole, with the reason.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine::net {

inline constexpr size_t kMaxPacket = 512;
inline constexpr size_t kMaxText = 64;
// Inputs one packet carries at most (the unacknowledged ones, oldest first).
inline constexpr int kMaxInputsPerPacket = 32;

enum class MessageType : uint8_t {
  Hello = 1,    // joiner -> host: who I am
  Welcome = 2,  // host -> joiner: the battle both will play
  Refuse = 3,   // either way: why not, then the link closes
  Inputs = 4,   // unreliable: the sender's sticks for a run of frames
  Hash = 5,     // the world's pose hash after a frame
  Rematch = 6,  // the sender wants another round
  Bye = 7,      // the sender leaves
  Ping = 8,     // unreliable: answer with a Pong of the same token (the round trip)
  Pong = 9,
};

// A stick as it crosses the wire: each axis in -1..1 as -32767..32767.
struct Stick {
  int16_t x = 0, y = 0;
  bool operator==(const Stick&) const = default;
};
Stick QuantizeStick(float x, float y);
inline float StickAxis(int16_t v) { return static_cast<float>(v) / 32767.f; }

struct HelloMessage {
  uint16_t protocol = 0;
  std::string build;       // the executable's identity, as replays name it
  std::string version;     // the game's version, shown to people
  uint32_t gameSpeed = 0;  // the play-affecting preference, as float bits
};

struct WelcomeMessage {
  uint16_t protocol = 0;
  std::string build, version;
  uint32_t gameSpeed = 0;
  uint8_t arena = 0;  // 0 classic, 1 boxer
  uint64_t seed = 0;
  uint8_t inputDelay = 0;  // frames
};

struct RefuseMessage {
  std::string reason;
};

struct InputsMessage {
  uint8_t round = 0;   // rounds since the link opened: a late packet of the last one is stale
  uint32_t ack = 0;    // frames of the receiver's inputs the sender holds, all of them from 0
  uint32_t first = 0;  // the frame of sticks[0]
  uint8_t count = 0;   // 0..kMaxInputsPerPacket
  std::array<Stick, kMaxInputsPerPacket> sticks{};
};

struct HashMessage {
  uint8_t round = 0;
  uint32_t frame = 0;
  uint64_t hash = 0;
};

struct Message {
  MessageType type = MessageType::Bye;
  HelloMessage hello;
  WelcomeMessage welcome;
  RefuseMessage refuse;
  InputsMessage inputs;
  HashMessage hash;
  uint32_t token = 0;  // Ping, Pong
};

// Writes the message into out; returns its size (never more than kMaxPacket).
size_t Encode(const Message& message, std::array<uint8_t, kMaxPacket>& out);
// Reads one packet: nothing with *why when it is truncated, too long, of an unknown type, or
// has a field out of range.
std::optional<Message> Decode(const uint8_t* data, size_t size, std::string* why);

}  // namespace engine::net
