// The transport over ENet, with the link simulator between the two when a test asks for it.
#include <enet/enet.h>

#include <chrono>
#include <cstring>
#include <optional>

#include "engine/net/transport.h"

namespace engine::net {

namespace {

// With a single slot ENet would ignore a second joiner's request. The spare slot lets that
// handshake finish, so Poll can answer it with CloseCode::Full.
constexpr size_t kPeers = 2;               // the opponent, and room to turn a second joiner away
// Passed to enet_peer_timeout as both minimum and maximum, so a peer is dropped once reliable data
// has gone unacknowledged for 15 s, whatever the measured round trip.
constexpr enet_uint32 kTimeoutMs = 15000;  // the game calls the link lost first (10 s)

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

bool InitOnce() {
  // The static runs enet_initialize once per process and remembers a failure too, so later calls
  // do not retry.
  static const bool ok = enet_initialize() == 0;
  return ok;
}

// The intercept callback knows no transport: one simulated link per process is enough.
LinkSimulator* gSimulator = nullptr;

// Returning 1 tells ENet the datagram is already dealt with, which drops it; 0 lets ENet process
// it as usual.
int Intercept(ENetHost*, ENetEvent*) { return gSimulator && gSimulator->Lose() ? 1 : 0; }

std::string AddressText(const ENetAddress& a) {
  char host[64] = {};
  if (enet_address_get_host_ip(&a, host, sizeof host) != 0) return "?";
  return std::string(host) + ":" + std::to_string(a.port);
}

// Holds one ENet host and at most one accepted peer. Listen or Connect creates the host, Poll
// drives the handshake and sets connected_, and Send refuses until then. With a simulator,
// received packets detour through it before Poll hands them out.
class EnetTransport final : public Transport {
 public:
  explicit EnetTransport(const LinkConditions& c) {
    // A seed alone does not make the conditions active, so such a transport runs without a
    // simulator.
    if (c.active()) simulator_.emplace(c);
  }
  ~EnetTransport() override {
    // The pointer is cleared only when it refers to this transport's simulator, which is about to
    // be destroyed; another transport's stays in place.
    if (gSimulator == (simulator_ ? &*simulator_ : nullptr)) gSimulator = nullptr;
    // Destroying the host sends no goodbye, so the peer learns of the end at once only if Close
    // ran before.
    if (host_) enet_host_destroy(host_);
  }

  bool Listen(const std::string& address, uint16_t port, std::string* why) override {
    if (!Init(why)) return false;
    ENetAddress a{};
    a.host = ENET_HOST_ANY;
    a.port = port;
    // Only a numeric address is parsed here, with no name lookup; an empty string keeps
    // ENET_HOST_ANY.
    if (!address.empty() && enet_address_set_host_ip(&a, address.c_str()) != 0) {
      if (why) *why = "\"" + address + "\" is not an address of this machine";
      return false;
    }
    // Two channels, matching the Channel enum, and 0 for both bandwidths, which means no limit.
    host_ = enet_host_create(&a, kPeers, 2, 0, 0);
    if (!host_) {
      if (why)
        *why = "cannot listen on " + (address.empty() ? std::string("port ") : address + ":") + std::to_string(port) +
               " (in use, or not this machine's)";
      return false;
    }
    Configure();
    return true;
  }

  bool Connect(const std::string& host, uint16_t port, std::string* why) override {
    if (!Init(why)) return false;
    ENetAddress a{};
    // This may look the name up through the system resolver, so it can block the caller for a
    // while.
    if (enet_address_set_host(&a, host.c_str()) != 0) {
      if (why) *why = "cannot find the host \"" + host + "\"";
      return false;
    }
    a.port = port;
    // A null address makes a host that accepts no incoming connections; its one slot is for the
    // peer being called.
    host_ = enet_host_create(nullptr, 1, 2, 0, 0);
    if (!host_) {
      if (why) *why = "cannot open a UDP socket";
      return false;
    }
    Configure();
    // Only starts the handshake, which later Poll calls carry on. peer_ is set already, but
    // connected_ stays false until the CONNECT event.
    peer_ = enet_host_connect(host_, &a, 2, 0);
    if (!peer_) {
      if (why) *why = "cannot start connecting to " + host + ":" + std::to_string(port);
      return false;
    }
    enet_peer_timeout(peer_, 0, kTimeoutMs, kTimeoutMs);
    return true;
  }

