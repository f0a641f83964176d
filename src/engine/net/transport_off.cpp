// The transport of a build without online play: it explains itself and does nothing.
#include "engine/net/transport.h"

namespace engine::net {

namespace {

// Stands in for a real link so callers need no special case: Listen and Connect fail with a
// reason, and everything else is a harmless no-op. Poll never yields an event, so the result of
// Connect is the only sign of failure.
class OffTransport final : public Transport {
 public:
  bool Listen(const std::string&, uint16_t, std::string* why) override { return Refuse(why); }
  bool Connect(const std::string&, uint16_t, std::string* why) override { return Refuse(why); }
  bool Send(Channel, const uint8_t*, size_t) override { return false; }
  void Flush() override {}
  bool Poll(NetEvent&) override { return false; }
  void Wait(int) override {}
  void Close(CloseCode, int) override {}
  bool connected() const override { return false; }
  std::string peer() const override { return ""; }
  uint64_t refused() const override { return 0; }
  uint64_t simulatedLosses() const override { return 0; }

 private:
  static bool Refuse(std::string* why) {
    if (why) *why = "this build cannot play online";
    return false;
  }
};

}  // namespace

bool Transport::Available() { return false; }
// Still returns an object, not null, and ignores the simulated conditions because there is no
// traffic to apply them to.
std::unique_ptr<Transport> Transport::Create(const LinkConditions&) { return std::make_unique<OffTransport>(); }

}  // namespace engine::net
