// The whole game in one process, played by the scripted player through the real input path: how a
// battle ends and what it leaves in the player's data. A won group is claimed for exactly its
// rewards and the currency packs picked up on the way; a death ends by a revive or by the return
// to the lobby; a pause ends by leaving with what was picked up so far; and after the exit no
// goods, no delayed defeat and no result screen act any more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "actors/Manager/GameSceneItemDropManager.h"
#include "actors/Manager/GameSceneLeadDataManager.h"
#include "app/Launch/AutoPlayer.h"
#include "app/Launch/BattleEntry.h"
#include "app/Launch/ScriptedPress.h"
#include "app/Launch/Startup.h"
#include "PastTutorial.h"
#include "battle/Events.h"
#include "battle/Manager/GameModule.h"
#include "battle/Views/MainGameView.h"
#include "data/DataConfig/CsvRows.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/WizardEntity.h"
#include "engine/assets/AssetStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "framework/Views/CommonHintView.h"
#include "screens/Views/GameOverView.h"
#include "screens/Views/GamePauseView.h"
#include "tests/kit/World.h"

namespace {

using Framework::AutoPlayer;
using Framework::DataConfig::DataManager;
using Game::Scripts::Game::Manager::GameLevelDataManager;
using Game::Scripts::Game::Manager::GameSceneItemDropManager;
using Game::Scripts::Game::Manager::GameSceneLeadDataManager;

struct Event {
  int64_t frame;
  std::string name;
  nlohmann::json payload;
};

// Cultivation and jade.
struct Coins {
  int64_t magic = 0, jade = 0;
  bool operator==(const Coins&) const = default;
  Coins operator+(const Coins& o) const { return {magic + o.magic, jade + o.jade}; }
  Coins operator-(const Coins& o) const { return {magic - o.magic, jade - o.jade}; }
};
std::ostream& operator<<(std::ostream& os, const Coins& c) {
  return os << "{cultivation " << c.magic << ", jade " << c.jade << "}";
}

constexpr int kCultivationType = 2;
constexpr int kJadeType = 3;

// What one goods picked up is worth: a currency pack names its currency item and amount.
Coins PackValue(int itemId) {
  const auto* item = DataManager::Instance()->GetItemById(itemId);
  if (!item || (item->itemType != 7 && item->itemType != 8) || item->privateData.size() < 2) return {};
  const auto* currency = DataManager::Instance()->GetItemById(item->privateData[0]);
  if (!currency) return {};
  if (currency->itemType == kCultivationType) return {item->privateData[1], 0};
  if (currency->itemType == kJadeType) return {0, item->privateData[1]};
  return {};
}

Coins Worth(const std::vector<int>& items) {
  Coins sum;
  for (int id : items) sum = sum + PackValue(id);
  return sum;
}

// The currencies among a level row's rewards.
Coins RowRewards(int towerId) {
  const auto* row = DataManager::Instance()->GetTowerById(towerId);
  Coins out;
  for (size_t i = 0; row && i + 1 < row->rewardItems.size(); i += 2) {
    const auto* item = DataManager::Instance()->GetItemById(row->rewardItems[i]);
    if (item && item->itemType == kCultivationType) out.magic += row->rewardItems[i + 1];
    if (item && item->itemType == kJadeType) out.jade += row->rewardItems[i + 1];
  }
  return out;
}

class BattleEnd : public fwtest::WorldTest {
 protected:
  ~BattleEnd() override { player.reset(); }

  // A new player's game from start-up straight into `level`, with the scripted player armed;
  // `progress` (when set) is the level the player has reached, set as the battle starts.
  void Boot(int level, int progress = 0) {
    engine->clock().SetSimulatedLocal("2026-03-02T10:00:00");
    engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    engine::InstallAssetStore(*engine, GAME_ASSET_DIR);
    Framework::InstallGame(*engine);
    apptest::PastTutorial(*engine);
    Framework::InstallBattleEntry(*engine, level, false);
    player = std::make_unique<AutoPlayer>(*engine, false);
    Bus()->SetDeliveryObserver([this, progress](const Framework::Manager::EventBase& e) {
      std::string name(e.EventName());
      if (name == "Lobby_ShowGo" || name == "Lobby_CloseDialog") {
        const auto payload = nlohmann::json::parse(e.PayloadJson(), nullptr, false);
        if (payload.is_object()) name += " " + payload.value("UIName", "");
      }
      if (name == "OnStartGame" && !started) {
        started = true;
        before = Now();
        if (progress > 0) {
          auto* levels = GameLevelDataManager::Instance();
          levels->SetCurrentLevelGroupValue(DataManager::Instance()->GetTowerById(progress)->groupTower);
          levels->SetCurrentLevelValue(progress);
        }
      }
      events.push_back({engine->time().frameCount, name, nlohmann::json::parse(e.PayloadJson(), nullptr, false)});
    });
    ASSERT_TRUE(Framework::LoadStartScene());
  }

