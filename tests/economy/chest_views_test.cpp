// The chest page, its cards and the chest opening, on their shipped templates over a small
// configuration and an in-memory save: bands, exchanges, cooldowns and keys, the roll from the
// tap to the claim, and what the take and the double credit.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/Launch/Startup.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Manager/ItemManager.h"
#include "economy/Chests/ChestClaim.h"
#include "economy/Views/AwardItem.h"
#include "economy/Views/BaoXiangItem.h"
#include "economy/Views/BaoxiangAwardView.h"
#include "economy/Views/BaoxiangView.h"
#include "economy/Views/GongXiHuoDeiView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "framework/Manager/UIManager.h"
#include "screens/Events.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "tests/kit/LayoutBoxes.h"
#include "tests/kit/AssetWorld.h"

namespace {

using Framework::DataSource::LobbyDS;
using Framework::Manager::UIManager;
using Framework::Manager::UIRootLayer;
using Game::Scripts::Economy::AwardItem;
using Game::Scripts::Economy::BaoXiangItem;
using Game::Scripts::Economy::BaoxiangAwardView;
using Game::Scripts::Economy::BaoxiangView;
using Game::Scripts::Economy::ChestClaim;
using Game::Scripts::Entity::TreasureBoxType;
using Entries = ChestClaim::Entries;

// Band 10 holds three chests: the wooden one rolls a pill (2001) and a stamina point (1002) and
// adds jade and cultivation; the silver one rolls the pill and adds jade and cultivation; the golden
// one only adds qi pills. Band 20 lacks its golden chest.
const char* kConfig = R"({
  "itemList": [
    {"itemId": 1001, "itemType": 3, "iconName": "lingyu", "itemName": "灵玉"},
    {"itemId": 1002, "itemType": 1, "iconName": "strength", "itemName": "体力"},
    {"itemId": 1003, "itemType": 2, "iconName": "xiuwei", "itemName": "修为"},
    {"itemId": 1005, "itemType": 4, "iconName": "goldenkey", "itemName": "金钥匙", "maxItemNum": 999},
    {"itemId": 1007, "itemType": 4, "iconName": "ticket", "itemName": "扫荡券", "maxItemNum": 999},
    {"itemId": 1008, "itemType": 4, "iconName": "juqi", "itemName": "灵气丹", "maxItemNum": 9999},
    {"itemId": 2001, "itemType": 4, "iconName": "dan", "itemName": "丹药", "maxItemNum": 999}
  ],
  "dropList": [
    {"dropId": 1, "dropNum": 1, "probArgs": [0, 2001, 100], "count": 100, "prob0": 0},
    {"dropId": 2, "dropNum": 1, "probArgs": [0, 1002, 100], "count": 100, "prob0": 0}
  ],
  "coefList": [
    {"coefId": "Role_Strength", "param1": 1, "param2": 300000, "param4": 10, "param5": []},
    {"coefId": "Box_GoldenKey", "param1": 7200000, "param2": 14400000, "param3": 43200000, "param5": [7200000]}
  ],
  "wizardList": [
    {"wizardId": 1001, "type": 1, "lv": 1, "skillList": []},
    {"wizardId": 100101, "type": 10, "moveSpeed": 10, "dorpId": [1, 2], "skillList": [1001, 20, 1003, 2000]},
    {"wizardId": 100102, "type": 10, "moveSpeed": 10, "dorpId": [1], "skillList": [1001, 40, 1003, 400]},
    {"wizardId": 100103, "type": 10, "moveSpeed": 10, "dorpId": [], "skillList": [1008, 5]},
    {"wizardId": 100201, "type": 10, "moveSpeed": 20, "dorpId": [1], "skillList": [1001, 40]},
    {"wizardId": 100202, "type": 10, "moveSpeed": 20, "dorpId": [1], "skillList": [1001, 80]}
  ]
})";

// Each test starts in a world opened by the constructor over an empty store; a test that needs a
// restart or another configuration calls Open again. What the game does is read from three places:
// the entities, the JSON written to the store, and the events recorded by the bus observer.
class ChestViewsTest : public fwtest::AssetWorldTest {
 protected:
  ChestViewsTest() : AssetWorldTest(&Framework::InstallGame) { Open(engine::OpenMemoryPreferences()); }

