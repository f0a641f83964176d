// Physics2D: world-wide physics settings. Gravity, solver iterations and the layer collision
// matrix are process-wide; per-collider ignores belong to the collider's world. Every change
// re-filters contacts that already exist: a pair switched off gets its Exit after the next
// fixed step, a pair switched on that overlaps gets its Enter.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

class Physics2D {
 public:
  static Vector2 gravity();
  static void SetGravity(Vector2 g);
  static int velocityIterations();
  static void SetVelocityIterations(int n);
  static int positionIterations();
  static void SetPositionIterations(int n);

  // Switches collisions (and trigger contacts) between two layers off or back on.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // Switches collisions between two colliders off or back on; kept while both live.
  static void IgnoreCollision(Collider2D* collider1, Collider2D* collider2, bool ignore = true);
  static bool GetIgnoreCollision(const Collider2D* collider1, const Collider2D* collider2);

  // Replaces layer names and the collision matrix with those of a layers file. Returns ""
  // on success, else "file: /json/pointer: what was expected"; the settings are then unchanged.
  static std::string LoadLayerSettings(const std::string& path);
  // Only layer 0 "Default" named, every pair colliding.
  static void ResetLayerSettings();

  // Fixed steps taken by the current world's physics and the time spent inside the solver
  // itself, so benchmarks can weigh a frame against the simulation it carries.
  struct SolverTime {
    uint64_t steps = 0;
    double seconds = 0;
    // Box2D's own account of those steps, in seconds: narrow phase (contact updates, with the
    // engine's contact callbacks), island solving (of it, the velocity and position
    // iterations), broad phase (new pairs, with the layer filter) and continuous collision.
    double collide = 0, solve = 0, solveVelocity = 0, solvePosition = 0, broadphase = 0, solveTOI = 0;
  };
  static SolverTime solverTime();

  // What the current world's simulation holds at this moment, for benchmarks and profiles.
  struct Census {
    int bodies = 0, awakeBodies = 0, dynamicBodies = 0, staticBodies = 0, bullets = 0;
    int fixtures = 0, sensors = 0, joints = 0, proxies = 0;
    int contacts = 0, touchingContacts = 0, sensorContacts = 0;
    int continuousContacts = 0;  // solid contacts of a dynamic body with a static one, or of a bullet
  };
  static Census TakeCensus();
  // Between scenes (the old one freed, the new one not yet awake): the current world's physics
  // starts afresh if nothing lives in it, handing back what Box2D's pools kept. False if not.
  static bool ReleaseIdleMemory();

  // A hash of every body's pose and velocity in the current world, bit for bit (0 without a
  // world): two runs that agree here hold the same physical state.
  static uint64_t PoseHash();

  // The first enabled dynamic body of the current world farther than `reach` from the origin
  // on either axis (or not at a number), with its position; false when every one is within.
  static bool DynamicBodyBeyond(float reach, const GameObject** who, Vector2* at);

  // The body of a solid (not trigger) collider under `point` in the current world, dynamic
  // bodies only (what a finger can pick up); nullptr when there is none.
  static Rigidbody2D* DynamicBodyAt(Vector2 point);
};

}  // namespace engine
