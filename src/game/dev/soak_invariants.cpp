// What must hold after every frame of a --soak run: the balance and booster counts are never
// negative, a level's state is 0..4, a battle is never won and lost at once, and every fighter
// and every moving body stays near the arena with a real position; and, when the bot plays, no
// computer fighter stands still while the fight runs.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/automation/screen_probe.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/prefs/player_prefs.h"
#include "engine/time/time.h"
#include "game/dev/autoplay_bot.h"
#include "game/dev/dev_registration.h"
#include "game/fight/enemy_movement.h"
#include "game/fight/health_script.h"
#include "game/fight/movement_script.h"
#include "game/flow/mode_catalogue.h"
#include "game/state/pref_keys.h"
#include "game/state/session.h"

namespace game {
namespace {

// Far beyond any arena's walls: a fighter out here fell through them.
constexpr float kArenaReach = 500.0f;

int StoredInt(const char* key) { return engine::PlayerPrefs::GetInt(key); }

std::string Coins() {
  if (session().wallet.coin < 0) return "the balance is " + std::to_string(session().wallet.coin);
  if (StoredInt(keys::Coin) < 0) return "the stored balance is " + std::to_string(StoredInt(keys::Coin));
  return "";
}

std::string Boosters() {
  for (const char* key : {keys::BoosterHealth, keys::BoosterStrength, keys::BoosterKill})
    if (StoredInt(key) < 0) return std::string(key) + " is " + std::to_string(StoredInt(key));
  return "";
}

std::string WinAndLose() {
  return session().battle.win && session().battle.lose ? "BadLogic.win and BadLogic.lose are both set" : "";
}

// "<mode><level>" keys of every mode in the catalogue; loaded once, the catalogue is data.
std::string LevelStates() {
  static const std::set<std::string> modes = [] {
    std::set<std::string> out;
    for (const MODEINFO& m : ModeCatalogue::Load()) out.insert(m.keyMode);
    return out;
  }();
  for (const auto& [key, value] : engine::PlayerPrefs::All()) {
    size_t digits = key.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(key[digits - 1]))) --digits;
    if (digits == key.size() || digits == 0 || !modes.count(key.substr(0, digits))) continue;
    const int* state = std::get_if<int>(&value);
    if (!state || *state < 0 || *state > 4) return "the level state " + key + " is not 0..4";
  }
  return "";
}

std::string Fighters() {
  for (const char* tag : {"Player", "Enemy"})
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag)) {
      if (!go->GetComponent<HealthScript>()) continue;
      const engine::Vector3 p = go->transform()->position();
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return go->name + "'s position is not a number";
      if (std::fabs(p.x) > kArenaReach || std::fabs(p.y) > kArenaReach)
        return go->name + " is at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + "), beyond the arena";
    }
  return "";
}

// Every moving body, not just the fighters: a weapon, a prop or a limb torn off that leaves the
// arena went through a wall.
std::string Bodies() {
  const engine::GameObject* who = nullptr;
  engine::Vector2 at;
  if (!engine::Physics2D::DynamicBodyBeyond(kArenaReach, &who, &at)) return "";
  return (who ? engine::ObjectPath(who) : std::string("a body")) + " is at (" + std::to_string(at.x) + ", " +
         std::to_string(at.y) + "), beyond the arena";
}

// A computer fighter that stands still while the fight runs and its target lives is wedged
// (it frees itself within EnemyMovement::kWedgedSeconds). Game time, so pauses and slow motion
// do not count; each fighter's last move is kept between frames.
constexpr double kStillSeconds = 3.0;

std::string Stalls() {
  // Bot runs only (--autoplay-loop --soak): random taps pause, restart and steer into anything,
  // and their battles are not fights anyone plays.
  if (!AutoplayBot::Instance) return "";
  struct Watch {
    uint64_t id;
    engine::Vector2 anchor;
    double at;
    bool seen;
  };
  static std::vector<Watch> watches;  // reused: one entry a fighter
  static std::vector<EnemyMovement*> fighters;
  const double now = engine::Time::timeAsDouble();
  for (Watch& w : watches) w.seen = false;
  engine::FindObjectsOfType(fighters);
  std::string fault;
  for (EnemyMovement* e : fighters) {
    if (!e->isActiveAndEnabled() || !e->movement || !e->movement->rigi2d) continue;
    const HealthScript* self = e->GetComponent<HealthScript>();
    const bool fighting = session().ui.isJS && e->targetMovement && !e->targetMovement->deathed && self &&
                          !self->deathed && !session().battle.win && !session().battle.lose;
    const engine::Vector2 p = e->movement->rigi2d->position();
    auto it = std::find_if(watches.begin(), watches.end(), [&](const Watch& w) { return w.id == e->GetInstanceID(); });
    if (it == watches.end()) it = watches.insert(watches.end(), {e->GetInstanceID(), p, now, true});
    it->seen = true;
    if (!fighting || engine::Vector2::Distance(p, it->anchor) > EnemyMovement::kBodyLength) {
      it->anchor = p;
      it->at = now;
    } else if (now - it->at > kStillSeconds && fault.empty()) {
      const engine::Vector3 t = e->transPlayer ? e->transPlayer->position() : engine::Vector3{};
      fault = e->gameObject()->name + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
              ") has not moved a body length in " + std::to_string(now - it->at) + " s while its target at (" +
              std::to_string(t.x) + ", " + std::to_string(t.y) + ") lives";
    }
  }
  std::erase_if(watches, [](const Watch& w) { return !w.seen; });
  return fault;
}

}  // namespace

std::vector<NamedCheck> SoakInvariants() {
  return {{"coins", Coins},       {"boosters", Boosters}, {"battle", WinAndLose}, {"levels", LevelStates},
          {"fighters", Fighters}, {"bodies", Bodies},     {"stalls", Stalls}};
}
}  // namespace game