  // A (re)start over `kept` with the views' templates and one layer for all of them.
  void Open(std::shared_ptr<engine::PreferenceStore> kept, const char* config = kConfig) {
    // A repeated Open finds LobbyDS alive and renews the world first. Pointers taken before it,
    // such as the cards of a page, must be fetched again afterwards.
    if (LobbyDS::Existing()) FreshWorld();
    for (const char* t : {"Main_BaoxiangView", "BaoxiangAwardView", "GongXiHuodeView", "MoveEffect", "AdvertLodView",
                          "CommonHintView"})
      CopyShipped(std::string("main/ui/") + t + ".prefab");
    CopyShipped("main/vfx/fx_kaibaoxiang.prefab");
    // The store is shared with the caller, so a test that keeps its own pointer can open a second
    // world over the same saved data.
    store = engine->Set<engine::PreferenceStore>(std::move(kept));
    ASSERT_TRUE(engine->clock().SetSimulatedLocal("2026-03-02T10:00:00"));
    engine::Screen::SetSize(*engine, 720, 1280);
    layer = engine::GameObject::Create("Canvas", nullptr, true);
    layer->SetLayer("UI");
    layer->AddComponent<engine::Canvas>()->referenceResolution = {720, 1280};
    // Whatever layer a view asks for, it lands under the one canvas, whose reference resolution
    // equals the screen size; layout checks can then use the 720x1280 bounds.
    UIManager::Instance()->SetLayerContainers([this](UIRootLayer) { return layer.get(); });
    // The records start empty with each Open, so in a table of cases the counts belong to the
    // current case alone.
    shown.clear();
    tips.clear();
    // The observer sees an event when it is delivered, not when it is posted. Tests therefore step
    // the engine before they read these records.
    Bus()->SetDeliveryObserver([this](const Framework::Manager::EventBase& e) {
      const std::string name(e.EventName());
      if (name == "Lobby_ShowGo") shown.push_back(e.PayloadJson());
      if (name == "Lobby_SystemTips") tips.push_back(e.PayloadJson());
      if (name == "Player_OpenFenjieView") ++fenjie;
    });
    ASSERT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(config));
    Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->Init();
    LobbyDS::Instance()->InIt();
  }
  void Show(const Framework::Manager::ViewKey& key) {
    Framework::Manager::ShowView(key);
    engine->Step(3);
  }
  template <class V>
  V* View(const Framework::Manager::ViewKey& key) {
    // Gives null when the view is unknown, has no object yet or lacks the component, so callers
    // assert on the result before using it.
    const auto* m = UIManager::Instance()->Find(std::string(key.name));
    return m && m->UI ? m->UI->GetComponent<V>() : nullptr;
  }
  // Counts the requests to show a view, not the views on screen. The quotes around the name
  // matter: without them "BaoxiangView" would also match "Main_BaoxiangView".
  int Opened(const char* name) const {
    int n = 0;
    for (const auto& s : shown) n += s.find(std::string("\"") + name + "\"") != std::string::npos;
    return n;
  }
  bool Tipped(const std::string& text) const {
    for (const auto& t : tips)
      if (t.find(text) != std::string::npos) return true;
    return false;
  }
  // These accessors ask LobbyDS on each call instead of keeping a pointer, since Open replaces the
  // entities.
  Game::Scripts::Entity::PlayerEntity* Player() { return LobbyDS::Instance()->mainPlayer(); }
  Game::Scripts::Entity::MainSundryEntity* Sundry() { return LobbyDS::Instance()->mainSundry(); }
  Game::Scripts::Entity::PlayerBagEntity* Bag() { return LobbyDS::Instance()->mainBag(); }
  // A unit that was not saved parses as an empty object, so reading a field with the default -1
  // tells "not written" apart from a saved 0.
  nlohmann::json Saved(const char* unit) { return nlohmann::json::parse(store->GetString(unit, "{}")); }
  // The chest page at `level`, its cards component.
  BaoXiangItem* Page(int level = 7) {
    // The level comes before the view is shown because the page picks its band, and with it the
    // card labels, from the player's level.
    Player()->lvPlayer = level;
    Show(BaoxiangView::Key);
    auto* page = View<BaoxiangView>(BaoxiangView::Key);
    return page ? page->m_itemContainer.get() : nullptr;
  }
  // The opening after a tap, run until both buttons are shown.
  BaoxiangAwardView* Reveal() {
    auto* view = View<BaoxiangAwardView>(BaoxiangAwardView::Key);
    // 480 frames are eight seconds at 60 frames a second. The view must already exist, so a test
    // steps a few frames after the tap before it calls this.
    if (view) engine->Step(60 * 8);
    return view;
  }
  // A missing text yields a marker, which turns a lost reference into a readable mismatch instead
  // of a crash.
  std::string Text(const engine::Ref<engine::Text>& t) { return t.get() ? t->text() : std::string("<none>"); }

  // Owned by the engine and set anew by each Open.
  engine::PreferenceStore* store = nullptr;
  engine::Ref<engine::GameObject> layer;
  std::vector<std::string> shown, tips;
  // Unlike the two lists, this count runs on through a repeated Open.
  int fenjie = 0;
};

// ---- the page ----

