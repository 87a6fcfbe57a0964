#include <cstdint>
#include <string>
#include <vector>

#include "data/DataSource/DsKey.h"
#include "data/Entity/SignInEntity.h"
#include "engine/core/Log.h"
#include "tests/data/ItemFixture.h"

namespace {

using Framework::DataSource::DsKey;
using Game::Scripts::Entity::SignInEntity;

class SignInTest : public pdtest::Probed<pdtest::ItemDataTest> {
 protected:
  const char* Config() const override {
    static const std::string text = [] {
      auto doc = nlohmann::ordered_json::parse(pdtest::ItemConfigText());
      doc["coefList"].push_back({{"coefId", "Function_LoginGame"}, {"param1", 10003}, {"param2", 5}});
      return doc.dump();
    }();
    return text.c_str();
  }
  SignInEntity& signIn() { return *ds->SignInData(); }
  void At(const char* now) { ASSERT_TRUE(engine_->clock().SetSimulatedLocal(now)); }
  std::string LastLogin() const { return store->GetString(SignInEntity::lastLogin, ""); }
  int Counter() const { return store->GetInt(SignInEntity::continuousLoginNum, -1); }
  // The saved entity, as a restart would read it.
  nlohmann::json Saved() const { return nlohmann::json::parse(store->GetString(DsKey::SignInNum, "{}")); }
  // Opens the chapter screen at `now` after the pop-up has paid any waiting reward.
  void OpenAt(const char* now) {
    At(now);
    signIn().isAward = false;
    signIn().UpSignIn();
  }
};

TEST_F(SignInTest, ANewPlayerHasARewardWaitingOnTheFirstDay) {
  At("2026-03-01T10:00:00");
  signIn().UpSignIn();
  EXPECT_TRUE(signIn().isAward);
  EXPECT_EQ(Counter(), 0);
  EXPECT_EQ(signIn().continuousLoginNums, 1);
  EXPECT_EQ(signIn().signInNum, 1);
  EXPECT_EQ(LastLogin(), "20260301");
}

TEST_F(SignInTest, EachNewCalendarDayCountsOnce) {
  struct Step {
    const char* now;
    bool newDay;
    int counter;
  };
  // From a first sign-in at 10:00 on 2026-03-01 (counter 0).
  const Step steps[] = {
      {"2026-03-01T23:59:59", false, 0},  // twice on one day
      {"2026-03-02T00:00:01", true, 1},   // just past midnight
      {"2026-03-02T18:00:00", false, 1},
      {"2026-03-05T09:00:00", true, 2},   // three days away count like one
      {"2026-12-31T23:00:00", true, 3},   // across a year's end
      {"2027-01-01T00:30:00", true, 4},
  };
  At("2026-03-01T10:00:00");
  signIn().UpSignIn();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.now);
    OpenAt(s.now);
    EXPECT_EQ(signIn().isAward, s.newDay);
    EXPECT_EQ(Counter(), s.counter);
    EXPECT_EQ(signIn().continuousLoginNums, s.counter + 1);
  }
  EXPECT_EQ(LastLogin(), "20270101");
}

TEST_F(SignInTest, TheWeekEndsAtTheEighthDayAndTheCountGoesOn) {
  store->SetString(SignInEntity::lastLogin, "20260301");
  store->SetInt(SignInEntity::continuousLoginNum, 6);
  const struct {
    const char* now;
    int nums;
  } days[] = {{"2026-03-02T08:00:00", 0}, {"2026-03-03T08:00:00", 9}, {"2026-03-04T08:00:00", 10}};
  for (const auto& d : days) {
    SCOPED_TRACE(d.now);
    OpenAt(d.now);
    EXPECT_TRUE(signIn().isAward);
    EXPECT_EQ(signIn().continuousLoginNums, d.nums);
    EXPECT_EQ(signIn().signInNum, d.nums);
  }
}

