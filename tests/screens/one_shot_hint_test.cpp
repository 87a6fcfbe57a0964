// The tutorial's one-shot help bubbles of the qi-gathering, refining and re-roll screens: each
// shows while its preference is 0 and never again once the deed is done.
#include <gtest/gtest.h>

#include <string>

#include "data/DataSource/Ledger.h"
#include "engine/prefs/PreferenceStore.h"
#include "screens/Tutorial/OneShotHint.h"
#include "ScreensWorld.h"

namespace {

using namespace Game::Scripts::Game::UIViews;

class OneShotHintTest : public screenstest::ScreensWorldTest {
 protected:
  void SetUp() override { LoadPlayer(); }
  engine::PreferenceStore* Store() { return engine->Get<engine::PreferenceStore>(); }
};

TEST_F(OneShotHintTest, EachBubbleShowsUntilItsDeedIsDoneAndTheKeysStayApart) {
  const struct Case {
    const OneShotHint* hint;
    const char* key;
  } cases[] = {{&kJuQiHint, "yindao_juqi"}, {&kJingLianHint, "yindao_jinglian"}, {&kXiLianHint, "yindao_xilian"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.hint->key, c.key);
    EXPECT_FALSE(c.hint->text.empty());
    EXPECT_TRUE(HintPending(*c.hint)) << "a new installation shows the bubble";
    EXPECT_TRUE(HintPending(*c.hint)) << "reading does not spend it";
    HintDone(*c.hint);
    EXPECT_FALSE(HintPending(*c.hint));
    EXPECT_EQ(Store()->GetInt(c.key, 0), 1);
  }
  // Done is done for good: a second deed changes nothing, the other keys were untouched before.
  HintDone(kJuQiHint);
  EXPECT_EQ(Store()->GetInt("yindao_juqi", 0), 1);
}

TEST_F(OneShotHintTest, TakingABubbleAnswersOnceAndAnOldInstallationsValueHolds) {
  EXPECT_TRUE(TakeHint(kXiLianHint));
  EXPECT_FALSE(TakeHint(kXiLianHint));
  EXPECT_TRUE(HintPending(kJingLianHint));
  // A value other than 0 counts as done, as the screens read it.
  Store()->SetInt("yindao_jinglian", 7);
  EXPECT_FALSE(HintPending(kJingLianHint));
}

TEST_F(OneShotHintTest, ADeedInsideAPlayerActionLandsWithItsCommit) {
  {
    Framework::DataSource::Ledger::Action action("refine");
    HintDone(kJingLianHint);
    EXPECT_FALSE(HintPending(kJingLianHint)) << "the staged value is read";
    EXPECT_EQ(Store()->GetInt("yindao_jinglian", 0), 0) << "nothing lands before the commit";
  }
  EXPECT_EQ(Store()->GetInt("yindao_jinglian", 0), 1);
}

}  // namespace
