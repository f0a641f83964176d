// Online play against local play: two headless game processes on 127.0.0.1, both steered by the
// bot, play rounds of the classic arena. Prints
//   - the CPU a lockstep frame costs (host and joiner, each process's own CPU over the frames it
//     ran) against the same battle played back offline from the host's replay (the local path:
//     the same frames on the same inputs, no network), and the lockstep's own work a frame (the
//     session's time on the steady clock: link, packets, hashes; the report's
//     work_us_per_frame) against the local frame (target: within 5 %),
//   - over a simulated link of a 60-frame round trip (500 ms each way): the input delay chosen,
//     how fast the battle then runs and how many frames of a 60-a-second clock are held.
//
//   bench_online [game executable]      (default: the ragbrawl built next to bench/)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/data_text.h"
#include "engine/data/data_value.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Proc {
  pid_t pid = -1;
  double cpuSeconds = 0;
  int status = -1;
};

Proc Spawn(const std::string& exe, std::vector<std::string> args) {
  args.insert(args.begin(), exe);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  Proc p;
  posix_spawn(&p.pid, exe.c_str(), &io, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&io);
  return p;
}

void Wait(Proc& p) {
  int status = 0;
  rusage use{};
  wait4(p.pid, &status, 0, &use);
  p.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  p.cpuSeconds = use.ru_utime.tv_sec + use.ru_utime.tv_usec * 1e-6 + use.ru_stime.tv_sec + use.ru_stime.tv_usec * 1e-6;
}

const engine::DataValue* Net(const std::optional<engine::DataValue>& report) {
  return report ? report->Find("net") : nullptr;
}

double Number(const engine::DataValue* v, const char* key) {
  const engine::DataValue* f = v ? v->Find(key) : nullptr;
  return f ? f->asNumber() : -1;
}

std::optional<engine::DataValue> Read(const std::string& path) {
  std::vector<engine::DataError> errors;
  return engine::ReadDataFile(path, path, errors);
}

struct Pair {
  Proc host, join;
  std::optional<engine::DataValue> hostReport, joinReport;
  double wallSeconds = 0;
};

Pair Play(const std::string& exe, const fs::path& dir, int port, uint64_t seed, const std::string& link) {
  const std::string at = "127.0.0.1:" + std::to_string(port);
  std::vector<std::string> host = {"--headless", "--host",
                                   at,           "--autoplay",
                                   "--seed",     std::to_string(seed),
                                   "--seconds",  "600",
                                   "--data-dir", (dir / "host").string(),
                                   "--report",   (dir / "host.json").string()};
  std::vector<std::string> join = {"--headless", "--join",
                                   at,           "--autoplay",
                                   "--seconds",  "600",
                                   "--data-dir", (dir / "join").string(),
                                   "--report",   (dir / "join.json").string()};
  if (!link.empty()) {
    host.insert(host.end(), {"--net-sim", link + ",seed=1"});
    join.insert(join.end(), {"--net-sim", link + ",seed=2"});
  }
  Pair p;
  p.host = Spawn(exe, host);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto start = Clock::now();
  p.join = Spawn(exe, join);
  Wait(p.join);
  Wait(p.host);
  p.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  p.hostReport = Read((dir / "host.json").string());
  p.joinReport = Read((dir / "join.json").string());
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const std::string exe = argc > 1 ? argv[1] : (self.parent_path().parent_path() / "ragbrawl").string();
  const fs::path dir = fs::temp_directory_path() / ("ragbrawl-bench-online-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const int basePort = 40000 + getpid() % 20000;

  std::printf("online against local, the classic arena, both sides steered by the bot\n");
  double onlineCpu = 0, localCpu = 0, sessionWorkUs = 0;
  long onlineFrames = 0, localFrames = 0;
  for (int seed = 1; seed <= 4; ++seed) {
    const fs::path run = dir / ("clean" + std::to_string(seed));
    Pair p = Play(exe, run, basePort + seed, static_cast<uint64_t>(seed), "");
    const engine::DataValue* h = Net(p.hostReport);
    const engine::DataValue* j = Net(p.joinReport);
    if (p.host.status != 0 || p.join.status != 0 || !h || !j) {
      std::printf("  seed %d: the pair did not finish (host %d, join %d)\n", seed, p.host.status, p.join.status);
      return 1;
    }
    // The host's replay: the same battle on the local path.
    Proc local = Spawn(exe, {"--headless", "--replay", h->Find("replay")->asString(), "--data-dir",
                             (run / "viewer").string(), "--report", (run / "local.json").string()});
    Wait(local);
    const std::optional<engine::DataValue> lr = Read((run / "local.json").string());
    const engine::DataValue* replay = lr ? lr->Find("replay") : nullptr;
    const double frames = Number(h, "frames");
    const double playedFrames = Number(replay, "played");
    std::printf("  seed %d: %5.0f frames, winner %s; CPU a frame: host %.3f ms, joiner %.3f ms, local %.3f ms\n", seed,
                frames, h->Find("winner")->asString().c_str(), p.host.cpuSeconds / frames * 1e3,
                p.join.cpuSeconds / Number(j, "frames") * 1e3, local.cpuSeconds / playedFrames * 1e3);
    sessionWorkUs += Number(h, "work_us_per_frame") * frames + Number(j, "work_us_per_frame") * Number(j, "frames");
    onlineCpu += p.host.cpuSeconds + p.join.cpuSeconds;
    onlineFrames += static_cast<long>(frames + Number(j, "frames"));
    localCpu += local.cpuSeconds * 2;
    localFrames += static_cast<long>(playedFrames * 2);
  }
  const double online = onlineCpu / onlineFrames * 1e3, local = localCpu / localFrames * 1e3;
  std::printf("  CPU a frame (whole process, start-up and waits included): online %.3f ms, local %.3f ms (%+.1f %%)\n",
              online, local, (online / local - 1) * 100);
  const double session = sessionWorkUs / static_cast<double>(onlineFrames) / 1e3;
  std::printf(
      "  the lockstep's own work (link, packets, hashes) %.4f ms a frame: %+.1f %% over the local frame"
      " (target within 5 %%)\n",
      session, session / local * 100);

  std::printf("a 60-frame round trip (500 ms each way, simulated)\n");
  Pair slow = Play(exe, dir / "slow", basePort + 10, 7, "delay=500");
  const engine::DataValue* h = Net(slow.hostReport);
  if (!h || slow.host.status != 0) {
    std::printf("  the pair did not finish (host %d, join %d)\n", slow.host.status, slow.join.status);
    return 1;
  }
  const double frames = Number(h, "frames"), held = Number(h, "frames_held");
  std::printf(
      "  round trip %.0f ms, input delay %.0f frames: %.0f frames run in %.1f s (%.1f a second),"
      " %.0f frames of a 60-a-second clock held (%.1f held a frame run)\n",
      Number(h, "rtt_ms"), Number(h, "input_delay"), frames, slow.wallSeconds, frames / slow.wallSeconds, held,
      held / frames);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
