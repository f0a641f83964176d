// LinkSimulator: a bad network between the game and ENet, for tests (--net-sim). Datagrams are
// lost below ENet (its reliable channel resends them, as on a real link); the packets ENet
// hands up are held for the delay and jitter, some duplicated and some reordered (the reliable
// channel's stay in order). Seeded: a run's losses are the same every time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "engine/net/net_codec.h"

namespace engine::net {

struct LinkConditions {
  double delayMs = 0, jitterMs = 0;
  double loss = 0, duplicate = 0, reorder = 0;  // probabilities 0..1
  uint64_t seed = 1;
  bool active() const { return delayMs > 0 || jitterMs > 0 || loss > 0 || duplicate > 0 || reorder > 0; }
};

// "delay=100,jitter=20,loss=0.1,dup=0.01,reorder=0.05,seed=7" (any subset); false with *why.
bool ParseLinkConditions(const std::string& text, LinkConditions& out, std::string* why);

class LinkSimulator {
 public:
  static constexpr size_t kCapacity = 256;  // packets in flight; more are lost
  struct Packet {
    double dueMs = 0;
    uint8_t channel = 0;
    bool reliable = false;
    size_t size = 0;
    std::array<uint8_t, kMaxPacket> data{};
  };

  explicit LinkSimulator(LinkConditions conditions = {});
  const LinkConditions& conditions() const { return c_; }
  // One datagram arrived below ENet: true when the link loses it.
  bool Lose();
  // A packet ENet handed up at nowMs: held until it is due (duplicated, perhaps).
  void Arrive(double nowMs, uint8_t channel, bool reliable, const uint8_t* data, size_t size);
  // The next packet due by nowMs, oldest due first; false when none is.
  bool Next(double nowMs, Packet& out);
  size_t inFlight() const { return count_; }
  uint64_t lost() const { return lost_; }

 private:
  void Push(const Packet& p);
  double Uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
  LinkConditions c_;
  std::mt19937_64 rng_;
  std::array<Packet, kCapacity> slots_{};
  std::array<bool, kCapacity> used_{};
  size_t count_ = 0;
  double lastReliableDue_ = 0;
  uint64_t lost_ = 0;
};

}  // namespace engine::net
