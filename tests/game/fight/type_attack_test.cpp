// TYPE_ATTACK: its values, the attack words of the hit texts, and its names in scene files.
#include "game/fight/type_attack.h"

#include <gtest/gtest.h>

#include "engine/core/component_registry.h"

namespace {

using namespace game;

TEST(TypeAttack, ValuesAndTheirWords) {
  // The rows stand in the order of the enum's values, so a row's place in the table is the number
  // it is checked against.
  const std::pair<TYPE_ATTACK, const char*> all[] = {
      {KICK, "KICK"},     {PUNCH, "PUNCH"},   {STICK, "STICK"},       {SWORD, "SWORD"},   {DAGGER, "DAGGER"},
      {BATON, "BATON"},   {GLOVES, "GLOVES"}, {NUNCHAKU, "NUNCHAKU"}, {SPIKES, "SPIKES"}, {PISTOL, "PISTOL"},
      {BULLET, "BULLET"}, {MAC10, "MAC10"},   {AXE, "AXE"},           {BUTT, "BUTT"},     {bounce, "bounce"},
  };
  // Counts up once per row: KICK must be 0, PUNCH 1, and so on to bounce at 14. A value inserted
  // in the middle shifts the later ones and fails here.
  int expected = 0;
  for (const auto& [value, word] : all) {
    EXPECT_EQ(static_cast<int>(value), expected++) << word;
    EXPECT_EQ(TypeAttackName(value), word);
  }
  EXPECT_EQ(static_cast<int>(bounce), 14);
  // One past the last value and one below the first: both ends must give the fallback word.
  EXPECT_EQ(TypeAttackName(static_cast<TYPE_ATTACK>(15)), "?");
  EXPECT_EQ(TypeAttackName(static_cast<TYPE_ATTACK>(-1)), "?");
}

TEST(TypeAttack, RegisteredWithItsFieldForSceneFiles) {
  const engine::ComponentType* type = engine::ComponentRegistry::Get().Find("TypeAttack");
  ASSERT_NE(type, nullptr);
  const engine::FieldInfo* field = type->FindField("typeAttack");
  ASSERT_NE(field, nullptr);
  ASSERT_EQ(field->type->kind, engine::FieldKind::Enum);
  // Names are indexed by value: 1 is PUNCH here as in the table above.
  EXPECT_EQ(field->type->enumInfo->names.size(), 15u);
  EXPECT_EQ(field->type->enumInfo->names[1], "PUNCH");
}

}  // namespace
