// The damage points each kind of hit costs, by the struck fighter's side and the strength
// booster, from real contacts between limbs and striking bodies.
#include <memory>

#include "combat_fixture.h"
#include "game/fight/stick_weapon_script.h"
#include "game/state/session.h"

namespace combat_test {
namespace {

enum class Striker { Spikes, Bullet, Weapon, AttackLimb, HeadOnHead, HeadButt };

struct Row {
  const char* name;
  Striker striker;
  const char* victimNameTag;  // the struck limb's role
  int player;                 // points to a struck player's fighter
  int enemy;                  // ... to a struck enemy
  int enemyBoosted;           // ... to a struck enemy while the strength booster is on
};

const Row kRows[] = {
    {"SpikesOnHeadTag", Striker::Spikes, "头部", 2, 2, 2},
    {"BulletOnHeadTag", Striker::Bullet, "头部", 2, 2, 2},
    {"SpikesOnOtherLimb", Striker::Spikes, "ARM", 1, 1, 1},
    {"BulletOnOtherLimb", Striker::Bullet, "ARM", 1, 1, 1},
    {"WeaponOnHitLimb", Striker::Weapon, "ARM", 1, 1, 2},
    {"AttackLimbOnHitLimb", Striker::AttackLimb, "ARM", 1, 1, 2},
    {"HeadAgainstHead", Striker::HeadOnHead, "HEAD", 2, 2, 4},
    {"ButtedByHead", Striker::HeadButt, "BODY", 1, 1, 2},
};

enum class Column { Player, PlayerBoosted, Enemy, EnemyBoosted };

struct Case {
  Row row;
  Column column;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.row.name << " column " << static_cast<int>(c.column); }

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  static const char* columns[] = {"Player", "PlayerBoosted", "Enemy", "EnemyBoosted"};
  return std::string(info.param.row.name) + "_" + columns[static_cast<int>(info.param.column)];
}

class DamageTable : public CombatTest, public ::testing::WithParamInterface<Case> {
 protected:
  // Builds the struck fighter with its limb at the origin, the striker overlapping it, and
  // returns the damage each fighter took from one contact.
  void Run(const Row& row, bool victimIsPlayer) {
    {
      World::ConstructionScope scope(world);
      victim_ = std::make_unique<Fighter>(world, victimIsPlayer, Vector2{0, 0}, victimIsPlayer ? "Player" : "Enemy");
      other_ = std::make_unique<Fighter>(world, !victimIsPlayer, Vector2{2, 0}, victimIsPlayer ? "Enemy" : "Player");
      const Vector2 at{0.95f, 0};
      switch (row.striker) {
        case Striker::Spikes:
        case Striker::Bullet:
          victim_->AddLimb(LimbDef::Hit("Struck", row.victimNameTag));
          MakeStriker(world, "Striker", "SPIKES", row.striker == Striker::Bullet ? BULLET : SPIKES, at);
          break;
        case Striker::Weapon: {
          victim_->AddLimb(LimbDef::Hit("Struck", row.victimNameTag));
          weapon_ = MakeStriker(world, "Stick", "Weapon_Stick", STICK, at)->AddComponent<StickWeaponScript>();
          break;
        }
        case Striker::AttackLimb:
          victim_->AddLimb(LimbDef::Hit("Struck", row.victimNameTag));
          other_->AddLimb(LimbDef::Attack("Fist", at));
          break;
        case Striker::HeadOnHead: {
          // The player's head against a body tagged "头部": both fighters are hurt.
          Fighter& player = victimIsPlayer ? *victim_ : *other_;
          Fighter& enemy = victimIsPlayer ? *other_ : *victim_;
          player.AddLimb(LimbDef::Hit("Head", "HEAD"));
          enemy.AddLimb(LimbDef::Plain("HeadPiece", at, "头部"));
          break;
        }
        case Striker::HeadButt:
          victim_->AddLimb(LimbDef::Hit("Struck", row.victimNameTag));
          other_->AddLimb(LimbDef::Hit("Head", "HEAD", at));
          break;
      }
    }
    if (weapon_) {  // after Awake, which starts every weapon free
      weapon_->used = true;
      weapon_->ofPlayer = !victimIsPlayer;
    }
    Step();
  }

  std::unique_ptr<Fighter> victim_, other_;
  StickWeaponScript* weapon_ = nullptr;
};

TEST_P(DamageTable, PointsReachingTheStruckFighter) {
  const Case& c = GetParam();
  const bool victimIsPlayer = c.column == Column::Player || c.column == Column::PlayerBoosted;
  session().battle.boosterStengh = c.column == Column::PlayerBoosted || c.column == Column::EnemyBoosted;
  Run(c.row, victimIsPlayer);

  const int expected = c.column == Column::EnemyBoosted ? c.row.enemyBoosted
                       : victimIsPlayer                 ? c.row.player
                                                        : c.row.enemy;
  EXPECT_EQ(victim_->health->dame, expected);
  EXPECT_EQ(session().damage.Points(victim_->root->name), expected) << "the run's tally counts what the fighter took";
  if (c.row.striker == Striker::HeadOnHead) {
    // The other fighter of a head-on-head blow is hurt as well, by its own side's rule.
    const bool otherBoosted = session().battle.boosterStengh && !other_->isPlayer;
    EXPECT_EQ(other_->health->dame, other_->isPlayer ? c.row.player : otherBoosted ? c.row.enemyBoosted : c.row.enemy);
  } else {
    EXPECT_EQ(other_->health->dame, 0);
  }
}

std::vector<Case> AllCases() {
  std::vector<Case> out;
  for (const Row& row : kRows)
    for (Column col : {Column::Player, Column::PlayerBoosted, Column::Enemy, Column::EnemyBoosted})
      out.push_back({row, col});
  return out;
}

INSTANTIATE_TEST_SUITE_P(EveryRowAndColumn, DamageTable, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace combat_test
