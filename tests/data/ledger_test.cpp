// The ledger of player actions: what one action debits, credits, stamps and counts lands in the
// store in one transaction at its end, or, when that transaction fails, not at all until the next
// save lands all of it; nested actions join; stored moments never move backwards; the change
// events go out after the commit, each once; a hold keeps an action open across frames.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/DataSource/DsKey.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/SettingManager.h"
#include "data/DataSource/UnitEntityManger.h"
#include "data/Entity/SkillEntity.h"
#include "data/Manager/ItemManager.h"
#include "engine/core/Log.h"
#include "tests/data/ItemFixture.h"

namespace {

using Framework::DataSource::DsKey;
using Framework::DataSource::Ledger;
using Framework::DataSource::SettingManager;
using Framework::DataSource::UnitEntityManger;
using Game::Scripts::Game::Manager::ItemManager;

constexpr const char* kLevelKey = "local_save_game_level";
constexpr const char* kStampKey = "claimedAt";
constexpr const char* kCountKey = "claims";
constexpr int kKey = 1005;

class LedgerTest : public pdtest::Probed<pdtest::ItemDataTest> {
 protected:
  void SetUp() override {
    Probed::SetUp();
    player().AddCoinJade(100);
    UnitEntityManger::Instance()->SaveAll();  // the run's start and the jade, settled
    Drain();
  }
  Ledger& ledger() { return *Ledger::Current(); }
  static SettingManager& settings() { return *SettingManager::Instance(); }
  // An entity's text as a restart would read it.
  nlohmann::json Stored(const char* key) const { return nlohmann::json::parse(store->GetString(key, "{}"), nullptr, false); }
  int StoredCoin(const char* field) const { return Stored(DsKey::PlayerMain).value(field, -1); }
  int StoredKeys() const {
    int n = 0;
    for (const auto& entry : Stored(DsKey::PlayerBag).value("m_allItemList", nlohmann::json::array()))
      if (entry.value("itemId", 0) == kKey) n += std::max(entry.value("currentItemNum", 1), 1);
    return n;
  }
};

// One of each kind of change an action makes, with what the store shows once it has landed.
struct Part {
  const char* what;
  std::function<void()> apply;
  std::function<bool()> landed;
};

TEST_F(LedgerTest, EveryPartOfAnActionLandsWithTheOthersInOneTransactionAtItsEnd) {
  const std::vector<Part> parts = {
      {"a debit", [this] { player().CutCoinJade(30); },
       [this] { return StoredCoin("coinJade") == 70 && StoredCoin("maxCutCoinJade") == 30; }},
      {"a credit", [this] { player().AddCoinMagic(50); },
       [this] { return StoredCoin("coinMagic") == 50; }},
      {"items into the bag", [] { ItemManager::Instance()->AddPlayerCoinByID(kKey, 2); },
       [this] { return StoredKeys() == 2; }},
      {"a stamp", [this] { ledger().Stamp(kStampKey, 1234); },
       [this] { return store->GetString(kStampKey, "") == "1234"; }},
      {"a counter", [this] { ledger().Count(kCountKey, 1); },
       [this] { return store->GetInt(kCountKey, 0) == 1; }},
      {"a plain preference", [] { settings().SetInt(kLevelKey, 10002); },
       [this] { return store->GetInt(kLevelKey, 0) == 10002; }},
      {"an entity's own save", [this] { sundry().maxContinuousHurt = 9; sundry().saveToLocal(); },
       [this] { return Stored(DsKey::PlayerSundry).value("maxContinuousHurt", 0) == 9; }},
  };
  const int batches = probe->batches, commits = probe->commits;
  {
    Ledger::Action claim("test claim");
    for (const Part& p : parts) p.apply();
    for (const Part& p : parts) EXPECT_FALSE(p.landed()) << p.what << " landed before the action's end";
    // The action's own reads see what it staged.
    EXPECT_EQ(settings().GetInt(kLevelKey, 0), 10002);
    EXPECT_EQ(settings().GetInt(kCountKey, 0), 1);
    EXPECT_EQ(settings().GetString(kStampKey, ""), "1234");
  }
  for (const Part& p : parts) EXPECT_TRUE(p.landed()) << p.what;
  EXPECT_EQ(probe->batches, batches + 1);
  EXPECT_EQ(probe->commits, commits + 1);
  // A restart reads the whole action back.
  Restart();
  ds = Framework::DataSource::LobbyDS::Instance();
  ds->InIt();
  EXPECT_EQ(player().coinJade, 70);
  EXPECT_EQ(player().coinMagic, 50);
  EXPECT_EQ(bag().GetItemNumByItemID(kKey), 2);
  EXPECT_EQ(sundry().maxContinuousHurt, 9);
}

// Whichever write of the transaction fails, the store keeps its state from before the action;
// the action stays applied in play, its reads see it, its events went out once, and the next
// save lands all of it together.
TEST_F(LedgerTest, AFailedCommitLandsNothingAndTheNextSaveLandsTheWholeAction) {
  struct Case {
    const char* what;
    int failAfter;  // text writes that still succeed; -2: every write fails
  };
  const Case cases[] = {{"the stamp", 0}, {"the player record", 1}, {"the bag", 2}, {"every write", -2}};
  pdtest::EventCounter sync(Framework::Events::SyncMainPlayer);
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++round;
    const std::string jadeBefore = store->GetString(DsKey::PlayerMain, "");
    const std::string bagBefore = store->GetString(DsKey::PlayerBag, "");
    const std::string stampBefore = store->GetString(kStampKey, "none");
    const int countBefore = store->GetInt(kCountKey, 0);
    const int jade = player().coinJade;
    sync.count = 0;
    if (c.failAfter == -2)
      probe->failWrites = true;
    else
      probe->failAfterWrites = c.failAfter;
    bool ok = true;
    {
      engine::LogCapture log;
      Ledger::Action claim("failing claim");
      player().CutCoinJade(1);
      player().AddCoinMagic(2);
      ItemManager::Instance()->AddPlayerCoinByID(kKey, 1);
      ledger().Stamp(kStampKey, 1000 * round);
      ledger().Count(kCountKey, 1);
      ok = claim.Close();
      EXPECT_TRUE(log.ContainsError("could not be saved"));
    }
    probe->failWrites = false;
    probe->failAfterWrites = -1;
    EXPECT_FALSE(ok);
    EXPECT_EQ(store->GetString(DsKey::PlayerMain, ""), jadeBefore);
    EXPECT_EQ(store->GetString(DsKey::PlayerBag, ""), bagBefore);
    EXPECT_EQ(store->GetString(kStampKey, "none"), stampBefore);
    EXPECT_EQ(store->GetInt(kCountKey, 0), countBefore);
    EXPECT_EQ(player().coinJade, jade - 1) << "the action stays applied in play";
    EXPECT_EQ(settings().GetString(kStampKey, ""), std::to_string(1000 * round));
    EXPECT_EQ(settings().GetInt(kCountKey, 0), countBefore + 1);
    Drain();
    EXPECT_EQ(sync.count, 2);

    const int batches = probe->batches;
    EXPECT_GT(UnitEntityManger::Instance()->SaveAll(), 0u);
    EXPECT_EQ(probe->batches, batches + 1);
    EXPECT_EQ(StoredCoin("coinJade"), jade - 1);
    EXPECT_EQ(StoredKeys(), round);
    EXPECT_EQ(store->GetString(kStampKey, ""), std::to_string(1000 * round));
    EXPECT_EQ(store->GetInt(kCountKey, 0), countBefore + 1);
    Drain();
    EXPECT_EQ(sync.count, 2) << "the retry sends no event again";
  }
}