// A counter at the top of its type (a save edited by hand) stays there: it neither wraps to a
// negative count nor stops the day from being counted.
TEST_F(SignInTest, ACounterAtItsTopStaysThere) {
  store->SetString(SignInEntity::lastLogin, "20260301");
  store->SetInt(SignInEntity::continuousLoginNum, INT32_MAX);
  for (const char* now : {"2026-03-01T20:00:00", "2026-03-02T08:00:00"}) {
    SCOPED_TRACE(now);
    OpenAt(now);
    EXPECT_EQ(Counter(), INT32_MAX);
    EXPECT_EQ(signIn().continuousLoginNums, INT32_MAX);
  }
  EXPECT_TRUE(signIn().isAward) << "the new day still counts";
  signIn().ContinuousDaysAdd();
  EXPECT_EQ(Counter(), INT32_MAX);
}

TEST_F(SignInTest, AClockSetBackIsNoNewDayEitherWay) {
  At("2026-03-10T12:00:00");
  signIn().UpSignIn();
  OpenAt("2026-03-08T12:00:00");
  EXPECT_FALSE(signIn().isAward);
  EXPECT_EQ(Counter(), 0);
  EXPECT_EQ(LastLogin(), "20260308") << "the date follows the clock";
  OpenAt("2026-03-10T20:00:00");  // the clock put right again: the 10th has counted already
  EXPECT_FALSE(signIn().isAward);
  EXPECT_EQ(Counter(), 0);
  OpenAt("2026-03-11T07:00:00");
  EXPECT_TRUE(signIn().isAward);
  EXPECT_EQ(Counter(), 1);
}

// Sequences of the clock over one player's sign-ins: each day counts at most once, and a date
// stored under a clock set far ahead refuses none of the real days after it.
TEST_F(SignInTest, EveryDayCountsOnceWhereverTheClockWent) {
  struct Step {
    const char* now;
    bool newDay;
  };
  const struct {
    const char* what;
    std::vector<Step> steps;
  } sequences[] = {
      {"years ahead, then the real days",
       {{"2031-06-01T12:00:00", true}, {"2026-03-02T09:00:00", true}, {"2026-03-03T09:00:00", true},
        {"2031-06-01T13:00:00", false}, {"2026-03-04T09:00:00", true}}},
      {"back and forth between two days",
       {{"2026-03-03T12:00:00", true}, {"2026-03-01T12:00:00", false}, {"2026-03-03T13:00:00", false},
        {"2026-03-01T14:00:00", false}, {"2026-03-04T08:00:00", true}}},
      {"a day ahead, back, then that day for real",
       {{"2026-03-05T12:00:00", true}, {"2026-03-02T12:00:00", true}, {"2026-03-03T12:00:00", true},
        {"2026-03-05T08:00:00", false}, {"2026-03-06T08:00:00", true}}},
      {"back before every day seen",
       {{"2020-01-01T12:00:00", false}, {"2026-03-01T18:00:00", false}, {"2026-03-02T08:00:00", true}}},
  };
  for (const auto& sequence : sequences) {
    SCOPED_TRACE(sequence.what);
    // Signed in on the 1st.
    store->DeleteKey(SignInEntity::signInDays);
    store->SetString(SignInEntity::lastLogin, "20260301");
    store->SetInt(SignInEntity::continuousLoginNum, 0);
    int counted = 0;
    for (const Step& s : sequence.steps) {
      SCOPED_TRACE(s.now);
      OpenAt(s.now);
      EXPECT_EQ(signIn().isAward, s.newDay);
      if (s.newDay) ++counted;
      EXPECT_EQ(Counter(), counted);
      const std::string date(s.now);
      EXPECT_EQ(LastLogin(), date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2)) << "the date follows the clock";
    }
  }
}

