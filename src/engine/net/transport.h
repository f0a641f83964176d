// Transport: one link between two games over UDP (ENet). The host listens where it is told
// and takes one peer (a second is turned away as "full"); the joiner connects to the address
// the player typed. Channel 0 carries inputs unreliably and in sequence, channel 1 everything
// else reliably. Packets arrive as bytes, never decoded here: the game checks them.
//
// A build without online play (the browser's) links transport_off.cpp: Create() gives a
// transport whose every Listen and Connect fails with the reason.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/link_simulator.h"
#include "engine/net/net_codec.h"

namespace engine::net {

enum class Channel : uint8_t { Inputs = 0, Reliable = 1 };

// Why a link closed, as the other side tells it.
enum class CloseCode : uint32_t { Left = 0, Full = 1, Refused = 2 };

struct NetEvent {
  enum class Kind { Connected, Received, Disconnected };
  Kind kind = Kind::Received;
  Channel channel = Channel::Reliable;
  uint32_t code = 0;  // Disconnected: the CloseCode the peer gave (Left when it gave none)
  size_t size = 0;
  std::array<uint8_t, kMaxPacket> data{};
};

// "PORT" or "ADDRESS:PORT"; false with *why. A port is 1..65535.
bool ParseEndpoint(const std::string& text, std::string& address, uint16_t& port, std::string* why);

class Transport {
 public:
  virtual ~Transport() = default;
  // Whether this build can play online at all.
  static bool Available();
  static std::unique_ptr<Transport> Create(const LinkConditions& simulated = {});

  // Binds ADDRESS:PORT ("" binds every address of this machine); false with *why.
  virtual bool Listen(const std::string& address, uint16_t port, std::string* why) = 0;
  // Starts connecting; the Connected (or Disconnected) event says how it went.
  virtual bool Connect(const std::string& host, uint16_t port, std::string* why) = 0;
  // Queues a packet; false when there is no peer or the packet is too big. Nothing goes out
  // before Flush or the next Poll: what a tick sends shares one datagram.
  virtual bool Send(Channel channel, const uint8_t* data, size_t size) = 0;
  // Sends what is queued now.
  virtual void Flush() = 0;
  // True with the next event. The first call after one that returned false reads the socket
  // (every datagram waiting); the calls after it hand out what that read brought, no syscall.
  virtual bool Poll(NetEvent& out) = 0;
  // Blocks until a datagram arrives or `ms` pass (a held frame headless, instead of a sleep).
  virtual void Wait(int ms) = 0;
  // Says goodbye with the code and lets what is queued go out (waits up to timeoutMs).
  virtual void Close(CloseCode code, int timeoutMs) = 0;
  virtual bool connected() const = 0;
  // "ADDRESS:PORT" of the peer, or "".
  virtual std::string peer() const = 0;
  // Packets the link refused before the game saw them (too big), and datagrams the simulator lost.
  virtual uint64_t refused() const = 0;
  virtual uint64_t simulatedLosses() const = 0;
};

// This machine's IPv4 addresses (loopback last), for the host screen: nothing is sent.
std::vector<std::string> LocalAddresses();

}  // namespace engine::net