// A scope inside an action, and an operation that is an action of its own (a level-up), join the
// outermost one: nothing lands and no event goes out before its end.
TEST_F(LedgerTest, NestedActionsJoinTheOutermost) {
  pdtest::EventCounter sync(Framework::Events::SyncMainPlayer);
  player().AddCoinMagic(300);
  UnitEntityManger::Instance()->SaveAll();
  Drain();
  sync.count = 0;
  const int batches = probe->batches;
  {
    Ledger::Action outer("chest and level-up");
    player().AddCoinJade(5);
    {
      Ledger::Action inner("inner");
      ItemManager::Instance()->AddPlayerCoinByID(kKey, 1);
      EXPECT_TRUE(inner.Close()) << "a joined scope reports no failure";
    }
    ASSERT_TRUE(player().LevelUp());
    EXPECT_EQ(probe->batches, batches);
    EXPECT_EQ(StoredCoin("coinJade"), 100);
    EXPECT_EQ(StoredCoin("lvPlayer"), 1);
    Drain();
    EXPECT_EQ(sync.count, 0);
  }
  EXPECT_EQ(probe->batches, batches + 1);
  EXPECT_EQ(StoredCoin("coinJade"), 105);
  EXPECT_EQ(StoredCoin("lvPlayer"), 2);
  EXPECT_EQ(StoredCoin("coinMagic"), 300 - 180);
  EXPECT_EQ(StoredKeys(), 1);
  Drain();
  EXPECT_EQ(sync.count, 2);
}

