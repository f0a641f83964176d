// WeaponTally: what the weapons did during this run. The run report carries it as "weapons"
// ({"pickups": 3, "drops": 1, "weld_breaks": 0, "shots": 7, "hits": {"SWORD": 4, "BULLET": 2}}),
// so soak runs can tell a weld that broke under load from one that never held.
#pragma once

#include <map>
#include <string>

namespace engine {
class DataValue;
}

namespace game {

class WeaponTally {
 public:
  static inline int pickups = 0;
  static inline int drops = 0;
  static inline int weldBreaks = 0;
  static inline int shots = 0;
  // Damaging blows of weapons, spikes and bullets, by attack word.
  static void Hit(const std::string& word) { ++hits_[word.empty() ? "SPIKES" : word]; }
  static int Hits(const std::string& word);
  static const std::map<std::string, int>& AllHits() { return hits_; }
  static void Clear() {
    pickups = drops = weldBreaks = shots = 0;
    hits_.clear();
  }

 private:
  static inline std::map<std::string, int> hits_;
};

// The tally as the report's "weapons" field.
engine::DataValue WeaponReport();

}  // namespace game
