// The session's tallies as report fields: "damage" and "weapons".
#pragma once

namespace engine {
class DataValue;
}

namespace game {

engine::DataValue DamageReport();
engine::DataValue WeaponReport();

}  // namespace game
