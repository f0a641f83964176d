#include "game/fight/limb_tuning.h"

#include <initializer_list>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/resources.h"
#include "game/fight/fix_leg_contact.h"
#include "game/fight/setup_script.h"
#include "game/fight/swap_color_on_hit.h"

namespace game {

using namespace engine;

namespace {

// Where the shin hangs from its thigh: the top end of a shin about 1.94 m long.
constexpr Vector2 kShinAnchor{0, 0.9678017f};

std::string Where(const SwapColorOnHit& limb) {
  const Transform* parent = limb.transform()->parent();
  const std::string root = parent ? parent->gameObject()->name : std::string("(no fighter)");
  return "limb \"" + limb.gameObject()->name + "\" of \"" + root + "\"";
}

void SetFrequency(SwapColorOnHit& limb, float hertz, bool optional = false) {
  if (limb.fixedJoint2D) limb.fixedJoint2D->SetFrequency(hertz);
  else if (!optional) Debug::LogError("LimbTuning: " + Where(limb) + " has no fixed joint to stiffen");
}

BoxCollider2D* BoxOf(GameObject* go) { return go ? go->GetComponent<BoxCollider2D>() : nullptr; }

// Switches off collisions between the limb's own box and those of the named siblings.
void IgnoreSiblings(SwapColorOnHit& limb, std::initializer_list<const char*> names) {
  BoxCollider2D* own = BoxOf(limb.gameObject());
  if (!own) {
    Debug::LogError("LimbTuning: " + Where(limb) + " has no box collider");
    return;
  }
  for (const char* name : names) {
    Transform* sibling = LimbTuning::Sibling(limb, name);
    BoxCollider2D* other = sibling ? BoxOf(sibling->gameObject()) : nullptr;
    if (other) Physics2D::IgnoreCollision(own, other, true);
    else if (sibling)
      Debug::LogError("LimbTuning: sibling \"" + std::string(name) + "\" of " + Where(limb) + " has no box collider");
  }
}

// Copies the resource's collision box onto the limb; it must not touch `sibling`.
void AddExtraBox(SwapColorOnHit& limb, const char* resource, const char* sibling) {
  GameObject* pref = Resources::LoadPrefab(resource);
  if (!pref) {
    Debug::LogError("LimbTuning: resource \"" + std::string(resource) + "\" not found for " + Where(limb));
    return;
  }
  // A copy of a tuned fighter brings its extra box along: use that one, not a second box
  // that would never be kept off its sibling.
  // The box keeps the resource's own name, which is how a copy's tuning knows it.
  Transform* copied = limb.transform()->Find(pref->name);
  GameObject* box =
      copied && BoxOf(copied->gameObject()) ? copied->gameObject() : Instantiate(pref, limb.transform(), false);
  box->name = pref->name;
  box->transform()->SetLocalPosition({0, 0, 0});
  box->transform()->SetLocalAngle(0);
  const int layer = limb.setup ? LayerMask::NameToLayer(limb.setup->fix_nameOfLayer) : -1;
  if (layer >= 0) box->SetLayer(layer);
  else Debug::LogError("LimbTuning: no limb layer for the extra box of " + Where(limb));
  limb.boxBoxCollider = box->transform();
  limb.nameboxBoxColl = sibling;
}

void AddLegSeparation(SwapColorOnHit& limb) {
  // A copy of a tuned fighter has its separation already, pointing at the copy's legs.
  if (limb.gameObject()->GetComponent<FixLegContact>()) return;
  Transform* rightThigh = LimbTuning::Sibling(limb, "3Quad_Leg_Right");
  if (!rightThigh) return;
  auto* fix = limb.gameObject()->AddComponent<FixLegContact>();
  fix->swapMain = &limb;
  fix->swapDual = rightThigh->gameObject()->GetComponent<SwapColorOnHit>();
  fix->pointMain = limb.transform()->Find("PointForce");
  fix->pointDual = rightThigh->Find("PointForce");
  fix->SetOnStart();
  fix->checking = true;
}

void TuneShin(SwapColorOnHit& limb, const char* thighName, Vector2 limits) {
  SetFrequency(limb, 6);
  // Our welds hold their anchor rigidly: pinned anywhere but the knee, the weld and the
  // hinge together would lock the knee straight.
  if (limb.fixedJoint2D) limb.fixedJoint2D->SetAnchor(kShinAnchor);
  Transform* thigh = LimbTuning::Sibling(limb, thighName);
  HingeJoint2D* hinge = limb.gameObject()->GetComponent<HingeJoint2D>();
  if (!hinge) hinge = limb.gameObject()->AddComponent<HingeJoint2D>();
  hinge->SetAutoConfigureConnectedAnchor(true);
  hinge->SetAnchor(kShinAnchor);
  limb.limit = limits;
  hinge->SetLimits({limits.x, limits.y});
  hinge->SetEnableCollision(false);
  hinge->SetUseLimits(true);
  Rigidbody2D* thighBody = thigh ? thigh->gameObject()->GetComponent<Rigidbody2D>() : nullptr;
  if (thigh && !thighBody)
    Debug::LogError("LimbTuning: thigh \"" + std::string(thighName) + "\" of " + Where(limb) + " has no body");
  hinge->SetConnectedBody(thighBody);
  // The shins' own push ratios, whatever the boxer mode set before.
  limb.ratioAddForceHit = 0.2f;
  limb.ratioAddForceDame = 4;
}

}  // namespace

Transform* LimbTuning::Sibling(const SwapColorOnHit& limb, const std::string& name) {
  Transform* root = limb.transform()->parent();
  Transform* found = root ? root->Find(name) : nullptr;
  if (!found) Debug::LogError("LimbTuning: sibling \"" + name + "\" of " + Where(limb) + " not found");
  return found;
}

void LimbTuning::OnCreate(SwapColorOnHit& limb) {
  const std::string& name = limb.gameObject()->name;
  if (name == "2Quad_Hand_Left (1)" || name == "2Quad_Hand_Right(1)") {
    SetFrequency(limb, 9);
    limb.nameTag = "arm";
  }
  if (name == "2Quad_Hand_Left") {
    AddExtraBox(limb, "Fixleg/BoxCollider_HandLeft", "2Quad_Hand_Left (1)");
    SetFrequency(limb, 4);
  }
  if (name == "2Quad_Hand_Right") {
    SetFrequency(limb, 4);
    AddExtraBox(limb, "Fixleg/BoxCollider_HandRight", "2Quad_Hand_Right(1)");
  }
  if (name == "3Quad_Leg_Right") {
    SetFrequency(limb, 8);
    IgnoreSiblings(limb, {"1Quad_Nect (1)_2_bot", "3Quad_Leg_Right (1)"});
    AddExtraBox(limb, "Fixleg/BoxCollider", "3Quad_Leg_Right (1)");
  } else if (name == "1Quad_Nect (1)_2_bot") {
    SetFrequency(limb, 9);
  } else if (name == "2Quad_NECT (2)_1_top") {
    SetFrequency(limb, 9);
    AddExtraBox(limb, "Fixleg/BoxCollider_Body", "1Quad_Nect (1)_2_bot");
  } else if (name == "1Quad_Nect ") {
    SetFrequency(limb, 18, /*optional=*/true);
  }
  if (name == "3Quad_Leg_Left") {
    AddExtraBox(limb, "Fixleg/BoxCollider", "3Quad_Leg_Left (1)");
    IgnoreSiblings(limb, {"1Quad_Nect (1)_2_bot", "3Quad_Leg_Left (1)"});
    SetFrequency(limb, 8);
    if (!limb.bolbox) AddLegSeparation(limb);
  }
}

void LimbTuning::OnCreateLate(SwapColorOnHit& limb) {
  if (limb.rg2d) limb.rg2d->SetInertia(kInertia);
  else Debug::LogError("LimbTuning: " + Where(limb) + " has no body");
  const std::string& name = limb.gameObject()->name;
  if (name == "3Quad_Leg_Left (1)") TuneShin(limb, "3Quad_Leg_Left", {-10, 43});
  if (name == "3Quad_Leg_Right (1)") TuneShin(limb, "3Quad_Leg_Right", {-43, 10});
  if (limb.fixedJoint2D) limb.fixedJoint2D->SetDampingRatio(kDampingRatio);
}

void LimbTuning::OnStart(SwapColorOnHit& limb) {
  if (!limb.boxBoxCollider) return;
  Transform* sibling = Sibling(limb, limb.nameboxBoxColl);
  BoxCollider2D* box = BoxOf(limb.boxBoxCollider->gameObject());
  BoxCollider2D* other = sibling ? BoxOf(sibling->gameObject()) : nullptr;
  if (box && other) Physics2D::IgnoreCollision(box, other, true);
  else if (sibling)
    Debug::LogError("LimbTuning: the extra box of " + Where(limb) + " or its sibling has no box collider");
}

}  // namespace game