TEST_F(ChestViewsTest, TheLevelPicksTheBandAndTheCardsAreLabelledFromIt) {
  // Level 7 is below the first band and still gets band 10. Level 19 is the last one of band 10,
  // and 20 is already the first of the next.
  struct Case {
    int level, band;
    const char* wooden;
  };
  for (const Case& c : {Case{7, 10, "10级木宝箱"}, Case{19, 10, "10级木宝箱"}, Case{20, 20, "20级木宝箱"}}) {
    SCOPED_TRACE(c.level);
    BaoXiangItem* cards = Page(c.level);
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(View<BaoxiangView>(BaoxiangView::Key)->band(), c.band);
    EXPECT_EQ(Text(cards->m_txtList[0]), c.wooden);
    // The texts hold the chests' names first and their states three places later: index 0 names
    // the wooden chest and index 3 shows its cooldown.
    EXPECT_EQ(Text(cards->m_txtList[3]), "点击开启");
    // Closes the page so that the next case opens it again and picks the band for its own level.
    Framework::Manager::CloseView(BaoxiangView::Key);
    engine->Step(2);
  }
}

TEST_F(ChestViewsTest, ExchangeTextsFollowTheLevel) {
  struct Case {
    int level;
    int cultivation, jade;
  };
  // The rows lie on two straight lines: cultivation is 5000 + 900 per level and jade 5000 + 1000
  // per level. At level 30 that gives 5000 + 27000 = 32000 and 5000 + 30000 = 35000.
  for (const Case& c : {Case{1, 5900, 6000}, Case{30, 32000, 35000}, Case{100, 95000, 105000}}) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(BaoxiangView::Amount(0, c.level), c.cultivation);
    EXPECT_EQ(BaoxiangView::Amount(1, c.level), c.jade);
    EXPECT_EQ(BaoxiangView::RewardText(2, c.level), "x50");
    EXPECT_EQ(BaoxiangView::RewardText(3, c.level), "x1");
  }
  // The page writes them at the player's level, and rewrites the level's two on a level-up.
  Page(30);
  auto* page = View<BaoxiangView>(BaoxiangView::Key);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Text(page->m_rewardList[0]), BaoxiangView::RewardText(0, 30));
  EXPECT_EQ(Text(page->m_cishuList[0]), "5/5");
  EXPECT_EQ(Text(page->m_cishuList[3]), "2/2");
  Player()->lvPlayer = 31;
  // The page rewrites its amounts on this event. Jade goes from 35000 at level 30 to 36000 at
  // level 31, so a page that kept the old text would fail.
  Bus()->DispatchEvent(Framework::Events::BaoXiang_Upduihuan);
  engine->Step(1);
  EXPECT_EQ(Text(page->m_rewardList[1]), BaoxiangView::RewardText(1, 31));
}

TEST_F(ChestViewsTest, AnExchangeLandsWithItsUseAndWaitsSixtySeconds) {
  Page(30);
  auto* page = View<BaoxiangView>(BaoxiangView::Key);
  ASSERT_NE(page, nullptr);
  struct Case {
    int n;
    const char* uses;
  };
  // The sweep ticket twice: its uses run out; the third grant would need a tap, which is refused.
  page->OnPlayerReturn(3);
  EXPECT_EQ(Text(page->m_cishuList[3]), "1/2");
  // Read before any frame runs, so the save must happen inside the grant itself; a later save
  // could lose the use when the game is closed.
  EXPECT_EQ(Saved("PlayerSundry").value("maxDH_4", -1), 1) << "the use lands with the grant";
  engine->Step(3);
  EXPECT_EQ(Opened("GongXiHuodeView"), 1);
  EXPECT_FALSE(page->m_videoList[3]->enabled());
  // With the three frames above this makes 61 frames, just over one second, so the text has gone
  // from 60 to 59. The next 3540 frames bring the total to 3601, just past the full minute.
  engine->Step(58);
  EXPECT_EQ(Text(page->m_timeList[3]), "00:59");
  engine->Step(60 * 59);
  EXPECT_EQ(Text(page->m_timeList[3]), "00:00");
  EXPECT_TRUE(page->m_videoList[3]->enabled());
  EXPECT_FALSE(page->m_ImageList[3]->activeSelf());

  page->OnPlayerReturn(3);
  EXPECT_EQ(Text(page->m_cishuList[3]), "0/2");
  // A battle's end re-arms every exchange at once.
  Bus()->DispatchEvent(Framework::Events::BaoXiang_Time);
  engine->Step(1);
  // The button is enabled although no use is left, because the event resets the wait and not the
  // uses. Refusing the tap is therefore up to OnClick, which the next lines check.
  EXPECT_TRUE(page->m_videoList[3]->enabled());
  EXPECT_EQ(Text(page->m_timeList[3]), "00:60");
  const int opened = Opened("AdvertLodView");
  page->OnClick(3);  // no use left: nothing
  engine->Step(5);
  EXPECT_EQ(Opened("AdvertLodView"), opened);
  // A refused tap must not leave a video request waiting, since its return would grant the
  // exchange.
  EXPECT_FALSE(page->video(3).pending());

  // The jade exchange pays its amount to the counter with its use.
  const int jade = Player()->coinJade;
  // At level 30 the jade exchange pays 35000 and its uses drop from 5 to 4. The counter and the
  // save are both checked, so the grant and its use are stored together.
  page->OnPlayerReturn(1);
  engine->Step(3);
  EXPECT_EQ(Player()->coinJade, jade + BaoxiangView::Amount(1, 30));
  EXPECT_EQ(Saved("PlayerSundry").value("maxDH_2", -1), 4);
  EXPECT_EQ(Saved("PlayerMain").value("coinJade", -1), jade + BaoxiangView::Amount(1, 30));
}