  // Frames with the scripted player's step before each, until `done` holds; false at the limit.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      player->Frame();
      engine->Frame();
      if (done()) return true;
    }
    return false;
  }
  void RunSeconds(float seconds) {
    RunUntil([] { return false; }, static_cast<int>(seconds * 60));
  }
  bool Seen(const std::string& name, size_t from = 0) const { return Index(name, from) >= 0; }
  int Index(const std::string& name, size_t from = 0) const {
    for (size_t i = from; i < events.size(); ++i)
      if (events[i].name == name) return static_cast<int>(i);
    return -1;
  }
  int Count(const std::string& name, size_t from = 0) const {
    return static_cast<int>(std::count_if(events.begin() + static_cast<long>(std::min(from, events.size())), events.end(),
                                          [&](const Event& e) { return e.name == name; }));
  }
  // The goods picked up between two points of the record.
  std::vector<int> Pickups(size_t from, size_t to) const {
    std::vector<int> out;
    for (size_t i = from; i < std::min(to, events.size()); ++i)
      if (events[i].name == "OnPickupEnemyJackReward") out.push_back(events[i].payload["ItemId"].get<int>());
    return out;
  }
  // The record index of the n-th (from 1) event of this name; -1 when none.
  int Nth(const std::string& name, int n) const {
    int at = -1;
    for (int k = 0; k < n; ++k)
      if ((at = Index(name, static_cast<size_t>(at + 1))) < 0) return -1;
    return at;
  }
  // The record index of the latest "OnStartGame" before `to`; -1 when none.
  int LastStart(size_t to) const {
    int last = -1;
    for (int i = Index("OnStartGame"); i >= 0 && static_cast<size_t>(i) < to; i = Index("OnStartGame", i + 1)) last = i;
    return last;
  }
  static Coins Now() {
    auto* ds = Framework::DataSource::LobbyDS::Existing();
    auto* p = ds ? ds->mainPlayer() : nullptr;
    return p ? Coins{p->coinMagic, p->coinJade} : Coins{};
  }
  static int CurrentLevel() { return GameLevelDataManager::Instance()->GetCurrentLevelValue(); }

  // The lead is left one point of life: the next blow kills it.
  static bool Wound() {
    auto lead = GameSceneLeadDataManager::Instance()->GetWizardEntity();
    if (!lead) return false;
    lead->SetHpNow(1);
    return true;
  }
  bool PressWhenReady(engine::Button* button) {
    return button && button->gameObject()->activeInHierarchy() && button->IsInteractable() &&
           Framework::PressSceneObject(*engine, button->gameObject());
  }
  template <class View>
  View* Shown() {
    View* v = engine->scene().FindFirst<View>();
    return v && v->gameObject()->activeInHierarchy() && v->IsShow() ? v : nullptr;
  }

  int DieInTheSecondGroup(AutoPlayer::OnDefeat choice);
  // Tears the world down for a new game in the same test.
  void Restart() {
    player.reset();
    events.clear();
    started = false;
    Framework::ResetWorld();
    engine.reset();
    engine = std::make_unique<engine::Engine>();
  }

  // The first group, 10111 then 10112, which leads to 10121; the second, 10121 to 10123, leads to
  // 10131.
  static constexpr int kFirstLevel = 10111;
  static constexpr int kNextGroup = 10121;
  static constexpr int kSecondGroup = 10121;
  static constexpr int kThirdGroup = 10131;
  static constexpr int kGroupLimit = 60 * 240;

  std::unique_ptr<AutoPlayer> player;
  std::vector<Event> events;
  bool started = false;
  Coins before;
};

