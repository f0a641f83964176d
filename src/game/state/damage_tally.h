// DamageTally: the damage points limbs dealt during this run, by the hurt fighter's name
// (session().damage). The run report carries it as "damage" ({"Player": 4, "Enemy1": 6}), so soak
// runs and balancing can see who hurt whom without reading the log.
#pragma once

#include <map>
#include <string>

namespace game {

struct DamageTally {
  std::map<std::string, int> points;

  void Add(const std::string& fighter, int n) { points[fighter] += n; }
  // 0 for a fighter never hurt.
  int Points(const std::string& fighter) const {
    const auto it = points.find(fighter);
    return it == points.end() ? 0 : it->second;
  }
  const std::map<std::string, int>& All() const { return points; }
};

}  // namespace game
