// Effect and text templates built in code (inert assets, as prefabs are), pools of them and
// a sound recorder for the smoke's hit sound.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/battle_fixture.h"
#include "engine/animation/animator.h"
#include "engine/core/transform.h"
#include "engine/render/animation_clip.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/show/create_object_pooling.h"
#include "game/show/sound_manager.h"
#include "game/show/title_skill_effect.h"

namespace game::testing {

struct HitSoundRecorder : SoundManager {
  int hits = 0;
  void playClipHit() override { ++hits; }
};

class EffectsTest : public BattleTest {
 protected:
  // A burst of `count` particles living `lifetime` game seconds, hiding itself when done.
  engine::GameObject* SparkTemplate(const std::string& name = "Spark", float lifetime = 0.2f) {
    using namespace engine;
    GameObject* t = world->CreateAsset(name);
    auto* ps = t->AddComponent<ParticleSystem>();
    ps->count = 5;
    ps->duration = 0.05f;
    ps->lifetime = lifetime;
    ps->randomSeed = 3;
    t->AddComponent<HitControl>();
    return t;
  }
  CreateObjectPooling* Pool(engine::GameObject* pref, int size, const std::string& name = "Pool") {
    using namespace engine;
    GameObject* go = world->CreateGameObject(name);
    World::ConstructionScope scope(*world);
    auto* pool = go->AddComponent<CreateObjectPooling>();
    pool->pref = pref;
    pool->maxnumOb = size;
    return pool;
  }
  // A world-space text with a label, an outline copy and a popping animation on "Pop".
  engine::GameObject* TextTemplate(const std::string& name = "HitText") {
    using namespace engine;
    GameObject* t = world->CreateAsset(name);
    t->AddComponent<RectTransform>();
    t->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    GameObject* pop = world->CreateAsset("Pop");
    pop->transform()->SetParent(t->transform());
    pop->AddComponent<RectTransform>();
    GameObject* outline = world->CreateAsset("Outline");
    outline->transform()->SetParent(pop->transform());
    outline->AddComponent<RectTransform>();
    outline->AddComponent<Text>()->color = {0, 0, 0, 0.8f};
    GameObject* label = world->CreateAsset("Label");
    label->transform()->SetParent(pop->transform());
    label->AddComponent<RectTransform>();
    auto* text = label->AddComponent<Text>();
    text->color = {1, 0.9f, 0.2f, 1};
    auto clip = std::make_shared<AnimationClip>();
    clip->tracks.push_back({"Pop", AnimatedProperty::Scale, {{0, {0.2f, 0.2f, 1}}, {0.1f, {1, 1, 1}}}});
    auto* anim = t->AddComponent<Animator>();
    anim->clips = {clip};
    anim->unscaledTime = true;
    auto* title = t->AddComponent<TitleSkillEffect>();
    title->txtTitle = text;
    title->anim = anim;
    return t;
  }
};

}  // namespace game::testing