// The claim of a won group credits the finished row's rewards and every currency pack picked up
// in all the group's levels, once; the progress moves to the next group.
void ExpectGroupClaimed(const Coins& credited, const std::vector<int>& groupPickups,
                        const std::vector<int>& lastLevelPickups, int towerId) {
  const Coins rows = RowRewards(towerId);
  EXPECT_GT(rows.magic, 0);
  const Coins whole = rows + Worth(groupPickups);
  EXPECT_EQ(credited, whole) << "the last level's packs alone would be " << rows + Worth(lastLevelPickups);
}

TEST_F(BattleEnd, TheFirstGroupIsWonAndClaimedForExactlyItsRewardsAndPacks) {
  Boot(kFirstLevel);
  ASSERT_TRUE(RunUntil([&] { return Seen("Main_ShowTopAndBottom", std::max(Index("OnLeadSection"), 0)) && Seen("OnLeadSection"); },
                       kGroupLimit))
      << "the group was not won and left";
  RunSeconds(3);  // nothing comes after
  EXPECT_EQ(Count("OnLeadSection"), 1);
  EXPECT_EQ(Count("Lobby_ShowGo GameOverView"), 1);
  EXPECT_EQ(Count("Lobby_ShowGo GameFailedView"), 0);
  EXPECT_EQ(Count("OnExitGame"), 1);
  const int section = Index("OnLeadSection");
  EXPECT_EQ(events[section].payload["towerId"], 10112);
  // The packs of both levels; the last level's own list starts at its "OnStartGame".
  const int lastStart = LastStart(section);
  ASSERT_GT(lastStart, Index("OnStartGame")) << "the group has two levels";
  const auto group = Pickups(0, section);
  EXPECT_FALSE(group.empty());
  EXPECT_EQ(Pickups(section, events.size()), std::vector<int>{}) << "no goods after the end";
  EXPECT_EQ(CurrentLevel(), kNextGroup);
  ExpectGroupClaimed(Now() - before, group, Pickups(lastStart, section), 10112);
}

// A group played again (a replay of a cleared group) is a new battle record: its victory screen
// opens again for the same last level, and its claim credits that run's own packs, not the first
// run's again.
TEST_F(BattleEnd, AGroupPlayedAgainOpensItsVictoryAgainAndClaimsOnlyItsOwnPacks) {
  Boot(kFirstLevel);
  ASSERT_TRUE(RunUntil([&] { return Seen("OnLeadSection") && Seen("Main_ShowTopAndBottom", Index("OnLeadSection")); },
                       kGroupLimit))
      << "the group was not won and left";
  RunSeconds(1);
  const size_t second = events.size();
  Bus()->DispatchEvent(Framework::Events::OnStartGame,
                       Game::Scripts::Game::EventArgs::StartGameEventArgs(Game::Scripts::Define::EnterGameMode::Skip,
                                                                          kFirstLevel));
  // The replay's victory screen, looked at before the scripted player claims it.
  ASSERT_TRUE(RunUntil([&] { return Seen("Lobby_ShowGo GameOverView", second); }, kGroupLimit))
      << "the replay's victory screen did not open";
  const int section = Index("OnLeadSection", second);
  ASSERT_GT(section, 0);
  EXPECT_EQ(events[section].payload["towerId"], 10112);
  auto* won = engine->scene().FindFirst<Game::Scripts::Game::UIViews::GameOverView>();
  ASSERT_NE(won, nullptr);
  const Coins listed{won->dropInfo.allMagicValue, won->dropInfo.allJadeValue};
  EXPECT_EQ(listed, RowRewards(10112) + Worth(Pickups(second, section)))
      << "the first run's packs would add " << Worth(Pickups(0, second));
  ASSERT_TRUE(RunUntil([&] { return Seen("OnExitGame", second); }, 60 * 10)) << "the replay was not claimed";
  EXPECT_EQ(Count("Lobby_ShowGo GameOverView", second), 1);
}

