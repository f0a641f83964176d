// PlayerMovement and PlayerNumberTwoMovement: steer a player's fighter from a joystick's
// virtual axes, and give the rest of the game one handle on that fighter's health.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/fight/steering_source.h"

namespace game {

class MovementScript;
class HealthScript;

// What the two players' steering components share; each reads its own pair of axes.
class PlayerSteering : public SteeringSource {
 public:
  engine::Handle<MovementScript> movement;  // scene
  engine::Handle<HealthScript> healthPlayer;

  int perHealthLeft() const;
  void resetDameHealth();
  void revivePlayer();

 protected:
  void Steer() override;
  PlayerSteering(const char* axisX, const char* axisY) : axisX_(axisX), axisY_(axisY) {}
  void FindHealth();

 private:
  const char* axisX_;
  const char* axisY_;
};

class PlayerMovement : public PlayerSteering {
 public:
  static inline engine::Handle<PlayerMovement> Instance;
  PlayerMovement() : PlayerSteering("Horizontal", "Vertical") {}
  void Start() override;
};

class PlayerNumberTwoMovement : public PlayerSteering {
 public:
  static inline engine::Handle<PlayerNumberTwoMovement> Instance;
  PlayerNumberTwoMovement() : PlayerSteering("Horizontal2", "Vertical2") {}
  void Start() override;
};

}  // namespace game
