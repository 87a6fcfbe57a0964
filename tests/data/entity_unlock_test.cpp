#include "data/DataConfig/DataManager.h"
#include "data/Entity/UnlockTest.h"
#include "tests/data/PlayerDataFixture.h"

namespace {

using Game::Scripts::Entity::UnlockTest;

class UnlockRuleTest : public pdtest::PlayerDataTest {};

TEST_F(UnlockRuleTest, StageRuleOpensOncePastTheTowerAndLevelRuleAtItsLevel) {
  const auto& dm = *Framework::DataConfig::DataManager::Instance();
  struct Case {
    const char* rule;
    int level;
    int currentTower;  // 0: progress unknown
    bool open;
    const char* text;  // lock text after the check ("" = left as it was)
  } cases[] = {
      // "Function_Shop": tower 10002 (chapter 1, stage 2).
      {"Function_Shop", 99, 10001, false, "通过主线关卡第1章-第2关解锁"},
      {"Function_Shop", 99, 10002, false, "通过主线关卡第1章-第2关解锁"},  // on the stage, not past it
      {"Function_Shop", 1, 10003, true, ""},
      {"Function_Shop", 1, 10101, true, ""},  // a later chapter
      {"Function_Shop", 99, 0, false, "通过主线关卡第1章-第2关解锁"},
      // "Function_Role": no tower, level 5.
      {"Function_Role", 4, 10101, false, "角色等级达到5级解锁"},
      {"Function_Role", 5, 10001, true, ""},
      // No such rule: closed, logged.
      {"Function_Nothing", 99, 10101, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " " + std::to_string(c.level) + " " + std::to_string(c.currentTower));
    std::string text;
    engine::LogCapture log;
    EXPECT_EQ(UnlockTest::Check(c.rule, c.level, c.currentTower ? dm.GetTowerById(c.currentTower) : nullptr, text),
              c.open);
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(UnlockRuleTest, CurrentStageComesFromTheSavedProgress) {
  EXPECT_EQ(UnlockTest::CurrentMainLine(), nullptr);
  store->SetInt("local_save_game_level", 10003);
  ASSERT_NE(UnlockTest::CurrentMainLine(), nullptr);
  EXPECT_EQ(UnlockTest::CurrentMainLine()->towerId, 10003);
}

}  // namespace