// A refresh of the fight unit during a battle (a piece worn by the new-equipment hint) waits for
// the battle's end: a rebuilt unit starts without life, and the lead fights on with the one it
// entered with. The group is still won, and the refresh lands at the exit.
TEST_F(BattleEnd, ARefreshOfTheFightUnitMidBattleWaitsForTheBattlesEnd) {
  Boot(kFirstLevel);
  ASSERT_TRUE(RunUntil([&] { return Seen("OnGameStart"); }, kGroupLimit));
  RunSeconds(1);
  auto lead = GameSceneLeadDataManager::Instance()->GetWizardEntity();
  ASSERT_TRUE(lead);
  lead->SetHpNow(lead->hpTop - 1);
  const size_t asked = events.size();
  Bus()->DispatchEvent(Framework::Events::RefreshMainPlayerForFight);
  RunSeconds(0.1f);
  EXPECT_EQ(lead->HpNow(), lead->hpTop - 1) << "the lead's unit was replaced under it";
  EXPECT_EQ(Count("SyncMainPlayer", asked), 0) << "the refresh went ahead in the battle";
  ASSERT_TRUE(RunUntil([&] { return Seen("OnLeadSection") && Seen("OnExitGame", Index("OnLeadSection")); }, kGroupLimit))
      << "the group was not won after the refresh";
  EXPECT_EQ(Count("OnLeadDead"), 0);
  EXPECT_GE(Count("SyncMainPlayer", Index("OnExitGame", asked)), 1) << "the refresh waited and then landed";
  EXPECT_FALSE(Framework::DataSource::LobbyDS::Existing()->fightUnitHeld());
}

// A start request while the level is loaded is refused: the level is not loaded again and the
// coordinator keeps the battle's goods and time.
TEST_F(BattleEnd, AStartWhileALevelIsLoadedChangesNothingOfTheRunningBattle) {
  Boot(kFirstLevel);
  ASSERT_TRUE(RunUntil([&] { return Seen("OnPickupEnemyJackReward"); }, kGroupLimit)) << "nothing was picked up";
  auto* coordinator = Game::Scripts::Game::Manager::GameModule::Current();
  ASSERT_NE(coordinator, nullptr);
  const auto picked = coordinator->GetFightItemList();
  ASSERT_FALSE(picked.empty());
  const float used = coordinator->GetGameUseTime();
  const int loads = Count("OnGameLoadComplete");
  Bus()->DispatchEvent(Framework::Events::OnStartGame,
                       Game::Scripts::Game::EventArgs::StartGameEventArgs(
                           Game::Scripts::Define::EnterGameMode::Normal, 10112));
  RunSeconds(0.5f);
  EXPECT_EQ(Count("OnGameLoadComplete"), loads);
  const auto after = coordinator->GetFightItemList();
  ASSERT_GE(after.size(), picked.size());
  EXPECT_TRUE(std::equal(picked.begin(), picked.end(), after.begin())) << "the goods picked up are kept";
  EXPECT_GT(coordinator->GetGameUseTime(), used) << "the battle's time runs on";
}

// How many copies of each item the player holds, in the bag or worn.
std::map<int, int> Holdings() {
  std::map<int, int> out;
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  if (!ds) return out;
  for (const auto& item : ds->mainBag()->GetAllItemList()) ++out[item.itemId];
  for (const auto& worn : ds->MainEquipment()->GetPlayerEquipmentList())
    if (worn) ++out[worn->itemId];
  return out;
}

// Equipment picked up in the group is the player's after the claim: in the bag, or worn when it
// was better than what the lead had on.
TEST_F(BattleEnd, TheGroupsPickedUpEquipmentIsInTheBag) {
  Boot(kFirstLevel);
  std::map<int, int> held;
  bool counted = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (!counted && started) {
          held = Holdings();
          counted = true;
        }
        return Seen("OnLeadSection") && Seen("Main_ShowTopAndBottom", Index("OnLeadSection"));
      },
      kGroupLimit));
  std::map<int, int> picked;
  for (int id : Pickups(0, events.size())) {
    const auto* item = DataManager::Instance()->GetItemById(id);
    if (item && item->itemType >= 10 && item->itemType <= 15) ++picked[id];
  }
  ASSERT_FALSE(picked.empty()) << "this run picked up no equipment";
  const std::map<int, int> now = Holdings();
  for (const auto& [id, n] : picked) EXPECT_EQ(now.count(id) ? now.at(id) : 0, (held.count(id) ? held.at(id) : 0) + n) << id;
}