  bool Send(Channel channel, const uint8_t* data, size_t size) override {
    if (!peer_ || !connected_ || size == 0 || size > kMaxPacket) return false;
    const bool reliable = channel == Channel::Reliable;
    // The bytes are copied, so the caller may reuse its buffer at once. Without the reliable flag
    // ENet still sequences the channel: a packet arriving after a newer one is dropped.
    ENetPacket* p = enet_packet_create(data, size, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!p) return false;
    if (enet_peer_send(peer_, static_cast<enet_uint8>(channel), p) != 0) {
      // ENet takes ownership only when the send succeeds; after a failure the packet is still ours
      // to free.
      enet_packet_destroy(p);
      return false;
    }
    return true;
  }

  void Flush() override {
    if (host_) enet_host_flush(host_);
  }

  void Wait(int ms) override {
    if (!host_ || ms <= 0) return;
    // Waits for the socket to become readable but reads nothing; the next Poll does that.
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    enet_socket_wait(host_->socket, &condition, static_cast<enet_uint32>(ms));
  }

  bool Poll(NetEvent& out) override {
    if (!host_) return false;
    ENetEvent e;
    // One read of the socket a pass: the events it brought are then dispatched from ENet's
    // queues, and the pass ends with the first call that finds none.
    const auto next = [&] {
      if (read_) return enet_host_check_events(host_, &e);
      read_ = true;
      return enet_host_service(host_, &e, 0);
    };
    while (next() > 0) {
      switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
          // A listener has no peer_ until the first joiner connects. For the joining side e.peer
          // is the peer_ that Connect stored, so this test lets it through.
          if (peer_ && peer_ != e.peer) {
            enet_peer_disconnect(e.peer, static_cast<enet_uint32>(CloseCode::Full));
            break;
          }
          peer_ = e.peer;
          connected_ = true;
          // A listening host first meets its peer here, so this is where its timeout gets set.
          enet_peer_timeout(peer_, 0, kTimeoutMs, kTimeoutMs);
          out = NetEvent{};
          out.kind = NetEvent::Kind::Connected;
          return true;
        case ENET_EVENT_TYPE_DISCONNECT:
          if (e.peer != peer_) break;  // the joiner turned away
          peer_ = nullptr;
          connected_ = false;
          // A simulated link still holds packets sent before the goodbye: they come first,
          // as on a real slow link.
          if (simulator_ && simulator_->inFlight() > 0) {
            // With three packets still in flight, later calls deliver those three as they fall due
            // and only then report Disconnected with this code. Send already fails meanwhile,
            // because peer_ is null.
            goodbye_ = e.data;
            break;
          }
          out = NetEvent{};
          out.kind = NetEvent::Kind::Disconnected;
          out.code = e.data;
          return true;
        case ENET_EVENT_TYPE_RECEIVE: {
          const bool ours = e.peer == peer_ && e.channelID <= 1;
          // The size test also protects Fill and the simulator, whose buffers hold kMaxPacket
          // bytes.
          if (!ours || e.packet->dataLength > kMaxPacket) {
            ++refused_;
          } else if (simulator_) {
            // The simulator copies the bytes, so the ENet packet can be destroyed below. The loop
            // goes on, since the packet is handed out further down once it is due.
            simulator_->Arrive(NowMs(), e.channelID, e.channelID == 1, e.packet->data, e.packet->dataLength);
          } else {
            Fill(out, e.channelID, e.packet->data, e.packet->dataLength);
            enet_packet_destroy(e.packet);
            return true;
          }
          enet_packet_destroy(e.packet);
          break;
        }
        case ENET_EVENT_TYPE_NONE: break;
      }
    }
    if (simulator_) {
      // Reached only when ENet has no more events, so everything that arrived in this pass
      // competes by due time.
      if (simulator_->Next(NowMs(), simulated_)) {
        Fill(out, simulated_.channel, simulated_.data.data(), simulated_.size);
        return true;
      }
      if (goodbye_ && simulator_->inFlight() == 0) {
        out = NetEvent{};
        out.kind = NetEvent::Kind::Disconnected;
        out.code = *goodbye_;
        goodbye_.reset();
        return true;
      }
    }
    // Only a false return ends the pass and lets the next call read the socket again, so callers
    // should poll until they get false.
    read_ = false;
    return false;
  }