// ---- the cards ----

TEST_F(ChestViewsTest, CooldownAndKeyTexts) {
  // Zero and a negative rest both read as ready, so a cooldown that ran past its end does not show
  // a negative time.
  EXPECT_EQ(BaoXiangItem::CooldownText(0), "点击开启");
  EXPECT_EQ(BaoXiangItem::CooldownText(-5), "点击开启");
  EXPECT_EQ(BaoXiangItem::CooldownText(7200000), "02:00:00");
  // Hours do not roll over into days: 90061000 ms are 25 hours (90000000), one minute (60000) and
  // one second (1000).
  EXPECT_EQ(BaoXiangItem::CooldownText(90061000), "25:01:01");
  EXPECT_EQ(BaoXiangItem::KeyText(0), "(拥有<color=red>0</color>)");
  EXPECT_EQ(BaoXiangItem::KeyText(3), "(拥有3)");
}

TEST_F(ChestViewsTest, AChestOpensOnlyWithRoomInTheBagAndWhenReady) {
  struct Case {
    const char* what;
    int bagEntries;
    int32_t cooldown;
    BaoXiangItem::OpenResult result;
  };
  // The limit lies between 180 and 181 bag entries. The third row has an empty bag, so the running
  // cooldown is the sole reason for its refusal.
  const Case cases[] = {
      {"180 entries", 180, 0, BaoXiangItem::OpenResult::Opened},
      {"181 entries", 181, 0, BaoXiangItem::OpenResult::BagFull},
      {"cooling", 0, 1000, BaoXiangItem::OpenResult::Cooling},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each row, otherwise the roll, the count and the cooldown of the opened chest
    // would carry over into the refused ones.
    Open(engine::OpenMemoryPreferences());
    BaoXiangItem* cards = Page();
    ASSERT_NE(cards, nullptr);
    const auto* pill = Framework::DataConfig::DataManager::Instance()->GetItemById(2001);
    // Repeats one item as separate entries, because the limit is on the number of entries and not
    // on how many pieces they hold.
    Bag()->GetAllItemList().assign(static_cast<size_t>(c.bagEntries), *pill);
    Sundry()->timeMuBaoXiang = c.cooldown;
    EXPECT_EQ(cards->OpenChest(0), c.result);
    engine->Step(3);
    const bool opened = c.result == BaoXiangItem::OpenResult::Opened;
    EXPECT_EQ(Opened("BaoxiangAwardView"), opened ? 1 : 0);
    // A refusal must leave no trace: no count, no stored roll and no opening view. A full bag
    // shows the hint dialog, while a cooling chest shows neither view.
    EXPECT_EQ(Sundry()->maxOpenBoxMu, opened ? 1 : 0);
    EXPECT_EQ(ChestClaim::HasPending(), opened);
    EXPECT_EQ(Opened("CommonHintView"), c.result == BaoXiangItem::OpenResult::BagFull ? 1 : 0);
    if (opened) {
      // This is param1 of the Box_GoldenKey row, the wooden chest's cooldown. The three frames
      // since the tap have taken nothing off it yet, and the silver chest beside it stays ready.
      EXPECT_EQ(Sundry()->timeMuBaoXiang, 7200000);
      EXPECT_EQ(Text(cards->m_txtList[3]), "02:00:00");
      EXPECT_EQ(Text(cards->m_txtList[4]), "点击开启");
    }
  }
  // The dialog's confirm asks for the decomposition page.
  BaoXiangItem* cards = Page();
  // Called directly, since the last row left no dialog open. The request goes out as an event,
  // hence the frame before the count is read.
  cards->OnConfirmDelayCall();
  engine->Step(1);
  EXPECT_EQ(fenjie, 1);
}