// The bag the store holds, by item id.
std::map<int, int> StoredBag(engine::PreferenceStore& store) {
  std::map<int, int> out;
  const auto bag = nlohmann::json::parse(store.GetString("PlayerBag", "{}"), nullptr, false);
  if (!bag.is_object()) return out;
  for (const auto& e : bag.value("m_allItemList", nlohmann::json::array())) ++out[e.value("itemId", 0)];
  return out;
}

// Before the claim the group's equipment and props are no more the player's than its packs are:
// whatever save lands while the battle runs (a kill right after it is what a restart finds)
// holds the bag as it was before the battle, so a replay of the group cannot yield them twice.
TEST_F(BattleEnd, BeforeTheClaimNoSaveHoldsTheGroupsGoods) {
  Boot(kFirstLevel);
  auto* ledger = Framework::DataSource::Ledger::Current();
  auto* store = engine->Get<engine::PreferenceStore>();
  ASSERT_NE(ledger, nullptr);
  std::map<int, int> atStart;
  bool counted = false;
  int saves = 0;
  ASSERT_TRUE(RunUntil(
      [&]() -> bool {
        if (!counted && started) {
          EXPECT_TRUE(ledger->SaveNow());
          atStart = StoredBag(*store);
          counted = true;
        }
        // Saved as the periodic save would, after every goods picked up before the level's end.
        if (counted && !Seen("OnLeadSection") && Count("OnPickupEnemyJackReward") > saves) {
          saves = Count("OnPickupEnemyJackReward");
          EXPECT_TRUE(ledger->SaveNow());
          EXPECT_EQ(StoredBag(*store), atStart) << "after " << saves << " goods";
        }
        return Seen("OnLeadSection") && Seen("Main_ShowTopAndBottom", Index("OnLeadSection"));
      },
      kGroupLimit));
  ASSERT_GT(saves, 0);
  // The claim lands them, in its own action: saved without any later save.
  int bagGoods = 0;
  for (int id : Pickups(0, events.size())) {
    const auto* item = DataManager::Instance()->GetItemById(id);
    if (item && (item->itemType == 5 || item->itemType >= 10)) ++bagGoods;
  }
  ASSERT_GT(bagGoods, 0) << "this run picked up no equipment or props";
  EXPECT_NE(StoredBag(*store), atStart);
}

// The second group (three levels, the last with enemies that strike often) until the lead dies in
// its last level, wounded once that level's first goods are in, so there is something to keep and
// enemies are left to strike. The defeat screen is answered by `choice`.
int BattleEnd::DieInTheSecondGroup(AutoPlayer::OnDefeat choice) {
  Boot(kSecondGroup, kSecondGroup);
  player->SetOnDefeat(choice);
  const bool wounded = RunUntil(
      [&] {
        const int last = Nth("OnStartGame", 3);
        return last > 0 && Seen("OnPickupEnemyJackReward", last) && GameSceneLeadDataManager::Instance()->GetWizardEntity();
      },
      kGroupLimit);
  EXPECT_TRUE(wounded) << "the group's last level was never reached with goods picked up";
  if (!wounded) return -1;
  EXPECT_TRUE(RunUntil([&] { return !Wound() || Seen("OnLeadDead"); }, 60 * 60));
  const int dead = Index("OnLeadDead");
  EXPECT_GT(dead, 0) << "no blow reached the lead";
  EXPECT_EQ(Count("Lobby_ShowGo GameFailedView"), 1);
  return dead;
}

// Revived by video, the lead fights on; the group is won and claimed as without the death.
TEST_F(BattleEnd, ADeathThenTheReviveByVideoThenTheGroupIsWon) {
  ASSERT_GT(DieInTheSecondGroup(AutoPlayer::OnDefeat::Revive), 0);
  ASSERT_TRUE(RunUntil([&] { return Seen("OnLeadSection") && Seen("Main_ShowTopAndBottom", Index("OnLeadSection")); },
                       kGroupLimit))
      << "the revived lead did not win the group";
  RunSeconds(3);
  EXPECT_EQ(Count("OnLeadRebirth"), 1);
  EXPECT_EQ(Count("OnLeadDead"), 1);
  EXPECT_EQ(Count("Lobby_ShowGo GameFailedView"), 1);
  EXPECT_EQ(Count("Lobby_ShowGo GameOverView"), 1);
  EXPECT_EQ(Count("OnExitGame"), 1);
  EXPECT_EQ(CurrentLevel(), kThirdGroup);
  const int section = Index("OnLeadSection");
  ExpectGroupClaimed(Now() - before, Pickups(0, section), Pickups(LastStart(section), section),
                     events[section].payload["towerId"].get<int>());
}

