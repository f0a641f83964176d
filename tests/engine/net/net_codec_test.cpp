// The online packets: every message survives the trip, and a damaged packet is refused whole
// with the reason, never read past its end.
#include "engine/net/net_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/net/link_simulator.h"
#include "engine/net/transport.h"

using namespace engine::net;

namespace {

// Checks the packet codec, the endpoint parser and the link simulator without opening a socket.
// Messages go through Encode and Decode and must come back equal, then packets damaged at known
// offsets or at random must be refused with a reason. The simulator tests pass in their own clock
// values and fixed seeds, so delays, losses and order repeat on each run.
std::vector<uint8_t> Bytes(const Message& m) {
  // The buffer starts uninitialised; only the n bytes that Encode reports are copied out, so a
  // test sees the exact packet size.
  std::array<uint8_t, kMaxPacket> buffer;
  const size_t n = Encode(m, buffer);
  return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n)};
}

std::optional<Message> Read(const std::vector<uint8_t>& bytes, std::string* why = nullptr) {
  return Decode(bytes.data(), bytes.size(), why);
}

Message Inputs(uint32_t first, uint8_t count) {
  Message m;
  m.type = MessageType::Inputs;
  m.inputs.round = 3;
  m.inputs.ack = 17;
  m.inputs.first = first;
  m.inputs.count = count;
  // The entries differ, so a shifted or swapped stick shows up: entry 0 is -32767, 32767 and entry
  // 31 is -1767, 32736. None is -32768, which Decode refuses.
  for (int i = 0; i < count; ++i)
    m.inputs.sticks[i] = {static_cast<int16_t>(i * 1000 - 32767), static_cast<int16_t>(32767 - i)};
  return m;
}

TEST(NetCodecTest, EveryMessageComesBackAsItWent) {
  Message hello;
  hello.type = MessageType::Hello;
  hello.hello = {1, "0123456789abcdef0123", "0123456789ab", 0x3f800000};
  std::optional<Message> h = Read(Bytes(hello));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->hello.build, "0123456789abcdef0123");
  EXPECT_EQ(h->hello.version, "0123456789ab");
  EXPECT_EQ(h->hello.gameSpeed, 0x3f800000u);

  Message welcome;
  welcome.type = MessageType::Welcome;
  // The seed has a different value in each byte, so a wrong byte order or a cut to 32 bits would
  // change it.
  welcome.welcome = {1, "b", "v", 7, 1, 0xfedcba9876543210ull, 5};
  std::optional<Message> w = Read(Bytes(welcome));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->welcome.seed, 0xfedcba9876543210ull);
  EXPECT_EQ(w->welcome.arena, 1);
  EXPECT_EQ(w->welcome.inputDelay, 5);

  const Message in = Inputs(1000, kMaxInputsPerPacket);
  std::optional<Message> i = Read(Bytes(in));
  ASSERT_TRUE(i);
  EXPECT_EQ(i->inputs.round, 3);
  EXPECT_EQ(i->inputs.ack, 17u);
  EXPECT_EQ(i->inputs.first, 1000u);
  EXPECT_EQ(i->inputs.sticks, in.inputs.sticks);

  Message hash;
  hash.type = MessageType::Hash;
  hash.hash = {2, 299, 0x0123456789abcdefull};
  std::optional<Message> k = Read(Bytes(hash));
  ASSERT_TRUE(k);
  EXPECT_EQ(k->hash.frame, 299u);
  EXPECT_EQ(k->hash.hash, 0x0123456789abcdefull);

  for (MessageType t : {MessageType::Rematch, MessageType::Bye, MessageType::Ping}) {
    Message m;
    m.type = t;
    m.token = 99;
    std::optional<Message> back = Read(Bytes(m));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, t);
  }
}