TEST_F(ChestViewsTest, AKeyOrAVideoCutsEveryCooldownOnlyWhenAllAreRunning) {
  BaoXiangItem* cards = Page();
  ASSERT_NE(cards, nullptr);
  ASSERT_TRUE(Game::Scripts::Game::Manager::ItemManager::Instance()->AddPlayerCoinByID(1005, 1));

  // One chest ready: neither cut acts.
  Sundry()->timeMuBaoXiang = 0;
  // Chosen so that the later cuts show both outcomes: 8000000 - 7200000 leaves 800000, and
  // 40000000 - 7200000 leaves 32800000.
  Sundry()->timeYinBaoXiang = 8000000;
  Sundry()->timeJinBaoXiang = 40000000;
  // The first call is the key's cut and the second the video's. With the wooden chest ready, the
  // key must stay in the bag and no video may be requested.
  cards->OnClick_3();
  cards->OnClick_4();
  engine->Step(1);
  EXPECT_TRUE(Tipped("还有宝箱未开启，请先开启"));
  EXPECT_EQ(Bag()->GetItemNumByItemID(1005), 1);
  EXPECT_FALSE(cards->video().pending());

  // All cooling: the key takes 7,200,000 ms off each, a shorter one becoming 0.
  Sundry()->timeMuBaoXiang = 1000000;
  cards->OnClick_3();
  EXPECT_EQ(Sundry()->timeMuBaoXiang, 0);
  EXPECT_EQ(Sundry()->timeYinBaoXiang, 800000);
  EXPECT_EQ(Sundry()->timeJinBaoXiang, 32800000);
  EXPECT_EQ(Bag()->GetItemNumByItemID(1005), 0);
  EXPECT_EQ(Text(cards->m_haveTxt), "(拥有<color=red>0</color>)");
  engine->Step(1);
  EXPECT_TRUE(Tipped("所有时间已减去２小时"));

  // No key left.
  Sundry()->timeMuBaoXiang = 5000;
  tips.clear();
  cards->OnClick_3();
  engine->Step(1);
  EXPECT_TRUE(Tipped("您没有金钥匙了"));
  EXPECT_EQ(Sundry()->timeMuBaoXiang, 5000);

  // The video's cut spends no key and counts the video.
  const int32_t watched = LobbyDS::Instance()->mainQuest()->mWatchPlayTime;
  // Starts from 5000, 800000 and 32800000, so the wooden chest stops at 0 and the golden one drops
  // to 25600000. It works with no key in the bag, as the video is the payment.
  cards->OnPlayerReturn();
  EXPECT_EQ(Sundry()->timeMuBaoXiang, 0);
  EXPECT_EQ(Sundry()->timeJinBaoXiang, 25600000);
  EXPECT_EQ(LobbyDS::Instance()->mainQuest()->mWatchPlayTime, watched + 1);
}

// A band short of chests, or a cut without its amount: the cards that lack a row ignore taps and
// the cuts leave the cooldowns as they are.
TEST_F(ChestViewsTest, AShortBandOrAMissingCutAmountChangesNothing) {
  BaoXiangItem* cards = Page(20);
  ASSERT_NE(cards, nullptr);
  // Band 20 has no row for the golden chest, so its label is blank. Opening it returns NoRow
  // before anything is written: no cooldown, no count, no roll.
  EXPECT_EQ(Text(cards->m_txtList[2]), "");
  EXPECT_EQ(cards->OpenChest(2), BaoXiangItem::OpenResult::NoRow);
  EXPECT_EQ(Sundry()->timeJinBaoXiang, 0);
  EXPECT_EQ(Sundry()->maxOpenBoxJin, 0);
  EXPECT_FALSE(ChestClaim::HasPending());

  // Without the cut's amount (an empty param5, or no "Box_GoldenKey" row, whose cooldowns then
  // fall back to 2, 4 and 12 hours) neither cut changes anything.
  const std::string key = R"({"coefId": "Box_GoldenKey", "param1": 7200000, "param2": 14400000, "param3": 43200000, "param5": [7200000]})";
  // The first row keeps its id but has an empty param5; the second has another id, so a lookup of
  // Box_GoldenKey finds nothing.
  for (const std::string& row : {std::string(R"({"coefId": "Box_GoldenKey", "param5": []})"), std::string(R"({"coefId": "Other"})")}) {
    SCOPED_TRACE(row);
    std::string config = kConfig;
    // The text in key must match the row in kConfig to the letter. If find misses, replace throws
    // std::out_of_range and the test stops here.
    config.replace(config.find(key), key.size(), row);
    Open(engine::OpenMemoryPreferences(), config.c_str());
    cards = Page();
    if (row.find("Other") != std::string::npos) {
      ASSERT_EQ(cards->OpenChest(1), BaoXiangItem::OpenResult::Opened);
      // The silver chest falls back to four hours, 4 * 3600000 = 14400000 ms.
      EXPECT_EQ(Sundry()->timeYinBaoXiang, 14400000);
    }
    ASSERT_TRUE(Game::Scripts::Game::Manager::ItemManager::Instance()->AddPlayerCoinByID(1005, 1));
    // All three must be running and a key must be held, so that the missing amount is the one
    // thing left that can stop the cuts.
    Sundry()->timeMuBaoXiang = Sundry()->timeYinBaoXiang = Sundry()->timeJinBaoXiang = 1000;
    cards->OnClick_3();
    cards->OnPlayerReturn();
    EXPECT_EQ(Sundry()->timeMuBaoXiang, 1000);
    EXPECT_EQ(Bag()->GetItemNumByItemID(1005), 1);
  }
}