// The return credits the packs picked up so far once, leaves the group to be played again from its
// first level, and nothing acts after it.
TEST_F(BattleEnd, ADeathThenTheReturnCreditsThePacksOnceAndKeepsTheGroup) {
  const int dead = DieInTheSecondGroup(AutoPlayer::OnDefeat::Return);
  ASSERT_GT(dead, 0);
  ASSERT_TRUE(RunUntil([&] { return Seen("Main_ShowTopAndBottom", dead); }, 60 * 10)) << "the return never left";
  const int exit = Index("OnExitGame", dead);
  ASSERT_GT(exit, dead);
  const Coins credited = Now() - before;
  // Kept and restarted in one action: the store holds both at once, before any autosave.
  auto* prefs = engine->Get<engine::PreferenceStore>();
  const auto saved = nlohmann::json::parse(prefs->GetString("PlayerMain", "{}"));
  EXPECT_EQ((Coins{saved.value("coinMagic", -1), saved.value("coinJade", -1)}), Now());
  EXPECT_EQ(prefs->GetInt(GameLevelDataManager::kLevelKey, 0), kSecondGroup);
  RunSeconds(5);
  EXPECT_EQ(Now() - before, credited) << "credited again after the exit";
  EXPECT_EQ(Count("OnExitGame"), 1);
  for (const char* none : {"OnLeadRebirth", "OnLeadSection", "Lobby_ShowGo GameOverView"}) EXPECT_EQ(Count(none), 0) << none;
  EXPECT_EQ(Pickups(exit, events.size()), std::vector<int>{}) << "goods reported after the exit";
  EXPECT_EQ(CurrentLevel(), kSecondGroup) << "the group is to be played again from its first level";
  // The defeat list's packs: the level's own, or the whole group's where the record spans it.
  const Coins group = Worth(Pickups(0, exit));
  const Coins level = Worth(Pickups(LastStart(exit), exit));
  EXPECT_GT(level.magic + level.jade, 0);
  EXPECT_TRUE(credited == group || credited == level) << credited << " for the level's packs " << level
                                                      << " or the group's " << group;
}

// The pause screen's return, confirmed, leaves with the packs picked up before the pause; goods
// still out at the pause neither fly nor report, before the exit or after it.
TEST_F(BattleEnd, APauseThenLeaveKeepsWhatWasPickedUpAndNothingActsAfter) {
  // The pause button shows from the fourth group on: a player that far replays the first level.
  Boot(kFirstLevel, 10141);
  // Paused while goods are out, once some are in.
  ASSERT_TRUE(RunUntil(
      [&] { return Seen("OnPickupEnemyJackReward") && GameSceneItemDropManager::Instance()->OutCount() > 0; }, kGroupLimit))
      << "no moment with goods both picked up and still out";
  auto* battle = Shown<Game::Scripts::Game::UIViews::MainGameView>();
  ASSERT_NE(battle, nullptr);
  ASSERT_TRUE(PressWhenReady(battle->m_pauseBtn.get()));
  const size_t pressed = events.size();
  ASSERT_TRUE(RunUntil([&] { return Shown<GamePauseView>() != nullptr; }, 60 * 3));
  const int pauseAt = Index("OnPauseGame", pressed);
  ASSERT_GE(pauseAt, 0);
  const size_t paused = static_cast<size_t>(pauseAt);
  const int out = GameSceneItemDropManager::Instance()->OutCount();
  EXPECT_GT(out, 0);
  RunSeconds(4);  // longer than any goods' wait and flight
  EXPECT_EQ(Pickups(paused, events.size()), std::vector<int>{}) << "goods flew during the pause";
  EXPECT_EQ(GameSceneItemDropManager::Instance()->OutCount(), out);
  EXPECT_EQ(Count("OnLeadSection", paused), 0);

  const int progress = CurrentLevel();
  ASSERT_TRUE(RunUntil([&] { auto* v = Shown<GamePauseView>(); return v && PressWhenReady(v->m_returnBtn.get()); }, 60 * 3));
  ASSERT_TRUE(RunUntil([&] { auto* v = Shown<CommonHintView>(); return v && PressWhenReady(v->m_confirmBtn.get()); }, 60 * 3));
  ASSERT_TRUE(RunUntil([&] { return Seen("Main_ShowTopAndBottom", paused); }, 60 * 3));
  const int exit = Index("OnExitGame", paused);
  ASSERT_GT(exit, 0);
  RunSeconds(5);
  EXPECT_EQ(Count("OnExitGame"), 1);
  EXPECT_EQ(Pickups(paused, events.size()), std::vector<int>{}) << "goods reported after the pause";
  for (const char* none : {"OnLeadSection", "Lobby_ShowGo GameOverView", "Lobby_ShowGo GameFailedView", "OnResumeGame"})
    EXPECT_EQ(Count(none, paused), 0) << none;
  EXPECT_EQ(GameSceneItemDropManager::Instance()->OutCount(), 0);
  EXPECT_EQ(CurrentLevel(), progress);
  EXPECT_EQ(Now() - before, Worth(Pickups(0, paused))) << "the packs picked up before the pause, once";
}