TEST(NetCodecTest, DamagedPacketsAreRefusedWithTheReason) {
  std::vector<uint8_t> inputs = Bytes(Inputs(10, 2));
  std::vector<uint8_t> tooMany = inputs;
  // An Inputs packet has 11 bytes ahead of its sticks, and the count is the last of them, at
  // offset 10.
  tooMany[10] = kMaxInputsPerPacket + 1;  // the count byte
  std::vector<uint8_t> minStick = inputs;
  // The first stick value starts at offset 11, low byte first, so 00 80 reads as 0x8000.
  minStick[11] = 0x00;
  minStick[12] = 0x80;  // -32768: no stick reads that
  // The first frame is 4294967292. Adding the count of 1 would still fit, yet the packet is
  // refused, so the limit lies before the counter wraps.
  std::vector<uint8_t> lateFrame = Bytes(Inputs(UINT32_MAX - 3, 1));
  Message hello;
  hello.type = MessageType::Hello;
  hello.hello = {1, "build", "v", 0};
  std::vector<uint8_t> longText = Bytes(hello);
  // Offset 3 holds the length of the build text and offset 4 its first character, which the next
  // case replaces.
  longText[3] = kMaxText + 1;
  std::vector<uint8_t> controlText = Bytes(hello);
  controlText[4] = '\n';
  Message welcome;
  welcome.type = MessageType::Welcome;
  welcome.welcome = {1, "b", "v", 0, 0, 1, 4};
  std::vector<uint8_t> arena = Bytes(welcome);
  // Behind the arena byte come 8 bytes of seed and 1 of input delay, which puts the arena 10 bytes
  // from the end.
  arena[arena.size() - 10] = 2;
  std::vector<uint8_t> delay = Bytes(welcome);
  delay.back() = 0;
  std::vector<uint8_t> trailing = Bytes(welcome);
  trailing.push_back(0);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "empty packet"},
      {"unknown type", {0xee, 1, 2}, "unknown message type 238"},
      {"type zero", {0}, "unknown message type 0"},
      {"truncated inputs", std::vector<uint8_t>(inputs.begin(), inputs.end() - 1), "truncated"},
      {"more inputs than a packet holds", tooMany, "more than 32"},
      {"stick out of range", minStick, "stick value out of range"},
      {"frame number at the end of the counter", lateFrame, "frame number out of range"},
      {"text longer than allowed", longText, "longer than 64"},
      {"text with a control byte", controlText, "not printable"},
      {"unknown arena", arena, "unknown arena 2"},
      {"no input delay", delay, "input delay of 0"},
      {"bytes after the message", trailing, "1 byte(s) after the message"},
      {"bigger than any packet", std::vector<uint8_t>(kMaxPacket + 1, 4), "more than 512"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(Read(c.bytes, &why)) << c.name;
    // The reason is matched as a part of the message, so the wording around it may change, but the
    // numbers quoted in the table may not.
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
  }
}

// Random bytes and mutations of real packets: each is read within its bytes or refused.
TEST(NetCodecTest, RandomAndMutatedPacketsNeverReadPastTheirEnd) {
  // The fixed seed gives the same packets on every run, so a failure can be repeated.
  std::mt19937_64 rng(11);
  const std::vector<std::vector<uint8_t>> seeds = {Bytes(Inputs(5, 7)), Bytes(Inputs(0, 32))};
  int refused = 0;
  for (int i = 0; i < 20000; ++i) {
    std::vector<uint8_t> p;
    // Odd rounds use 0 to 79 random bytes. Even rounds take a real packet, flip one to four bits
    // and cut about a quarter of them short, which gets past the type check far more often.
    if (i % 2) {
      p.resize(rng() % 80);
      for (uint8_t& b : p) b = static_cast<uint8_t>(rng());
    } else {
      p = seeds[rng() % seeds.size()];
      for (int flips = 1 + static_cast<int>(rng() % 4); flips > 0; --flips)
        p[rng() % p.size()] ^= uint8_t(1u << (rng() % 8));
      if (rng() % 4 == 0) p.resize(rng() % (p.size() + 1));
    }
    std::string why;
    const std::optional<Message> m = Decode(p.data(), p.size(), &why);
    if (!m) {
      ++refused;
      EXPECT_FALSE(why.empty());
    } else if (m->type == MessageType::Inputs) {
      EXPECT_LE(m->inputs.count, kMaxInputsPerPacket);
      // An accepted packet must account for all its bytes: 11 plus 4 for each stick, so 7 sticks
      // make 39.
      EXPECT_EQ(p.size(), 11u + 4u * m->inputs.count);
    }
  }
  // The random rounds number exactly 10000, so this can't be met without refusing some mutated
  // packets too.
  EXPECT_GT(refused, 10000);
}

