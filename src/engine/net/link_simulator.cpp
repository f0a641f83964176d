/*
 * Parses the text form of the link conditions and plays them out on packets. Arrive gives each
 * packet a due time and stores it in a fixed table of slots; Next hands back the earliest one
 * whose time has come. Lose works separately, on datagrams that have not reached ENet yet. All
 * random choices draw from one seeded generator, so the order of the calls affects the outcome as
 * well as the seed.
 */
#include "engine/net/link_simulator.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace engine::net {

// Works on a local copy, so out is untouched when any item is refused. Empty text is accepted and
// gives the defaults.
bool ParseLinkConditions(const std::string& text, LinkConditions& out, std::string* why) {
  LinkConditions c;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    const size_t eq = item.find('=');
    const std::string key = item.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    // Written as !(v >= 0) so that NaN is refused along with negative numbers; *end catches
    // trailing characters, as in "10ms".
    if (value.empty() || *end != '\0' || !(v >= 0)) {
      if (why) *why = "bad link condition \"" + item + "\" (expected NAME=NUMBER, not negative)";
      return false;
    }
    const bool probability = key == "loss" || key == "dup" || key == "reorder";
    // Probabilities stop at 1 and times at 10000 ms; the seed is exempt from the upper limit.
    if ((probability && v > 1) || (!probability && v > 10000 && key != "seed")) {
      if (why) *why = "link condition \"" + item + "\" is out of range";
      return false;
    }
    if (key == "delay") c.delayMs = v;
    else if (key == "jitter") c.jitterMs = v;
    else if (key == "loss") c.loss = v;
    else if (key == "dup") c.duplicate = v;
    else if (key == "reorder") c.reorder = v;
    else if (key == "seed") c.seed = static_cast<uint64_t>(v);
    else {
      if (why) *why = "unknown link condition \"" + key + "\" (delay, jitter, loss, dup, reorder, seed)";
      return false;
    }
  }
  out = c;
  return true;
}

LinkSimulator::LinkSimulator(LinkConditions conditions) : c_(conditions), rng_(conditions.seed) {}

bool LinkSimulator::Lose() {
  // Zero loss returns before drawing, so it uses up no random number.
  if (c_.loss <= 0 || Uniform() >= c_.loss) return false;
  ++lost_;
  return true;
}

void LinkSimulator::Push(const Packet& p) {
  if (count_ == kCapacity) {
    ++lost_;  // a link that holds too much loses the rest
    return;
  }
  for (size_t i = 0; i < kCapacity; ++i)
    if (!used_[i]) {
      slots_[i] = p;
      used_[i] = true;
      ++count_;
      return;
    }
}

void LinkSimulator::Arrive(double nowMs, uint8_t channel, bool reliable, const uint8_t* data, size_t size) {
  Packet p;
  p.channel = channel;
  p.reliable = reliable;
  p.size = std::min(size, kMaxPacket);
  std::memcpy(p.data.data(), data, p.size);
  // Spreads evenly around zero: with delay 100 and jitter 20, a draw of 0.25 gives -10, so the
  // packet is due after 90 ms.
  const double jitter = c_.jitterMs > 0 ? (Uniform() * 2 - 1) * c_.jitterMs : 0;
  // Jitter may exceed the delay; the floor of 0 keeps a packet from being due before it arrived.
  p.dueMs = nowMs + std::max(0.0, c_.delayMs + jitter);
  if (reliable) {
    // ENet delivers its reliable channel in order; the delay must not undo that.
    p.dueMs = std::max(p.dueMs, lastReliableDue_ + 1e-3);
    lastReliableDue_ = p.dueMs;
    Push(p);
    return;
  }
  // With jitter 20 the packet is put back by 50 ms.
  if (c_.reorder > 0 && Uniform() < c_.reorder) p.dueMs += c_.jitterMs + 30;  // overtaken by later ones
  Push(p);
  if (c_.duplicate > 0 && Uniform() < c_.duplicate) {
    // The copy reuses p with a later due time, so it never comes out ahead of the first.
    p.dueMs += Uniform() * (c_.jitterMs + 5);
    Push(p);
  }
}

// Slots are filled wherever there is room, so their position says nothing about order and all of
// them are scanned.
bool LinkSimulator::Next(double nowMs, Packet& out) {
  size_t best = kCapacity;
  for (size_t i = 0; i < kCapacity; ++i)
    if (used_[i] && slots_[i].dueMs <= nowMs && (best == kCapacity || slots_[i].dueMs < slots_[best].dueMs)) best = i;
  if (best == kCapacity) return false;
  out = slots_[best];
  used_[best] = false;
  --count_;
  return true;
}

}  // namespace engine::net