// A tower level's defeat screen comes 2.5 s after the death; an exit before then cancels it, and
// the goods still out are recalled. Without the exit exactly one defeat screen shows and the
// scripted player's return leaves the battle.
TEST_F(BattleEnd, AfterTheExitNoGoodsNoDelayedDefeatAndNoResultScreenAct) {
  struct Case {
    const char* name;
    bool exitEarly;
  };
  for (const Case& c : {Case{"exit before the defeat screen", true}, Case{"defeat screen, then return", false}}) {
    SCOPED_TRACE(c.name);
    if (!events.empty()) Restart();
    Boot(40001);
    ASSERT_TRUE(RunUntil([&] { return Seen("OnGameStart") && GameSceneLeadDataManager::Instance()->GetWizardEntity(); },
                         60 * 60));
    ASSERT_TRUE(Wound());
    ASSERT_TRUE(RunUntil([&] { return Seen("OnLeadDead"); }, 60 * 60)) << "no blow reached the lead";
    const int dead = Index("OnLeadDead");
    if (c.exitEarly) {
      RunSeconds(1);
      ASSERT_EQ(Count("Lobby_ShowGo GameFailedView"), 0);
      Bus()->DispatchEvent(Framework::Events::OnExitGame);
      Bus()->DispatchEvent(Framework::Events::Main_ShowTopAndBottom);
      RunSeconds(1.0f / 60);
      const int exit = Index("OnExitGame", dead);
      ASSERT_GT(exit, dead);
      RunSeconds(6);
      EXPECT_EQ(Pickups(exit, events.size()), std::vector<int>{});
      for (const char* none : {"Lobby_ShowGo GameFailedView", "Lobby_ShowGo GameOverView", "OnLeadSection", "OnPauseGame"})
        EXPECT_EQ(Count(none, exit + 1), 0) << none;
      EXPECT_EQ(Count("OnExitGame"), 1);
    } else {
      ASSERT_TRUE(RunUntil([&] { return Seen("Main_ShowTopAndBottom", dead); }, 60 * 10));
      const int shown = Index("Lobby_ShowGo GameFailedView", dead);
      ASSERT_GT(shown, dead);
      EXPECT_NEAR(static_cast<double>(events[shown].frame - events[dead].frame), 150.0, 6.0) << "2.5 s after the death";
      RunSeconds(5);
      EXPECT_EQ(Count("Lobby_ShowGo GameFailedView"), 1);
      EXPECT_EQ(Count("OnExitGame"), 1);
      EXPECT_EQ(Count("Lobby_ShowGo GameOverView"), 0);
      EXPECT_EQ(Pickups(Index("OnExitGame", dead), events.size()), std::vector<int>{});
    }
  }
}

}  // namespace