TEST_F(SignInTest, ADamagedDateStartsANewDayAndIsRepaired) {
  for (const char* damaged : {"2026031", "202603011", "2026-3-1", "abcdefgh", "20261301", "20260230", "00000101"}) {
    SCOPED_TRACE(damaged);
    engine::LogCapture log;
    store->SetString(SignInEntity::lastLogin, damaged);
    store->SetInt(SignInEntity::continuousLoginNum, 2);
    OpenAt("2026-03-01T10:00:00");
    EXPECT_TRUE(signIn().isAward);
    EXPECT_EQ(Counter(), 3);
    EXPECT_EQ(LastLogin(), "20260301");
    EXPECT_TRUE(log.ContainsError(damaged));
  }
  store->SetString(SignInEntity::lastLogin, "   ");
  OpenAt("2026-03-01T10:00:00");
  EXPECT_TRUE(signIn().isAward) << "a blank date is a new player's";
}

TEST_F(SignInTest, TheDayAndTheWaitingRewardAreSavedInOneTransaction) {
  At("2026-03-01T10:00:00");
  signIn().UpSignIn();
  signIn().isAward = false;
  ASSERT_TRUE(signIn().saveToLocal());  // the pop-up paid the day

  At("2026-03-02T10:00:00");
  const int batches = probe->batches;
  probe->stringWrites.clear();
  signIn().UpSignIn();
  EXPECT_EQ(probe->batches, batches + 1);
  // "lastLogin", "signInDays" and the entity.
  ASSERT_EQ(probe->stringWrites.size(), 3u);
  for (const auto& w : probe->stringWrites) EXPECT_TRUE(w.inBatch) << w.key;
  // Without any later save, a restart finds the new day and its waiting reward together.
  EXPECT_EQ(LastLogin(), "20260302");
  EXPECT_EQ(Saved().value("isAward", false), true);

  // A failed transaction lands nothing; the day stays counted in play and lands, once, with the
  // next save, however often the screen opens meanwhile.
  signIn().isAward = false;
  ASSERT_TRUE(signIn().saveToLocal());
  At("2026-03-03T10:00:00");
  probe->failWrites = true;
  {
    engine::LogCapture log;
    signIn().UpSignIn();
    EXPECT_TRUE(log.ContainsError("sign-in day"));
  }
  EXPECT_TRUE(signIn().isAward);
  EXPECT_EQ(Counter(), 1);
  EXPECT_EQ(LastLogin(), "20260302");
  EXPECT_EQ(Saved().value("isAward", true), false);
  probe->failWrites = false;
  signIn().UpSignIn();
  EXPECT_TRUE(signIn().isAward);
  EXPECT_EQ(Counter(), 2);
  EXPECT_EQ(LastLogin(), "20260303");
  EXPECT_EQ(Saved().value("isAward", false), true);
}

TEST_F(SignInTest, TwoRunsOnConsecutiveDaysSignInOnceEach) {
  // Each run: the chapter screen opens twice, the pop-up pays what waits, the game quits.
  int paid = 0;
  for (const char* now : {"2026-03-01T21:00:00", "2026-03-02T08:00:00"}) {
    SCOPED_TRACE(now);
    At(now);
    for (int open = 0; open < 2; ++open) {
      signIn().UpSignIn();
      if (signIn().isAward) {
        ++paid;
        signIn().isAward = false;
      }
    }
    ASSERT_TRUE(ds->saveAll());
    Restart();
    ds = Framework::DataSource::LobbyDS::Instance();
    ds->InIt();
  }
  EXPECT_EQ(paid, 2);
  EXPECT_EQ(Counter(), 1);
  EXPECT_FALSE(signIn().isAward);
}

TEST_F(SignInTest, TheFeatureOpensPastItsMainLineLevel) {
  // "Function_LoginGame" names level 10003, chapter 1 group 3 (its player level is not consulted).
  player().lvPlayer = 99;
  const struct {
    int currentLevel;
    bool open;
    const char* tip;
  } cases[] = {{10002, false, "通过主线关卡第1章-第3关解锁"},
               {10003, false, "通过主线关卡第1章-第3关解锁"},
               {10101, true, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.currentLevel);
    store->SetInt("local_save_game_level", c.currentLevel);
    signIn().CanTip_qd.clear();
    EXPECT_EQ(signIn().GetIsCanUse_signIn(), c.open);
    EXPECT_EQ(signIn().CanTip_qd, c.tip);
  }
}

}  // namespace