TEST_F(LedgerTest, AStampNeverMovesAStoredMomentBackwards) {
  struct Case {
    const char* what;
    std::optional<std::string> stored;
    int64_t stamp;
    const char* kept;
  };
  const Case cases[] = {
      {"nothing stored", std::nullopt, 500, "500"},
      {"a later moment", "400", 500, "500"},
      {"an earlier moment", "600", 500, "600"},
      {"the same moment", "500", 500, "500"},
      {"a text that is no moment", "soon", 500, "500"},
      {"a number with more after it", "700x", 500, "500"},
  };
  for (bool inAction : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (inAction ? ", in an action" : ", on its own"));
      store->DeleteKey(kStampKey);
      if (c.stored) store->SetString(kStampKey, *c.stored);
      {
        std::optional<Ledger::Action> action;
        if (inAction) action.emplace("stamp");
        ledger().Stamp(kStampKey, c.stamp);
      }
      EXPECT_EQ(store->GetString(kStampKey, ""), c.kept);
    }
  }
  // Within one action a later stamp stays against an earlier one after it.
  {
    Ledger::Action twice("two stamps");
    ledger().Stamp(kStampKey, 900);
    ledger().Stamp(kStampKey, 800);
  }
  EXPECT_EQ(store->GetString(kStampKey, ""), "900");
  // A moment an entity keeps.
  int64_t field = 900;
  EXPECT_EQ(Ledger::Stamp(field, 800), 900);
  EXPECT_EQ(Ledger::Stamp(field, 1000), 1000);
  EXPECT_EQ(field, 1000);
}

// Each change event of an action is delivered once, after the commit: a listener already finds the
// store changed.
TEST_F(LedgerTest, ChangeEventsGoOutAfterTheCommitEachOnce) {
  struct Heard : Framework::Common::ListenerOwner {
    std::vector<std::string> seen;
  } heard;
  auto* bus = Framework::Manager::EventManager::Instance();
  bus->AddListener(Framework::Events::SyncMainPlayer, &heard, "sync",
                   [&](const auto&...) { heard.seen.push_back("sync jade " + std::to_string(StoredCoin("coinJade"))); });
  bus->AddListener(Framework::Events::PlayerChangeItem, &heard, "bag",
                   [&](const auto&...) { heard.seen.push_back("bag keys " + std::to_string(StoredKeys())); });
  {
    Ledger::Action claim("claim");
    player().AddCoinJade(7);
    ItemManager::Instance()->AddPlayerCoinByID(kKey, 3);
    player().AddCoinJade(1);
    Drain();
    EXPECT_TRUE(heard.seen.empty()) << "nothing is announced inside the action";
  }
  Drain();
  EXPECT_EQ(heard.seen, (std::vector<std::string>{"sync jade 108", "bag keys 3", "sync jade 108"}));
  // Outside an action a change is announced at once, as before.
  heard.seen.clear();
  player().AddCoinJade(2);
  Drain();
  EXPECT_EQ(heard.seen, (std::vector<std::string>{"sync jade 108"}));
}