  // Queued packets go out before the disconnect, then the host is serviced until the peer
  // confirms, an error occurs or the time is up. In all cases peer_ ends null, so Poll reports no
  // Disconnected event for a link closed from this side.
  void Close(CloseCode code, int timeoutMs) override {
    if (!host_ || !peer_) return;
    enet_peer_disconnect_later(peer_, static_cast<enet_uint32>(code));
    const double until = NowMs() + timeoutMs;
    ENetEvent e;
    while (NowMs() < until) {
      // Waits at most 5 ms at a time, so the deadline is checked often.
      const int got = enet_host_service(host_, &e, 5);
      if (got < 0) break;
      // Packets arriving during the goodbye are discarded, but each received event owns its packet
      // and it must be freed.
      if (got > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
      if (got > 0 && e.type == ENET_EVENT_TYPE_DISCONNECT && e.peer == peer_) break;
    }
    peer_ = nullptr;
    connected_ = false;
  }

  bool connected() const override { return connected_; }
  std::string peer() const override { return peer_ ? AddressText(peer_->address) : ""; }
  uint64_t refused() const override { return refused_; }
  uint64_t simulatedLosses() const override { return simulator_ ? simulator_->lost() : 0; }

 private:
  static bool Init(std::string* why) {
    if (InitOnce()) return true;
    if (why) *why = "cannot start the network library (ENet)";
    return false;
  }
  // Needs host_ to exist, so Listen and Connect call it right after creating the host and before
  // any traffic.
  void Configure() {
    // ENet reassembles fragments up to this size: nothing bigger than a game packet is kept.
    host_->maximumPacketSize = kMaxPacket;
    host_->maximumWaitingData = 2048 * kMaxPacket;  // what a peer may queue unread: 1 MB
    if (simulator_) {
      gSimulator = &*simulator_;
      host_->intercept = Intercept;
    }
  }
  // Copies only size bytes and leaves the rest of out.data as it was, so readers must go by
  // out.size. Callers ensure that size is at most kMaxPacket.
  static void Fill(NetEvent& out, uint8_t channel, const uint8_t* data, size_t size) {
    out.kind = NetEvent::Kind::Received;
    out.channel = channel == 0 ? Channel::Inputs : Channel::Reliable;
    out.code = 0;
    out.size = size;
    std::memcpy(out.data.data(), data, size);
  }

  ENetHost* host_ = nullptr;
  // Null for a listener until someone joins, and null again after a disconnect or Close.
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  bool read_ = false;  // this pass of Poll read the socket already
  uint64_t refused_ = 0;
  LinkSimulator::Packet simulated_;
  std::optional<uint32_t> goodbye_;  // the peer's close code, held until the simulator is empty
  std::optional<LinkSimulator> simulator_;
};

}  // namespace

bool Transport::Available() { return true; }
std::unique_ptr<Transport> Transport::Create(const LinkConditions& simulated) {
  return std::make_unique<EnetTransport>(simulated);
}

}  // namespace engine::net