TEST(NetCodecTest, SticksAreQuantizedWithinRange) {
  EXPECT_EQ(QuantizeStick(1, -1), (Stick{32767, -32767}));
  // Values beyond full travel are clamped to it, while NaN and infinity become 0 below.
  EXPECT_EQ(QuantizeStick(7, -7), (Stick{32767, -32767}));
  EXPECT_EQ(QuantizeStick(std::nanf(""), INFINITY), (Stick{0, 0}));
  // 0.5 * 32767 is 16383.5, which rounds up to 16384.
  EXPECT_FLOAT_EQ(StickAxis(QuantizeStick(0.5f, 0).x), 16384.f / 32767.f);
}

TEST(NetEndpointTest, PortsAndHostsAreChecked) {
  const struct {
    const char* text;
    bool ok;
    const char* address;
    uint16_t port;
  } cases[] = {
      {"7777", true, "", 7777},
      {"127.0.0.1:7777", true, "127.0.0.1", 7777},
      {"host.lan:1", true, "host.lan", 1},
      {"0", false, "", 0},
      {"65536", false, "", 0},
      {":7777", false, "", 0},
      {"127.0.0.1:", false, "", 0},
      {"127.0.0.1:77a", false, "", 0},
      {"a b:7777", false, "", 0},
      {"", false, "", 0},
  };
  for (const auto& c : cases) {
    // The starting text shows that a bare port clears the address instead of leaving the caller's
    // old one.
    std::string address = "unchanged", why;
    uint16_t port = 0;
    EXPECT_EQ(ParseEndpoint(c.text, address, port, &why), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(address, c.address) << c.text;
      EXPECT_EQ(port, c.port) << c.text;
    } else {
      EXPECT_FALSE(why.empty()) << c.text;
    }
  }
}

TEST(LinkSimulatorTest, ConditionsAreParsedAndChecked) {
  LinkConditions c;
  ASSERT_TRUE(ParseLinkConditions("delay=100,jitter=20,loss=0.1,dup=0.02,reorder=0.05,seed=7", c, nullptr));
  EXPECT_EQ(c.delayMs, 100);
  EXPECT_EQ(c.loss, 0.1);
  EXPECT_EQ(c.seed, 7u);
  // In turn: a value above its range, one below it, an unknown name, a name without a value, and a
  // number with a letter behind it.
  for (const char* bad : {"loss=2", "delay=-1", "latency=5", "delay", "delay=1x"}) {
    std::string why;
    EXPECT_FALSE(ParseLinkConditions(bad, c, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

TEST(LinkSimulatorTest, DelaysLosesAndKeepsTheReliableChannelInOrder) {
  LinkConditions c;
  c.delayMs = 100;
  c.jitterMs = 40;
  c.loss = 0.25;
  c.seed = 3;
  LinkSimulator a(c), b(c);
  int lostA = 0, lostB = 0;
  for (int i = 0; i < 4000; ++i) {
    lostA += a.Lose();
    lostB += b.Lose();
  }
  EXPECT_EQ(lostA, lostB) << "seeded: the same losses every time";
  // For 4000 draws at 0.25 the standard deviation is about 0.007, so 0.03 leaves ample room.
  EXPECT_NEAR(lostA / 4000.0, 0.25, 0.03);

  LinkSimulator link(c);
  for (uint8_t i = 0; i < 50; ++i) link.Arrive(i, 1, true, &i, 1);
  LinkSimulator::Packet p;
  // The least delay is 100 - 40 = 60, so a packet that arrived at time 0 can't come out at 59.
  EXPECT_FALSE(link.Next(59, p)) << "nothing before the least delay";
  std::vector<int> order;
  while (link.Next(1e9, p)) order.push_back(p.data[0]);
  // The loss of 0.25 is still set, yet all 50 reliable packets have to come out.
  ASSERT_EQ(order.size(), 50u);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "reliable packets keep their order under jitter";
}

TEST(LinkSimulatorTest, DuplicatesAndOverflowAreBounded) {
  LinkConditions c;
  // Each arrival now asks for two places. After kCapacity arrivals that makes twice the capacity:
  // half is in flight, half is counted as lost.
  c.duplicate = 1;
  LinkSimulator link(c);
  uint8_t byte = 1;
  for (size_t i = 0; i < LinkSimulator::kCapacity; ++i) link.Arrive(0, 0, false, &byte, 1);
  EXPECT_EQ(link.inFlight(), LinkSimulator::kCapacity);
  EXPECT_EQ(link.lost(), LinkSimulator::kCapacity) << "every duplicate past the capacity is lost";
}

}  // namespace
