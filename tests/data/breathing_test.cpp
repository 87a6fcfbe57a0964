/*
 * Checks how breathing tracks are built, fed and advanced, and how their cooldown runs down.
 * Feeding or a video adds experience up to what the level holds; reaching that makes a
 * breakthrough due, and the breakthrough moves the track to its next row and empties the
 * experience. Most cases use the tracks loaded by the fixture, while the last builds its own from
 * hand-made rows.
 */
#include "engine/core/Log.h"
#include "tests/data/ItemFixture.h"

namespace {

using Game::Scripts::Entity::TiaoXiEntity;
using Game::Scripts::Entity::TiaoXiInfo;

class BreathingTest : public pdtest::ItemDataTest {
 protected:
  // Counted from 0, so track(2) is type 3. It returns a reference, so changes reach the loaded
  // entity.
  TiaoXiInfo& track(size_t i) { return breathing().tiaoxiList.at(i); }
};

TEST_F(BreathingTest, TracksAreBuiltOnePerType) {
  ASSERT_EQ(breathing().tiaoxiList.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(track(i).mCsvTiaoxi.type, static_cast<int>(i) + 1);
    EXPECT_EQ(track(i).mCsvTiaoxi.lv, 1);
    ASSERT_TRUE(track(i).mNextCsvTiaoxi.has_value());
    EXPECT_EQ(track(i).mNextCsvTiaoxi->lv, 2);
    EXPECT_EQ(track(i).maxCount, 3);
    EXPECT_EQ(track(i).currentExp, 0);
  }
}

TEST_F(BreathingTest, FeedingTable) {
  struct Case {
    const char* name;
    int startExp;
    int item, num;
    bool fed;
    int exp;  // after; the level holds 50
    bool due;
  } cases[] = {
      {"two pills", 0, 1008, 2, true, 20, false},
      {"filling the level exactly", 30, 1008, 2, true, 50, true},
      {"the surplus is lost", 45, 1008, 9, true, 50, true},
      {"no pills", 10, 1008, 0, true, 10, false},
      {"a negative count", 10, 1008, -3, false, 10, false},
      {"a pill without experience", 10, 1009, 3, false, 10, false},
      {"an item without a row", 10, 7777, 3, false, 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, so each case starts from an untouched level 1 track. With 10 experience a pill, nine
    // pills on 45 would make 135 and are cut to 50.
    TiaoXiInfo t = track(0);
    t.currentExp = c.startExp;
    EXPECT_EQ(t.UpgradeByItemID(c.item, c.num), c.fed);
    EXPECT_EQ(t.currentExp, c.exp);
    EXPECT_EQ(t.isNeedTupo, c.due);
  }
}

TEST_F(BreathingTest, VideosAddTheirExperienceUpToTheLevel) {
  TiaoXiInfo& t = track(1);
  t.UpgradeByPlay();
  EXPECT_EQ(t.currentExp, 20);
  EXPECT_FALSE(t.isNeedTupo);
  // A video gives 20, so 45 would become 65 and is held at 50.
  t.currentExp = 45;
  t.UpgradeByPlay();
  EXPECT_EQ(t.currentExp, 50);
  EXPECT_TRUE(t.isNeedTupo);
}

TEST_F(BreathingTest, BreakthroughsOnlyWhenDueAndAtTheTop) {
  TiaoXiInfo& t = track(2);
  t.currentExp = 10;
  EXPECT_FALSE(t.TiaoxiTupo()) << "advanced without a due breakthrough";
  EXPECT_EQ(t.mCsvTiaoxi.lv, 1);
  EXPECT_EQ(t.currentExp, 10);

  // Five pills on 10 would make 60, cut to the 50 that level 1 holds. The next levels hold 100 and
  // 150, hence 10 and 15 pills.
  ASSERT_TRUE(t.UpgradeByItemID(1008, 5));
  ASSERT_TRUE(t.TiaoxiTupo());
  EXPECT_EQ(t.mCsvTiaoxi.neigongupId, 302);
  EXPECT_EQ(t.mNextCsvTiaoxi->neigongupId, 303);
  EXPECT_EQ(t.currentExp, 0);
  EXPECT_FALSE(t.isNeedTupo);

  ASSERT_TRUE(t.UpgradeByItemID(1008, 10));
  ASSERT_TRUE(t.TiaoxiTupo());
  EXPECT_EQ(t.mCsvTiaoxi.lv, 3);
  EXPECT_FALSE(t.mNextCsvTiaoxi.has_value());

  ASSERT_TRUE(t.UpgradeByItemID(1008, 15));
  // With no next row the call still succeeds once: it sets isMaxLevel and leaves level and
  // experience alone. The call after it is refused.
  ASSERT_TRUE(t.TiaoxiTupo());
  EXPECT_TRUE(t.isMaxLevel);
  EXPECT_EQ(t.currentExp, 150);
  EXPECT_EQ(t.mCsvTiaoxi.lv, 3);
  EXPECT_FALSE(t.TiaoxiTupo());
}

TEST_F(BreathingTest, CooldownCountsDownBySeconds) {
  breathing().AddCoolTime(-3);
  breathing().OnTimerCut1000();
  EXPECT_EQ(breathing().coolingTime, 0);
  breathing().AddCoolTime(2);
  breathing().OnTimerCut1000();
  breathing().OnTimerCut1000();
  EXPECT_EQ(breathing().coolingTime, 0);
  // One tick more than the cooldown had seconds, to show that it stops at 0.
  breathing().OnTimerCut1000();
  EXPECT_EQ(breathing().coolingTime, 0);
}

TEST_F(BreathingTest, TracksOfUnevenLength) {
  // Types 1, 1, 1, 2, 2, 3, 4: track 1 ends at the third row's level, track 2 at the fifth's.
  const int types[] = {1, 1, 1, 2, 2, 3, 4};
  const int levels[] = {1, 2, 7, 1, 4, 1, 1};
  std::vector<Framework::DataConfig::CsvTiaoXi> rows;
  for (int i = 0; i < 7; ++i) {
    Framework::DataConfig::CsvTiaoXi r;
    r.neigongupId = 900 + i;
    r.type = types[i];
    r.lv = levels[i];
    rows.push_back(r);
  }
  TiaoXiEntity e;
  e.BuildTracks(rows);
  ASSERT_EQ(e.tiaoxiList.size(), 4u);
  // The maximum is the last row's level, not the number of rows: three rows give 7 here.
  EXPECT_EQ(e.tiaoxiList[0].maxCount, 7);
  EXPECT_EQ(e.tiaoxiList[1].maxCount, 4);
  EXPECT_EQ(e.tiaoxiList[2].maxCount, 1);
  EXPECT_EQ(e.tiaoxiList[3].maxCount, 1);
}

}  // namespace