// A hold keeps the action open after its scope: the level's end stages the progress, the
// periodic and focus saves wait, and the claim that releases the hold lands it all together.
TEST_F(LedgerTest, AHeldActionWaitsForItsReleaseAndTheSavesWaitWithIt) {
  {
    Ledger::Action end("level end");
    ledger().Hold(Ledger::kVictoryHold, "GameOverView");
    settings().SetInt(kLevelKey, 10002);
    ledger().Count(kCountKey, 1);
  }
  EXPECT_TRUE(ledger().IsOpen());
  EXPECT_FALSE(store->HasKey(kLevelKey));
  EXPECT_EQ(settings().GetInt(kLevelKey, 0), 10002);
  sundry().maxContinuousHurt = 4;  // changed meanwhile, as the group's counters are
  const int batches = probe->batches;
  auto* saver = UnitEntityManger::Instance();
  saver->AutoSaveTick(UnitEntityManger::kAutoSaveSeconds + 1);
  saver->SaveOnFocusLoss(false);
  EXPECT_EQ(saver->SaveAll(), 0u);
  EXPECT_TRUE(Framework::DataSource::LobbyDS::Instance()->saveAll());
  EXPECT_EQ(probe->batches, batches) << "no save splits the held action";
  {
    Ledger::Action claim("claim");
    ledger().Release(Ledger::kVictoryHold);
    player().AddCoinMagic(40);
  }
  EXPECT_FALSE(ledger().IsOpen());
  EXPECT_EQ(probe->batches, batches + 1);
  EXPECT_EQ(store->GetInt(kLevelKey, 0), 10002);
  EXPECT_EQ(store->GetInt(kCountKey, 0), 1);
  EXPECT_EQ(StoredCoin("coinMagic"), 40);
  EXPECT_EQ(Stored(DsKey::PlayerSundry).value("maxContinuousHurt", 0), 4);
  // Releasing the last hold outside any scope commits as well.
  ledger().Hold("other");
  settings().SetInt(kLevelKey, 10003);
  ledger().Release("other");
  EXPECT_EQ(store->GetInt(kLevelKey, 0), 10003);
}

// A hold left open is settled: when the view it waits for cannot open, or at quit. Its settler
// runs in the same action as what the hold staged.
TEST_F(LedgerTest, AWaitingHoldIsSettledWhenItsViewCannotOpenOrAtQuit) {
  struct Case {
    const char* what;
    std::function<void()> trigger;
    bool settled;
  };
  const Case cases[] = {
      {"another view cannot open", [this] { ledger().ViewCannotOpen("SomeOtherView"); }, false},
      {"its view cannot open", [this] { ledger().ViewCannotOpen("GameOverView"); }, true},
      {"the game quits", [this] { ds->SaveApplicationQuit(); }, true},
  };
  int magic = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store->DeleteKey(kLevelKey);
    std::vector<Ledger::SettleReason> settledFor;
    ledger().SetSettler(Ledger::kVictoryHold, [&](Ledger::SettleReason why) {
      settledFor.push_back(why);
      player().AddCoinMagic(25);
    });
    {
      Ledger::Action end("level end");
      ledger().Hold(Ledger::kVictoryHold, "GameOverView");
      settings().SetInt(kLevelKey, 10002);
    }
    const int batches = probe->batches;
    {
      engine::LogCapture log;
      c.trigger();
    }
    if (!c.settled) {
      EXPECT_TRUE(ledger().Holds(Ledger::kVictoryHold));
      EXPECT_TRUE(settledFor.empty());
      EXPECT_FALSE(store->HasKey(kLevelKey));
      ledger().Release(Ledger::kVictoryHold);  // the claim after all
      continue;
    }
    magic += 25;
    EXPECT_FALSE(ledger().Holds(Ledger::kVictoryHold));
    ASSERT_EQ(settledFor.size(), 1u);
    EXPECT_EQ(probe->batches, batches + 1) << "the settlement and the held progress in one transaction";
    EXPECT_EQ(store->GetInt(kLevelKey, 0), 10002);
    EXPECT_EQ(StoredCoin("coinMagic"), magic);
  }
}

// Values a failed commit left are read until they land, and a write that goes straight to the
// store after it replaces them for good.
TEST_F(LedgerTest, ALaterWriteReplacesAValueAFailedCommitLeft) {
  probe->failWrites = true;
  {
    engine::LogCapture log;
    Ledger::Action a("failing");
    settings().SetInt(kLevelKey, 1);
  }
  probe->failWrites = false;
  EXPECT_FALSE(store->HasKey(kLevelKey));
  EXPECT_TRUE(settings().HasKey(kLevelKey));
  EXPECT_EQ(settings().GetInt(kLevelKey, 0), 1);
  EXPECT_TRUE(settings().SetInt(kLevelKey, 2));
  EXPECT_EQ(store->GetInt(kLevelKey, 0), 2);
  UnitEntityManger::Instance()->SaveAll();
  EXPECT_EQ(store->GetInt(kLevelKey, 0), 2) << "the stale value does not land over the newer one";
  EXPECT_FALSE(ledger().HasPending());
}

}  // namespace
