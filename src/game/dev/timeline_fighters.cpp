// The fighters in every --timeline line: each fighter root ("Player" or "Enemy") with its
// position, damage taken and maximum health. Runs once per real second, not per frame.
#include "engine/core/game_object.h"
#include "engine/data/data_value.h"
#include "game/dev/dev_registration.h"
#include "game/fight/health_script.h"

namespace game {

engine::DataValue TimelineFighters() {
  using engine::DataValue;
  DataValue list = DataValue::Array();
  for (const char* tag : {"Player", "Enemy"})
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag)) {
      const HealthScript* hp = go->GetComponent<HealthScript>();
      if (!hp) continue;  // a limb or a weapon with the side's tag
      DataValue f = DataValue::Object();
      f.Add("name", DataValue::String(go->name));
      f.Add("tag", DataValue::String(tag));
      const engine::Vector3 p = go->transform()->position();
      DataValue pos = DataValue::Array();
      pos.Push(DataValue::Float32(p.x));
      pos.Push(DataValue::Float32(p.y));
      f.Add("position", std::move(pos));
      f.Add("damage", DataValue::Int(hp->dame));
      f.Add("health", DataValue::Int(hp->health));
      f.Add("dead", DataValue::Bool(hp->deathed));
      list.Push(std::move(f));
    }
  return list;
}

}  // namespace game
