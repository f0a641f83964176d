// DamageTally: the damage points limbs dealt during this run, by the hurt fighter's name. The
// run report carries it as "damage" ({"Player": 4, "Enemy1": 6}), so soak runs and balancing
// can see who hurt whom without reading the log.
#pragma once

#include <map>
#include <string>

namespace engine {
class DataValue;
}

namespace game {

class DamageTally {
 public:
  static void Add(const std::string& fighter, int points);
  // 0 for a fighter never hurt.
  static int Points(const std::string& fighter);
  static const std::map<std::string, int>& All() { return points_; }
  static void Clear() { points_.clear(); }

 private:
  static inline std::map<std::string, int> points_;
};

// The tally as the report's "damage" field.
engine::DataValue DamageReport();

}  // namespace game