// ---- the roll and the opening ----

TEST_F(ChestViewsTest, TheRollKeepsEntryOrderAndAddsTheFixedPairsOfEvenLists) {
  // The fixed list is flat, id then count. Two, four and six numbers are added pair by pair in
  // their order; three are ignored as a whole, including the complete first pair, and so are eight
  // although that is even.
  struct Case {
    const char* what;
    std::vector<int> fixed;
    Entries expected;
  };
  const Case cases[] = {
      {"two", {1001, 20}, {{2001, 1}, {1001, 20}}},
      {"three", {1001, 20, 1003}, {{2001, 1}}},
      {"four", {1003, 7, 1001, 20}, {{2001, 1}, {1003, 7}, {1001, 20}}},
      {"six", {1008, 5, 1003, 7, 1001, 20}, {{2001, 1}, {1008, 5}, {1003, 7}, {1001, 20}}},
      {"eight", {1008, 5, 1003, 7, 1001, 20, 1007, 1}, {{2001, 1}}},
      {"a fixed id the roll gave adds to it", {2001, 3}, {{2001, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Framework::DataConfig::CsvWizard row;
    // Drop 1 lists 2001 alone, so the rolled part is one pill and the results can be compared
    // exactly. In the last row the fixed 3 join that pill as one entry of 4.
    row.dorpId = {1};
    row.skillList = c.fixed;
    EXPECT_EQ(ChestClaim::Roll(row), c.expected);
  }
}

TEST_F(ChestViewsTest, TheLayoutPlacesRowsOfThreeAndShrinksBeyondSix) {
  using Slot = BaoxiangAwardView::Slot;
  // The positions are in reveal order. A full row fills left, right, then middle; a remaining pair
  // sits at -200 and 200, and a single one in the centre. Above six the rows move closer together
  // and the size code becomes the number of rewards instead of 0.
  struct Case {
    int n;
    std::vector<std::pair<float, float>> at;
    int size;
  };
  const Case cases[] = {
      {3, {{-300, -200}, {300, -200}, {0, -200}}, 0},
      {5, {{-300, -200}, {300, -200}, {0, -200}, {-200, -680}, {200, -680}}, 0},
      {7, {{-300, -180}, {300, -180}, {0, -180}, {-300, -560}, {300, -560}, {0, -560}, {0, -960}}, 7},
      {9,
       {{-300, -180}, {300, -180}, {0, -180}, {-300, -560}, {300, -560}, {0, -560}, {-300, -960}, {300, -960}, {0, -960}},
       9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    for (int i = 1; i <= c.n; ++i) {
      Slot slot;
      // SlotOf counts rewards from 1 while the table counts from 0, hence the i - 1 below.
      ASSERT_TRUE(BaoxiangAwardView::SlotOf(c.n, i, slot)) << i;
      EXPECT_EQ(std::make_pair(slot.x, slot.y), c.at[static_cast<size_t>(i - 1)]) << i;
      EXPECT_EQ(slot.sizeCode, c.size);
    }
  }
  // The golden chest's longest rolls take a fourth row.
  Slot slot;
  // The tenth of eleven rewards is the first of the fourth row. Thirteen rewards are refused from
  // the first one on, so a caller has to check the result before using the slot.
  ASSERT_TRUE(BaoxiangAwardView::SlotOf(11, 10, slot));
  EXPECT_EQ(slot.y, -1020.0f);
  EXPECT_FALSE(BaoxiangAwardView::SlotOf(13, 1, slot));
}

TEST_F(ChestViewsTest, TheOpeningRevealsTheStoredRollAndTheTakeCreditsItOnce) {
  BaoXiangItem* cards = Page();
  ASSERT_NE(cards, nullptr);
  ASSERT_EQ(cards->OpenChest(0), BaoXiangItem::OpenResult::Opened);
  // The tap's action holds the cooldown, the count and the roll.
  const Entries roll{{2001, 1}, {1002, 1}, {1001, 20}, {1003, 2000}};
  // These reads come before any frame, so the cooldown, the count and the roll are saved within
  // the tap. A game closed right after it can neither lose the reward nor get the chest ready
  // again.
  EXPECT_EQ(Saved("PlayerSundry").value("timeMuBaoXiang", -1), 7200000);
  EXPECT_EQ(Saved("PlayerSundry").value("maxOpenBoxMu", -1), 1);
  EXPECT_EQ(store->GetString(ChestClaim::kRollKey, ""), "2001,1,1002,1,1001,20,1003,2000");
  engine->Step(3);
  BaoxiangAwardView* view = Reveal();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->dropDics(), roll);
  EXPECT_EQ(view->revealed(), 4);
  EXPECT_TRUE(view->m_getBtn->gameObject()->activeSelf());
  int cells = 0;
  for (size_t k = 0; k < view->m_poolTransform->childCount(); ++k) {
    auto* cell = view->m_poolTransform->GetChild(k);
    // The pool also holds cells that are not in use; the active ones are counted and must match
    // the four revealed rewards.
    if (!cell->activeSelf()) continue;
    ++cells;
    auto* award = cell->GetComponent<AwardItem>();
    ASSERT_NE(award, nullptr);
    EXPECT_EQ(cell->transform()->localScale().x, 1.0f);
  }
  EXPECT_EQ(cells, 4);

  const int power = Player()->coinPower, jade = Player()->coinJade, magic = Player()->coinMagic;
  view->OnClickGetBtn();
  // The sums below hold just if this press pays nothing: a second payment would make the jade 40
  // instead of 20.
  view->OnClickGetBtn();  // a second press in the same frame
  engine->Step(3);
  EXPECT_EQ(Player()->coinJade, jade + 20);
  EXPECT_EQ(Player()->coinMagic, magic + 2000);
  EXPECT_EQ(Player()->coinPower, power + 1);
  EXPECT_EQ(Bag()->GetItemNumByItemID(2001), 1);
  EXPECT_FALSE(ChestClaim::HasPending());
  EXPECT_FALSE(store->HasKey(ChestClaim::kRollKey));
  EXPECT_EQ(Saved("PlayerMain").value("coinJade", -1), jade + 20);
  // A plain take credits the rewards without the congratulation pop-up, which belongs to the
  // doubled claim.
  EXPECT_EQ(Opened("GongXiHuodeView"), 0);
}

// Take against double for jade, cultivation, stamina and a bag item: the double credits all twice,
// the currencies to their counters, and hands the pop-up jade and cultivation as rolled (it doubles
// them as it lists them) and the rest doubled.
TEST_F(ChestViewsTest, TheDoubleCreditsEveryRewardTwiceAndTheRecordListsItOnce) {
  struct Case {
    int id, count;
    int plain, doubled;
    int listed;  // the count rewardList_bx carries
  };
  // Jade 20 is credited as 40 but listed as 20, and the pop-up turns that into 40. Stamina 1 is
  // credited as 2 and listed as 2, which is shown unchanged.
  const Case cases[] = {{1001, 20, 20, 40, 20}, {1003, 2000, 2000, 4000, 2000}, {1002, 1, 1, 2, 2}, {2001, 3, 3, 6, 6}};
  // Jade, cultivation and stamina live in the player's counters, while other items are counted in
  // the bag. The player is looked up on each call because every case opens a new world.
  const auto has = [this](int id) {
    auto* player = Player();
    switch (id) {
      case 1001: return player->coinJade;
      case 1003: return player->coinMagic;
      case 1002: return player->coinPower;
      default: return Bag()->GetItemNumByItemID(id);
    }
  };
  for (const Case& c : cases) {
    for (bool doubled : {false, true}) {
      SCOPED_TRACE(std::to_string(c.id) + (doubled ? " doubled" : " taken"));
      Open(engine::OpenMemoryPreferences());
      Framework::DataConfig::CsvWizard row;
      // With no drop ids the roll is just this pair, so each case pays a single kind of reward.
      row.skillList = {c.id, c.count};
      ASSERT_TRUE(ChestClaim::Open(0, row));
      const int before = has(c.id);
      EXPECT_TRUE(doubled ? ChestClaim::TakeDoubled() : ChestClaim::Take());
      // After either kind of claim the stored roll is gone, so a take that follows a double cannot
      // pay the single amount on top.
      EXPECT_FALSE(ChestClaim::Take()) << "the roll is paid once";
      EXPECT_EQ(has(c.id) - before, doubled ? c.doubled : c.plain);
      if (doubled) {
        EXPECT_EQ(Sundry()->rewardList_bx, (std::vector<int>{c.id, c.listed}));
        // The record must be in the save as well, so that what was listed can be read back after a
        // restart.
        EXPECT_EQ(Saved("PlayerSundry")["rewardList_bx"], nlohmann::json({c.id, c.listed}));
      }
    }
  }
}

TEST_F(ChestViewsTest, TheDoubledOpeningOpensThePopUpInItsChestLayoutOnce) {
  BaoXiangItem* cards = Page();
  ASSERT_EQ(cards->OpenChest(0), BaoXiangItem::OpenResult::Opened);
  engine->Step(3);
  BaoxiangAwardView* view = Reveal();
  ASSERT_NE(view, nullptr);
  const int power = Player()->coinPower, jade = Player()->coinJade;
  view->OnPlayerReturn();
  // A repeated return must neither open a second pop-up nor pay again: jade stays at 20 * 2 = 40
  // and the pills at 1 * 2 = 2.
  view->OnPlayerReturn();
  engine->Step(3);
  EXPECT_EQ(Opened("GongXiHuodeView"), 1);
  EXPECT_EQ(Player()->coinPower, power + 2);
  EXPECT_EQ(Player()->coinJade, jade + 40);
  EXPECT_EQ(Bag()->GetItemNumByItemID(2001), 2);
  auto* popUp = View<GongXiHuoDeiView>(GongXiHuoDeiView::Key);
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->layout(), GongXiHuoDeiView::Layout::BaoXiang);
  // It lists the doubled roll: the currencies summed first, then the items in the roll's order.
  using Cell = GongXiHuoDeiView::Cell;
  // Each cell pairs an item's iconName with its amount. Jade 20 and cultivation 2000 are doubled
  // while being listed; the pill and the stamina arrive already doubled.
  EXPECT_EQ(popUp->cells(), (std::vector<Cell>{{"xiuwei", "4000"}, {"lingyu", "40"}, {"dan", "2"}, {"strength", "2"}}));
  // Closing the pop-up credits nothing more: the double has been paid.
  popUp->OnClose();
  // Runs for more than three seconds, so a credit that came with a delay after the close would be
  // noticed.
  engine->Step(200);
  EXPECT_EQ(Player()->coinJade, jade + 40);
  EXPECT_EQ(Bag()->GetItemNumByItemID(2001), 2);
}

TEST_F(ChestViewsTest, ThePageAndARevealOfThreeKeepEveryTextClear) {
  BaoXiangItem* cards = Page(19);
  ASSERT_NE(cards, nullptr);
  {
    SCOPED_TRACE("the page");
    layoutkit::ExpectTextsApart(View<BaoxiangView>(BaoxiangView::Key)->gameObject(), true);
  }
  // The silver chest has one drop and two fixed pairs, which gives the three rewards asserted
  // below.
  ASSERT_EQ(cards->OpenChest(1), BaoXiangItem::OpenResult::Opened);
  engine->Step(3);
  BaoxiangAwardView* view = Reveal();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->revealed(), 3);
  SCOPED_TRACE("the reveal");
  layoutkit::ExpectTextsApart(view->gameObject(), true);
}

// A quit or a kill during the reveal leaves the roll in the store; the next start pays it once.
TEST_F(ChestViewsTest, ARollLeftUnclaimedIsPaidOnceAtTheNextStart) {
  // Holding the store here keeps its contents when the second Open replaces the world, which
  // stands in for a restart of the game.
  std::shared_ptr<engine::PreferenceStore> kept = engine::OpenMemoryPreferences();
  Open(kept);
  BaoXiangItem* cards = Page();
  ASSERT_EQ(cards->OpenChest(0), BaoXiangItem::OpenResult::Opened);
  engine->Step(30);  // mid-reveal
  // Taken from the save and not from the live counter, because the next start loads the saved
  // value.
  const int jade = Saved("PlayerMain").value("coinJade", -1);

  Open(kept);
  ASSERT_TRUE(ChestClaim::HasPending());
  ChestClaim::SettleUnclaimed();
  // The second call must find nothing: the first one pays 20 jade and removes the roll. The
  // opening count stays at 1, since settling is not another opening.
  ChestClaim::SettleUnclaimed();
  EXPECT_EQ(Player()->coinJade, jade + 20);
  EXPECT_EQ(Saved("PlayerMain").value("coinJade", -1), jade + 20);
  EXPECT_EQ(Saved("PlayerSundry").value("maxOpenBoxMu", -1), 1);
  EXPECT_FALSE(store->HasKey(ChestClaim::kRollKey));

  // A damaged roll is dropped with a logged error, never credited.
  store->SetString(ChestClaim::kRollKey, "2001,x");
  // The key has just been written, so this answer shows that the stored text is parsed and that
  // its mere presence is not enough.
  EXPECT_FALSE(ChestClaim::HasPending());
}

}  // namespace
