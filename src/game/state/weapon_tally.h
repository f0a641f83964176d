// WeaponTally: what the weapons did during this run (session().weapons). The run report carries
// it as "weapons" ({"pickups": 3, "drops": 1, "weld_breaks": 0, "shots": 7, "hits": {"SWORD": 4,
// "BULLET": 2}}), so soak runs can tell a weld that broke under load from one that never held.
#pragma once

#include <map>
#include <string>

namespace game {

struct WeaponTally {
  int pickups = 0;
  int drops = 0;
  int weldBreaks = 0;
  int shots = 0;
  std::map<std::string, int> hits;  // damaging blows of weapons, spikes and bullets, by attack word

  void Hit(const std::string& word) { ++hits[word.empty() ? "SPIKES" : word]; }
  // 0 for a word that never hit.
  int Hits(const std::string& word) const {
    const auto it = hits.find(word);
    return it == hits.end() ? 0 : it->second;
  }
  const std::map<std::string, int>& AllHits() const { return hits; }
};

}  // namespace game
