// The enhancement, refining and re-roll tabs on their shipped templates: quotes with their labels
// and prices per slot, the level bounds, the maximum state, both buttons paying exactly what they
// show in the item the level is priced in, the counters, the automatic choice of a slot, the
// tutorial's enhancement step, the refining rows only for the flags on, and re-rolls on a fixed
// seed with the pending roll kept until saved or discarded.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "character/Events.h"
#include "screens/Items/PropertyItem.h"
#include "character/Views/EquiptJingLianView.h"
#include "character/Views/EquiptQianHuaView.h"
#include "character/Views/EquiptXiLianView.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlacementUMInfoEntity.h"
#include "data/Manager/AttributeNames.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/kit/LayoutBoxes.h"
#include "framework/Advertisement/AdvertisementManager.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/Manager/EventManager.h"
#include "CharacterWorld.h"

namespace {

using Framework::Manager::AdvertisementManager;
using Game::Scripts::Entity::CsvEquiptComp;
using Game::Scripts::Game::UIViews::PropertyCompItem;
using Game::Scripts::Game::UIViews::PropertyItem;

// Item ids as the price rows name them. The tests fund and check jade through Player()->coinJade,
// and item 1003 through Player()->coinMagic.
constexpr int kJade = 1001;
constexpr int kCultivation = 1003;

// Enhancement level n of a slot costs 10 + 5 n jade and gives 2 n physical attack; refining level
// n costs 20 + 10 n jade and gives n of each of the slot's pool attributes (the weapon's five: life
// ×10, ignore-defence, critical hit, attack increase ×2, life steal; the helmet's two: cultivation
// per kill, damage absorption). Both chains run from 0 to 200. `cultivationFrom`: weapon
// enhancement levels from this one on are priced in cultivation instead (0: never).
std::string UpgradeConfig(int cultivationFrom = 0) {
  // Starts from the shared character config and replaces its whole equipupList, so no upgrade row
  // of the base config can mix with the formulas the expected prices are computed from.
  nlohmann::json cfg = nlohmann::json::parse(charactertest::CharacterConfig());
  auto& rows = cfg["equipupList"] = nlohmann::json::array();
  // Slot 10 is the weapon and slot 11 the helmet, the two pieces Prepare puts on. Other slots get
  // no chain here.
  for (int t : {10, 11}) {
    for (int lv = 0; lv <= 200; ++lv) {
      // Each chain has its own block of ids: enhancement starts at 10000 and refining at 20000,
      // with 1000 ids per slot. Weapon level 4 is 10004 and helmet level 4 is 11004. With levels
      // up to 200 the blocks cannot overlap.
      const int id = 10000 + (t - 10) * 1000 + lv;
      const bool cult = t == 10 && cultivationFrom > 0 && lv >= cultivationFrom;
      // A row's needNum is the price of reaching that level, so level 0 is free and level 1 costs
      // 15. A nextID of 0 ends the chain at level 200, which is what brings up the maximum state.
      rows.push_back({{"equipupId", id}, {"nextID", lv < 200 ? id + 1 : 0}, {"lv", lv}, {"itemType", t},
                      {"itemId", cult ? kCultivation : kJade}, {"needNum", lv ? 10 + 5 * lv : 0}, {"attackPhys", 2 * lv}});
    }
    for (int lv = 0; lv <= 200; ++lv) {
      const int id = 20000 + (t - 10) * 1000 + lv;
      // The same chain shape for refining: level 1 costs 30 and level 4 costs 60, in jade at every
      // level. The attributes are added below because they differ by slot.
      nlohmann::json r = {{"equipupId", id}, {"nextID", lv < 200 ? id + 1 : 0}, {"lv", lv}, {"itemType", t},
                          {"itemId", kJade}, {"needNum", lv ? 20 + 10 * lv : 0}};
      // The two slots share no attribute, so a fight value that comes from refining can be traced
      // to one slot. At weapon level 10 the row gives hpTop 100 and attackMore 20.
      if (t == 10) {
        r["hpTop"] = 10 * lv;
        r["defenIgnore"] = lv;
        r["attackTwo"] = lv;
        r["attackMore"] = 2 * lv;
        r["hpGet"] = lv;
      } else {
        r["goldMore"] = lv;
        r["attackLearn"] = lv;
      }
      rows.push_back(r);
    }
  }
  return cfg.dump();
}

// The summed price of enhancement levels from+1 .. to.
int EnhancePrice(int from, int to) {
  // The level already owned is left out and the target is included: from 0 to 3 adds 15 + 20 + 25
  // = 60, and from 4 to 7 adds 35 + 40 + 45 = 120. Equal bounds give 0.
  int sum = 0;
  for (int lv = from + 1; lv <= to; ++lv) sum += 10 + 5 * lv;
  return sum;
}

// Fixture for the three tabs. Prepare loads a player wearing one weapon and one helmet, a test
// then sets purse and slot levels, and only after that opens a view, because Init makes its choice
// of slot and its quote from that state. The helpers read results back from the entities, the
// preference store and the delivered events.
class EquipmentUpgradeTest : public charactertest::CharacterWorldTest {
 protected:
  void SetUp() override { Prepare(UpgradeConfig()); }
  void Prepare(const std::string& config) {
    for (const char* view : {"EquiptQianHuaView", "EquiptJingLianView", "EquiptXiLianView"})
      CopyShipped(std::string("main/ui/") + view + ".prefab");
    for (const char* fx : {"fx_tupolg_01", "fx_qianghuacg", "fx_jingliancg", "fx_23_UI_jueseshengji"})
      CopyShipped(std::string("main/vfx/") + fx + ".prefab");
    // The config is kept in the fixture's member first, so the pointer handed to LoadPlayer points
    // into a string that outlives this call.
    config_ = config;
    LoadPlayer(0, config_.c_str());
    // Level 50 leaves room for a full ten-level purchase from 0, and step 100 keeps the tutorial's
    // step 33 out of tests that are not about it. Tests that need other values set them after
    // Prepare.
    Player()->lvPlayer = 50;
    Player()->YinDaoNum = 100;
    Equipment()->ChangeEquipment(Item(2001));  // weapon
    Equipment()->ChangeEquipment(Item(2003));  // helmet
  }
  // Gives each table case a fresh player. Everything Prepare sets is set again, so a case must
  // assign its level, jade and slot levels after this call, or they are lost.
  void Again(const std::string& config) {
    Restart();
    Prepare(config);
  }

  // Builds the view from its shipped template under the canvas and runs Init, as a first showing
  // would. A missing template, a failed build or a missing component is recorded or ends in null,
  // so callers assert on the result before using it.
  template <class V>
  V* Open(const char* name) {
    auto tmpl = store->Load<engine::TemplateAsset>(std::string("assets/main/ui/") + name);
    EXPECT_TRUE(tmpl && tmpl->doc);
    if (!tmpl || !tmpl->doc) return nullptr;
    auto made = engine::Templates::Instantiate(tmpl->doc, name, canvasRoot.get());
    EXPECT_TRUE(made.error.empty()) << made.error;
    auto* view = made.root ? made.root->GetComponent<V>() : nullptr;
    if (view) view->Init();
    return view;
  }
  EquiptQianHuaView* Enhance() { return Open<EquiptQianHuaView>("EquiptQianHuaView"); }
  EquiptJingLianView* Refine() { return Open<EquiptJingLianView>("EquiptJingLianView"); }
  EquiptXiLianView* Reroll() { return Open<EquiptXiLianView>("EquiptXiLianView"); }

  Game::Scripts::Entity::EquipmentEntity* Equipment() { return Framework::DataSource::LobbyDS::Instance()->MainEquipment(); }
  Game::Scripts::Entity::EquipmentComponentEntity* Slots() {
    return Framework::DataSource::LobbyDS::Instance()->MainEquipmentComponent();
  }
  Game::Scripts::Entity::MainQuestEntity* Quests() { return Framework::DataSource::LobbyDS::Instance()->mainQuest(); }
  const Framework::DataConfig::CsvItem* WornItem(int type) { return Equipment()->WornItem(type); }
  // The raw stored text, or an empty string when the key is absent. Tests search it to prove that
  // a change reached the store and not just the entity in memory.
  std::string Stored(const char* key) { return engine->Get<engine::PreferenceStore>()->GetString(key, ""); }
  // Drains first so that a tip raised by the call just made has been delivered. Earlier tips may
  // still be in the record, hence the last one is taken.
  std::string LastTip() {
    Drain();
    auto tips = Delivered("Lobby_SystemTips");
    return tips.empty() ? "" : tips.back();
  }
  // A missing text gives a marker that matches no expected label, so the test fails with a
  // readable message and does not dereference null.
  static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : "<none>"; }
  // Tests the object's own active flag, not its parents': a control inside a hidden group still
  // counts as shown here.
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
  static bool Shown(const engine::GameObject* o) { return o && o->activeSelf(); }
  // The names of the shown rows under a list, in order.
  template <class Row>
  static std::vector<std::string> RowNames(engine::GameObject* list) {
    std::vector<std::string> names;
    for (size_t i = 0; i < list->childCount(); ++i) {
      engine::GameObject* child = list->GetChild(i);
      // Lists reuse or hide rows, so inactive children are passed over, as are children without
      // the wanted row component.
      if (auto* row = child->activeSelf() ? child->template GetComponent<Row>() : nullptr) names.push_back(row->m_propertyTxt->text());
    }
    return names;
  }
  // Sends the event of a tap on the paper doll, carrying the piece worn in that slot, then drains
  // so that the view has reacted by the time this returns. The slot must hold a piece.
  void Tap(int itemType) {
    Bus()->DispatchEvent(Framework::Events::Player_ClickEquiptCompItem,
                         std::make_shared<Game::Scripts::Game::EventArgs::EquiptCompItemEventArgs>(WornItem(itemType)));
    Drain();
  }
};

TEST_F(EquipmentUpgradeTest, QuotesPerSlotShowTheirLabelsPricesAndLooks) {
  struct Case {
    // The level is the slot's level before the purchase and manyPrice is the sum on the second
    // button. The grey flags follow the button order: one level first, several levels second.
    const char* what;
    int slot;
    uint32_t level;
    int playerLevel, jade;
    const char* label;
    int manyPrice;
    bool oneGrey, manyGrey;
  };
  // The quote takes the smallest of three limits: ten levels, what the jade pays for, and the
  // player's level. Level 15 with a level 20 player gives five levels for 90 + 95 + 100 + 105 +
  // 110 = 500. When no level can be bought, the label still says one level and shows the next
  // price, 115 at level 20, with both buttons grey.
  const Case cases[] = {
      {"jade for exactly three levels", 10, 0, 50, EnhancePrice(0, 3), "强化3次", EnhancePrice(0, 3), false, false},
      {"jade for exactly three levels, helmet", 11, 4, 50, EnhancePrice(4, 7), "强化3次", EnhancePrice(4, 7), false, false},
      {"jade for twelve stops at ten", 10, 0, 50, EnhancePrice(0, 12), "强化10次", EnhancePrice(0, 10), false, false},
      {"jade for twelve stops at ten, helmet", 11, 30, 60, EnhancePrice(30, 42), "强化10次", EnhancePrice(30, 40), false, false},
      {"the player's level bounds the quote", 10, 15, 20, 100000, "强化5次", EnhancePrice(15, 20), false, false},
      {"blocked by the player's level", 10, 20, 20, 100000, "强化1次", 10 + 5 * 21, true, true},
      {"nothing affordable", 11, 0, 50, 14, "强化1次", 15, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Again(UpgradeConfig());
    Player()->lvPlayer = c.playerLevel;
    Player()->coinJade = c.jade;
    (c.slot == 10 ? Slots()->qianghuaWuQi : Slots()->qianghuaTouKui) = c.level;
    auto* view = Enhance();
    ASSERT_NE(view, nullptr);
    // The tab picks a slot by itself on opening, which in the helmet cases may be the weapon, so
    // the tap fixes the slot the case is about.
    Tap(c.slot);
    ASSERT_EQ(view->selected(), WornItem(c.slot));
    EXPECT_EQ(TextOf(view->m_qianghuaTxt), c.label);
    EXPECT_EQ(TextOf(view->m_qianghua_10), std::to_string(c.manyPrice));
    // The single button shows the price of the next level whatever the purse holds: at level 4
    // that is 10 + 5 × 5 = 35.
    EXPECT_EQ(TextOf(view->m_qianghua_1), std::to_string(10 + 5 * (static_cast<int>(c.level) + 1)));
    EXPECT_EQ(view->buyButton(0).image->grey, c.oneGrey);
    EXPECT_EQ(view->buyButton(1).image->grey, c.manyGrey);
    EXPECT_EQ(TextOf(view->m_leaveTxt), "强化等级：" + std::to_string(c.level) + "+1");
    EXPECT_EQ(TextOf(view->m_patTxt), "装备名称：" + WornItem(c.slot)->itemName);
    EXPECT_FALSE(Shown(view->m_qianghuaMaxLevelTxt_1.get()));
  }
}

TEST_F(EquipmentUpgradeTest, AboveThePlayersLevelBothButtonsRefuseAndTakeNothing) {
  Player()->lvPlayer = 20;
  Player()->coinJade = 100000;
  // Both slots stand at the player's level, so neither can be enhanced and the result does not
  // depend on which one the tab selects. The jade is ample, which leaves the level as the reason
  // for the refusal.
  Slots()->qianghuaWuQi = 20;
  Slots()->qianghuaTouKui = 20;
  auto* view = Enhance();
  ASSERT_NE(view, nullptr);
  // The two buttons refuse with different wording, so each tip is checked right after its own
  // press.
  EXPECT_FALSE(view->BuyOne());
  EXPECT_NE(LastTip().find("装备等级不可超过人物等级"), std::string::npos);
  EXPECT_FALSE(view->BuyMany());
  EXPECT_NE(LastTip().find("强化等级不可超过人物等级"), std::string::npos);
  EXPECT_EQ(Player()->coinJade, 100000);
  EXPECT_EQ(Slots()->qianghuaWuQi, 20u);
}

TEST_F(EquipmentUpgradeTest, TheLastLevelEndsInTheMaximumStateOnTheSameSlot) {
  Player()->lvPlayer = 200;
  Player()->coinJade = 100000;
  // One level is left on the weapon and none on the helmet. After the purchase there is no slot to
  // move to, which tests that the selection stays put.
  Slots()->qianghuaWuQi = 199;
  Slots()->qianghuaTouKui = 200;
  auto* view = Enhance();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->selected(), WornItem(10));
  EXPECT_EQ(TextOf(view->m_qianghuaTxt), "强化1次");
  ASSERT_TRUE(view->BuyOne());
  EXPECT_EQ(Slots()->qianghuaWuQi, 200u);
  // Level 200 costs 10 + 5 × 200 = 1010, which leaves 98990 jade.
  EXPECT_EQ(Player()->coinJade, 100000 - (10 + 5 * 200));
  EXPECT_EQ(view->selected(), WornItem(10)) << "no other slot can be enhanced: the selection stays";
  EXPECT_EQ(view->nextRow(), nullptr);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(view->m_btnList[static_cast<size_t>(i)]->interactable());
    EXPECT_TRUE(view->buyButton(i).image->grey);
    EXPECT_FALSE(view->buyButton(i).group->activeSelf());
  }
  EXPECT_TRUE(Shown(view->m_qianghuaMaxLevelTxt_1.get()));
  EXPECT_TRUE(Shown(view->m_qianghuaMaxLevelTxt_10.get()));
  EXPECT_EQ(TextOf(view->m_leaveTxt), "强化等级：200");
  // These calls go past the disabled buttons, so the purchase methods themselves must refuse when
  // there is no next row.
  EXPECT_FALSE(view->BuyOne());
  EXPECT_FALSE(view->BuyMany());
  EXPECT_EQ(Player()->coinJade, 100000 - (10 + 5 * 200));
}

TEST_F(EquipmentUpgradeTest, BothButtonsPayExactlyTheQuotedSumAndCountTheLevelsBought) {
  struct Case {
    const char* what;
    bool refine, many;
    int jade, levels, paid;
  };
  // The purses are chosen so that the purchase stops where the case says. Three enhancement levels
  // cost 60 and the spare 5 cannot pay the 30 for level 4; four refining levels cost 180 and the
  // spare 1 cannot pay the 70 for level 5.
  const Case cases[] = {
      {"enhance one level", false, false, 1000, 1, 15},
      {"enhance three levels", false, true, EnhancePrice(0, 3) + 5, 3, EnhancePrice(0, 3)},
      {"enhance ten levels", false, true, 100000, 10, EnhancePrice(0, 10)},
      {"refine one level", true, false, 1000, 1, 30},
      {"refine four levels", true, true, 30 + 40 + 50 + 60 + 1, 4, 30 + 40 + 50 + 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Again(UpgradeConfig());
    Player()->coinJade = c.jade;
    // The cast gives both branches of the conditional one type. From here on the two tabs are
    // driven through their common base.
    EquiptLevelTab* view = c.refine ? static_cast<EquiptLevelTab*>(Refine()) : Enhance();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->selected(), WornItem(10));
    // The weapon's quest counter is compared as a difference, so the test does not depend on the
    // value it starts from.
    const int questBefore = c.refine ? Quests()->wuqi_jlNum : Quests()->wuqi_qhNum;
    Drain();
    if (c.many) {
      EXPECT_EQ(view->quote().needMagic, c.paid) << "the price shown is the price paid";
    }
    // Events raised by opening the tab are drained and dropped here, so the refresh count further
    // down covers the purchase alone.
    delivered.clear();
    ASSERT_TRUE(c.many ? view->BuyMany() : view->BuyOne());
    Drain();
    EXPECT_EQ(Player()->coinJade, c.jade - c.paid);
    const auto levels = static_cast<uint32_t>(c.levels);
    if (c.refine) {
      EXPECT_EQ(Slots()->jinglianWuQi, levels);
      EXPECT_EQ(Equipment()->JingLianLv, c.levels);
      EXPECT_EQ(Quests()->mAllEquiptJingLianTime, c.levels);
      EXPECT_EQ(Quests()->wuqi_jlNum - questBefore, c.levels);
      EXPECT_NE(Stored("PlayerEquipComp").find("\"jinglianWuQi\":" + std::to_string(c.levels)), std::string::npos);
      // The two chains are separate: buying refining levels must leave the enhancement level
      // alone, and the other branch checks the reverse.
      EXPECT_EQ(Slots()->qianghuaWuQi, 0u);
    } else {
      EXPECT_EQ(Slots()->qianghuaWuQi, levels);
      EXPECT_EQ(Equipment()->QiangHuaLv, c.levels);
      EXPECT_EQ(Quests()->mAllEquiptUpgradeTime, c.levels);
      EXPECT_EQ(Quests()->wuqi_qhNum - questBefore, c.levels);
      EXPECT_NE(Stored("PlayerEquipComp").find("\"qianghuaWuQi\":" + std::to_string(c.levels)), std::string::npos);
      EXPECT_EQ(Slots()->jinglianWuQi, 0u);
    }
    // The action landed whole: the price with the level and the counters.
    EXPECT_NE(Stored("PlayerMain").find("\"coinJade\":" + std::to_string(c.jade - c.paid)), std::string::npos);
    // One refresh for the whole purchase, also when ten levels are bought at once.
    EXPECT_EQ(CountOf("RefreshMainPlayerForFight"), 1u);
    ASSERT_NE(view->successEffect(), nullptr);
    EXPECT_TRUE(view->successEffect()->activeSelf());
    // Sixty frames are about one second, long enough for the burst to have ended.
    engine->Step(60);
    EXPECT_FALSE(view->successEffect()->activeSelf()) << "the burst stops after 0.8 s";
  }
}

TEST_F(EquipmentUpgradeTest, AShortPurseOrAnEmptyQuoteTakesNothing) {
  for (bool refine : {false, true}) {
    SCOPED_TRACE(refine ? "refine" : "enhance");
    Again(UpgradeConfig());
    // One jade short of the cheapest level: enhancement level 1 costs 15 and refining level 1
    // costs 30.
    Player()->coinJade = 14;
    EquiptLevelTab* view = refine ? static_cast<EquiptLevelTab*>(Refine()) : Enhance();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->BuyOne());
    EXPECT_NE(LastTip().find(EquiptLevelTab::kShortTip), std::string::npos);
    EXPECT_FALSE(view->BuyMany());
    EXPECT_NE(LastTip().find(EquiptLevelTab::kShortTip), std::string::npos);
    EXPECT_EQ(Player()->coinJade, 14);
    EXPECT_EQ(Slots()->qianghuaWuQi + Slots()->jinglianWuQi, 0u);
  }
}

TEST_F(EquipmentUpgradeTest, AChainWhosePriceItemChangesIsTestedAndPaidInTheNextLevelsItem) {
  // Weapon enhancement levels 4 and up are priced in cultivation.
  Again(UpgradeConfig(4));
  Player()->coinJade = 100000;
  Player()->coinMagic = 0;
  // The helmet is at its top, so the weapon is the one slot that can be chosen throughout the
  // test.
  Slots()->qianghuaTouKui = 200;
  auto* view = Enhance();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->selected(), WornItem(10));
  // Levels 1 to 3 are priced in jade and level 4 is not. A single quote carries one price item, so
  // it stops at 3 although the jade would pay for ten levels.
  EXPECT_EQ(view->quote().maxLevel, 3) << "the quote ends before the first level priced otherwise";
  EXPECT_EQ(view->quote().priceItemId, kJade);
  ASSERT_TRUE(view->BuyMany());
  EXPECT_EQ(Slots()->qianghuaWuQi, 3u);
  EXPECT_EQ(Player()->coinJade, 100000 - EnhancePrice(0, 3));

  // At level 3 the next level costs cultivation: jade alone neither qualifies nor pays.
  view->ShowCompItem(WornItem(10));
  // The jade left over is far more than level 4's price of 30, so grey buttons here can only mean
  // that the purse of the other item is the one tested.
  EXPECT_EQ(view->quote().priceItemId, kCultivation);
  EXPECT_TRUE(view->buyButton(0).image->grey);
  EXPECT_FALSE(view->BuyOne());
  EXPECT_EQ(Player()->coinJade, 100000 - EnhancePrice(0, 3));

  // The purse is changed directly on the player, so the piece is shown again to have the quote
  // worked out against the new amount.
  Player()->coinMagic = 1000;
  view->ShowCompItem(WornItem(10));
  EXPECT_FALSE(view->buyButton(0).image->grey);
  EXPECT_FALSE(view->buyButton(1).image->grey);
  // Levels 4 to 13 cost 100 + 5 × 85 = 525, which leaves 475 of the 1000 after the purchase.
  EXPECT_EQ(TextOf(view->m_qianghua_10), std::to_string(EnhancePrice(3, 13)));
  ASSERT_TRUE(view->BuyMany());
  EXPECT_EQ(Slots()->qianghuaWuQi, 13u);
  EXPECT_EQ(Player()->coinMagic, 1000 - EnhancePrice(3, 13));
  EXPECT_EQ(Player()->coinJade, 100000 - EnhancePrice(0, 3)) << "no jade for cultivation-priced levels";
}

TEST_F(EquipmentUpgradeTest, AfterAPurchaseTheChoiceMovesToTheFirstSlotThatCanStillBuy) {
  struct Case {
    const char* what;
    int jade;
    int selectedAfter;
  };
  // The weapon's level 1 costs 15 and its level 2 costs 20; the helmet's level 1 costs 15.
  const Case cases[] = {{"the helmet can still buy", 30, 11}, {"nothing can: the selection stays", 20, 10}};
  // With 30 jade, 15 remain after the weapon's level 1: too little for its level 2 but enough for
  // the helmet's level 1. With 20, just 5 remain, no slot can buy, and the weapon stays selected.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Again(UpgradeConfig());
    Player()->coinJade = c.jade;
    auto* view = Enhance();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->selected(), WornItem(10));
    ASSERT_TRUE(view->BuyOne());
    EXPECT_EQ(view->selected(), WornItem(c.selectedAfter));
    // The paper doll's list starts with slot 10, so the slot number minus 10 is the index. The
    // highlight has to move along with the selection.
    EXPECT_TRUE(view->m_playerEquipment->m_equiptList[static_cast<size_t>(c.selectedAfter - 10)]->m_selectImg->gameObject()->activeSelf());
  }
}

TEST_F(EquipmentUpgradeTest, ThePreselectionIsReadOnceAtTheNextShowing) {
  Player()->coinJade = 100000;
  // Left to itself the tab would take the weapon, which is first and affordable, so a selected
  // helmet proves that the stored choice was used.
  Quests()->mUIXiLianItem = *WornItem(11);
  auto* view = Enhance();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->selected(), WornItem(11));
  EXPECT_FALSE(Quests()->mUIXiLianItem.has_value());
  view->Init();
  EXPECT_EQ(view->selected(), WornItem(10)) << "cleared: the next showing chooses by itself";
}

TEST_F(EquipmentUpgradeTest, TheTutorialsEnhancementStepPointsAtTheButtonOrPassesWhenThereIsNothingToBuy) {
  struct Case {
    const char* what;
    int jade;
    uint32_t weapon, helmet;
    int stepAfterStart;
  };
  // The expected step is the one right after opening: 33 means the tab waits for the player, 34
  // means it passed the step at once. Ten jade is below the cheapest price of 15, and two slots at
  // 200 have no next row to quote.
  const Case cases[] = {{"affordable: the pointer", 1000, 0, 0, 33},
                        {"no level affordable", 10, 0, 0, 34},
                        {"every slot at its top: no quote at all", 100000, 200, 200, 34}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Again(UpgradeConfig());
    charactertest::PointerRecord pointer;
    // The recorder goes in before the tab opens, because the pointer is requested during the
    // opening.
    pointer.Install(*engine);
    // Player level 200 rules out the level bound, so a passed step comes from the purse or from
    // the end of the chains. These values must follow Again, which resets the step to 100.
    Player()->lvPlayer = 200;
    Player()->YinDaoNum = 33;
    Player()->coinJade = c.jade;
    Slots()->qianghuaWuQi = c.weapon;
    Slots()->qianghuaTouKui = c.helmet;
    delivered.clear();
    auto* view = Enhance();
    ASSERT_NE(view, nullptr);
    Drain();
    EXPECT_EQ(Player()->YinDaoNum, c.stepAfterStart);
    if (c.stepAfterStart == 34) {
      EXPECT_TRUE(pointer.shown.empty());
      EXPECT_EQ(CountOf("YinDao"), 1u);
      continue;
    }
    ASSERT_EQ(pointer.shown.size(), 1u);
    // The pointer is on the several-levels button, and that purchase is the one that ends the
    // step. After one level for 15 jade, 985 remain, enough for the 425 that levels 2 to 11 cost.
    EXPECT_EQ(pointer.shown[0].button, view->m_btnList[1].get());
    EXPECT_EQ(pointer.shown[0].text, EquiptQianHuaView::kTutorialText);
    ASSERT_TRUE(view->BuyOne());
    EXPECT_EQ(Player()->YinDaoNum, 33) << "one level does not end the step";
    ASSERT_TRUE(view->BuyMany());
    Drain();
    EXPECT_EQ(Player()->YinDaoNum, 34);
    // Counted since the record was cleared before opening, so the opening and the single-level
    // purchase must not have announced a step of their own.
    EXPECT_EQ(CountOf("YinDao"), 1u);
    EXPECT_NE(Stored("PlayerMain").find("\"YinDaoNum\":34"), std::string::npos) << "stored with the purchase";
  }
}

TEST_F(EquipmentUpgradeTest, RefiningRowsFollowTheFlagsAndTheFightUnitGainsOnlyThose) {
  for (bool many : {false, true}) {
    SCOPED_TRACE(many ? "several levels" : "one level");
    Again(UpgradeConfig());
    Player()->coinJade = 100000;
    // Two of the weapon's five refinable attributes are switched on. The other three still rise in
    // the upgrade rows, which is what makes the zero check on the fight unit meaningful.
    CsvEquiptComp flags;
    flags.attackMore = true;
    flags.hpTop = true;
    Slots()->SetEquiptComp(flags, 10);
    auto* view = Refine();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(RowNames<PropertyItem>(view->m_poolTransform.get()),
              (std::vector<std::string>{PropertyItem::NameText("生命上限"), PropertyItem::NameText("攻击增加")}));
    EXPECT_EQ(TextOf(view->m_patTxt), "精练等级：0  +1");
    ASSERT_TRUE(many ? view->BuyMany() : view->BuyOne());
    // The jade covers ten levels, since levels 1 to 10 cost 750 in all. The fight unit then holds
    // 100 life and 20 attack increase, against 10 and 2 after one level.
    const int level = many ? 10 : 1;
    const auto unit = Slots()->countEntityForFight();
    EXPECT_EQ(unit.hpTop, 10 * level);
    EXPECT_EQ(unit.attackMore, 2 * level);
    EXPECT_EQ(unit.defenIgnore + unit.attackTwo + unit.hpGet, 0) << "attributes whose flag is off";
    EXPECT_EQ(RowNames<PropertyItem>(view->m_poolTransform.get()).size(), 2u);
  }
}

TEST_F(EquipmentUpgradeTest, TheRefiningTipShowsOnEachVisitUntilTheFirstRefiningAndTheTopHasNoSuffix) {
  Player()->coinJade = 100000;
  Player()->lvPlayer = 200;
  auto* view = Refine();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Shown(view->tips.get()));
  EXPECT_EQ(TextOf(view->tips_txt), "精炼对部位的附加属性进行升级，需要消耗灵玉");
  // Init runs again on the same view to play a second visit. The tip must depend on whether a
  // refining was ever bought, not on whether it was seen.
  view->Init();
  EXPECT_TRUE(Shown(view->tips.get())) << "again on the next visit";
  ASSERT_TRUE(view->BuyOne());
  EXPECT_FALSE(Shown(view->tips.get()));
  view->Init();
  EXPECT_FALSE(Shown(view->tips.get())) << "never again";

  // The level is set directly on the slot, so the piece is shown again to bring the labels and
  // buttons up to date.
  Slots()->jinglianWuQi = 200;
  view->ShowCompItem(WornItem(10));
  EXPECT_EQ(TextOf(view->m_patTxt), "精练等级：200");
  EXPECT_TRUE(Shown(view->m_jinglianMaxLevelTxt.get()));
  EXPECT_FALSE(view->m_btnList[0]->interactable());
  EXPECT_FALSE(view->m_btnList[1]->interactable());
}

TEST_F(EquipmentUpgradeTest, ATapOnAnotherTabsPaperDollLeavesAHiddenTabAlone) {
  Player()->coinJade = 100000;
  auto* view = Enhance();
  ASSERT_NE(view, nullptr);
  view->SubscribeEvents();  // the view manager may ask again: still one binding
  Tap(11);
  EXPECT_EQ(view->selected(), WornItem(11));
  // Several tabs listen to the same tap event, so a tab that is not showing has to ignore it. The
  // selection therefore stays on the helmet until the tab is active again.
  view->gameObject()->SetActive(false);
  Tap(10);
  EXPECT_EQ(view->selected(), WornItem(11));
  view->gameObject()->SetActive(true);
  Tap(10);
  EXPECT_EQ(view->selected(), WornItem(10));
}

TEST_F(EquipmentUpgradeTest, WithLongValuesNoTextRunsOverAnotherOrAForeignControl) {
  Player()->lvPlayer = 200;
  // Nine digits of jade and three-digit levels make the labels and prices wide, which is where
  // overlaps would appear.
  Player()->coinJade = 123456789;
  Slots()->qianghuaWuQi = 120;
  Slots()->jinglianWuQi = 120;
  // Six additional attributes, as many as a slot's pool and its default give.
  CsvEquiptComp flags;
  flags.hpTop = flags.defenIgnore = flags.attackTwo = flags.attackMore = flags.hpGet = flags.goldMore = true;
  Slots()->SetEquiptComp(flags, 10);
  // Lets the view settle for 30 frames, checks its texts, then destroys it and runs a frame so
  // that the next view is opened and measured without it. The lambda returns nothing because
  // ASSERT_NE leaves by a plain return.
  auto check = [this](BaseView* view) {
    ASSERT_NE(view, nullptr);
    engine->Step(30);
    layoutkit::ExpectTextsApart(view->gameObject(), true);
    engine::Destroy(view->gameObject());
    engine->Frame();
  };
  {
    SCOPED_TRACE("enhancement");
    check(Enhance());
  }
  {
    SCOPED_TRACE("refining, with its first-visit tip");
    auto* view = Refine();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(RowNames<PropertyItem>(view->m_poolTransform.get()).size(), 6u);
    check(view);
  }
  {
    SCOPED_TRACE("re-roll, a drawn set beside the current one");
    auto* view = Reroll();
    ASSERT_NE(view, nullptr);
    engine->random().Seed(3);
    // Calls the reward handler directly, so a drawn set stands beside the current one without any
    // video being played. The fixed seed keeps the drawn set, and with it the layout, the same in
    // each run.
    view->OnPlayerReturn();
    check(view);
  }
}

// Re-rolls. The weapon's pool holds five attributes, the helmet's two.
class ReRollTest : public EquipmentUpgradeTest {
 protected:
  // A seed whose first roll of 1 to 100 satisfies `want`.
  uint64_t SeedWhere(bool (*want)(int)) {
    // The search uses up one number from the generator, so the caller must seed again with the
    // result before rolling; otherwise the view gets the second number of that seed. The upper
    // bound of 101 is exclusive. If no seed fits, the failure is recorded and 1 is returned so the
    // test can go on.
    for (uint64_t s = 1; s < 10000; ++s) {
      engine->random().Seed(s);
      if (want(engine->random().Range(1, 101))) return s;
    }
    ADD_FAILURE() << "no seed found";
    return 1;
  }
  static int FlagsOn(const CsvEquiptComp& c) {
    int n = 0;
    // Each table entry holds a pointer to one flag member, so the count and the comparison below
    // follow the table and need no list of names of their own.
    for (const auto& a : Game::Scripts::Items::kAdditionNames) n += c.*(a.flag) ? 1 : 0;
    return n;
  }
  static bool Same(const CsvEquiptComp& a, const CsvEquiptComp& b) {
    for (const auto& n : Game::Scripts::Items::kAdditionNames)
      if (a.*(n.flag) != b.*(n.flag)) return false;
    return true;
  }
};

TEST_F(ReRollTest, ARollIsKeptOnlyBySavingForItsOwnSlot) {
  auto* view = Reroll();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->selected(), WornItem(10));
  EXPECT_EQ(TextOf(view->m_leaveTxt), "洗炼位置：" + WornItem(10)->itemName + " 插槽");
  // A copy, not the pointer, so that it keeps the old flags for comparison after the roll.
  const CsvEquiptComp before = *Slots()->GetEquiptComp(10);
  // A roll of 1 to 34 picks n - 2 = 3 of the weapon's five.
  engine->random().Seed(SeedWhere([](int r) { return r <= 34; }));
  view->OnPlayerReturn();
  ASSERT_TRUE(view->pendingRoll().has_value());
  const CsvEquiptComp drawn = *view->pendingRoll();
  EXPECT_EQ(FlagsOn(drawn), 3);
  EXPECT_TRUE(Same(*Slots()->GetEquiptComp(10), before)) << "nothing is stored before the save";
  // Current and drawn attributes stand side by side in the same rows, so the row count is the
  // larger of the two numbers, here the three drawn.
  EXPECT_EQ(RowNames<PropertyCompItem>(view->m_xilianPoolTransform.get()).size(), 3u) << "the longer list sets the rows";
  const std::string storedBefore = Stored("PlayerEquipComp");

  view->OnClickBaoCuen();
  EXPECT_TRUE(Same(*Slots()->GetEquiptComp(10), drawn));
  EXPECT_FALSE(view->pendingRoll().has_value());
  EXPECT_EQ(static_cast<int>(RowNames<PropertyCompItem>(view->m_xilianPoolTransform.get()).size()), FlagsOn(drawn));
  EXPECT_NE(Stored("PlayerEquipComp"), storedBefore) << "the save lands in the store";
  const nlohmann::json stored = nlohmann::json::parse(Stored("PlayerEquipComp"))["csvWuQi"];
  // The stored keys, in the same order as kAdditionNames, because the loop pairs them by index. An
  // entry added to that table needs its key at the same place here. A key missing from the store
  // counts as off.
  const char* names[] = {"hpTop", "defenIgnore", "goldMore", "attackIgnore", "attackTwo", "attackHpMore",
                         "attackLearn", "attackMore", "attackSpeed", "hpGet", "attackThree", "defenSuccess"};
  for (size_t i = 0; i < Game::Scripts::Items::kAdditionNames.size(); ++i)
    EXPECT_EQ(stored.value(names[i], false), drawn.*(Game::Scripts::Items::kAdditionNames[i].flag)) << names[i];
  ASSERT_NE(view->saveEffect(), nullptr);
  EXPECT_TRUE(view->saveEffect()->activeSelf());

  // A roll followed by another slot's tap: the save stores nothing.
  const CsvEquiptComp helmet = *Slots()->GetEquiptComp(11);
  const CsvEquiptComp weapon = *Slots()->GetEquiptComp(10);
  // This second roll is never saved. The tap on the helmet drops it, so a set drawn from the
  // weapon's pool cannot be stored on the helmet.
  view->OnPlayerReturn();
  ASSERT_TRUE(view->pendingRoll().has_value());
  Tap(11);
  EXPECT_FALSE(view->pendingRoll().has_value());
  view->OnClickBaoCuen();
  EXPECT_TRUE(Same(*Slots()->GetEquiptComp(11), helmet));
  EXPECT_TRUE(Same(*Slots()->GetEquiptComp(10), weapon));
  // Two rewards came in, one saved and one dropped, and both count. Both were drawn with the
  // weapon selected, so its own counter is 2 as well.
  EXPECT_EQ(Equipment()->XiLianNum, 2) << "each reward counts, saved or not";
  EXPECT_EQ(Slots()->xilianWuQi, 2u);
  EXPECT_EQ(Quests()->mAllEquiptXiLianTime, 2);
  EXPECT_EQ(Quests()->mWatchPlayTime, 2);
}

TEST_F(ReRollTest, AnEmptyRollSavedLeavesTheSlotWithoutAdditionalAttributes) {
  auto* view = Reroll();
  ASSERT_NE(view, nullptr);
  Tap(11);
  const size_t oldRows = RowNames<PropertyCompItem>(view->m_xilianPoolTransform.get()).size();
  EXPECT_EQ(oldRows, 1u) << "a new helmet has its default attribute";
  // A roll of 90 picks n - 3 = -1 of the helmet's two: nothing.
  engine->random().Seed(SeedWhere([](int r) { return r >= 89 && r <= 94; }));
  view->OnPlayerReturn();
  // An empty set is still a pending roll: the optional holds a value whose flags are all off,
  // which differs from having no roll and lets the save clear the slot.
  ASSERT_TRUE(view->pendingRoll().has_value());
  EXPECT_EQ(FlagsOn(*view->pendingRoll()), 0);
  EXPECT_EQ(RowNames<PropertyCompItem>(view->m_xilianPoolTransform.get()).size(), oldRows) << "old rows beside nothing";
  view->OnClickBaoCuen();
  EXPECT_EQ(FlagsOn(*Slots()->GetEquiptComp(11)), 0);
  EXPECT_TRUE(RowNames<PropertyCompItem>(view->m_xilianPoolTransform.get()).empty());
  // The cleared flags are written out as false, so the stored helmet carries an explicit empty
  // set.
  EXPECT_NE(Stored("PlayerEquipComp").find("\"csvTouKui\":{\"hpTop\":false"), std::string::npos);
}

TEST_F(ReRollTest, OnlyThisViewsOwnVideoDrawsAndEachOutcomeCountsOnce) {
  struct Case {
    const char* what;
    const char* ads;
    int draws;
  };
  // A video that fails to load or to play still grants the draw; closing it early does not. The
  // close-first case delivers the reward after the close, and the draw must be neither lost nor
  // given twice.
  const Case cases[] = {{"watched", "outcome=reward,ready=1,play=0.2", 1},
                        {"watched, reward after the close", "outcome=reward,ready=1,play=0.2,order=closefirst", 1},
                        {"the load failed", "outcome=loadfail,load=0.2", 1},
                        {"the play failed", "outcome=playfail,ready=1", 1},
                        {"closed early", "outcome=close,ready=1,play=0.2", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Again(UpgradeConfig());
    // The options come before Init, so the ad service starts with the outcome this case needs.
    AdvertisementManager::Instance()->SetServiceOptions(c.ads);
    AdvertisementManager::Instance()->Init("app", "key");
    auto* view = Reroll();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Shown(view->tips.get()));
    view->OnClickXiLian_1();
    EXPECT_FALSE(Shown(view->tips.get()));
    EXPECT_EQ(view->video().PlacementId(), "b3a7f1d5c9e024");
    // About two seconds of frames, well past the 0.2 s that loading or playing takes in these
    // cases.
    engine->Step(120);
    Drain();
    EXPECT_EQ(Equipment()->XiLianNum, c.draws);
    EXPECT_EQ(Slots()->xilianWuQi, static_cast<uint32_t>(c.draws));
    EXPECT_EQ(Quests()->mAllEquiptXiLianTime, c.draws);
    EXPECT_EQ(view->pendingRoll().has_value(), c.draws == 1);
    EXPECT_EQ(Quests()->mWatchPlayTime, c.draws);
    // The counter is also expected in the store when it is 0, in the case where the video was
    // closed early.
    EXPECT_NE(Stored("PlayerEquip").find("\"XiLianNum\":" + std::to_string(c.draws)), std::string::npos);
    // The mark is set in all five cases, the early close included, so it follows the press on the
    // button and not the reward.
    EXPECT_EQ(engine->Get<engine::PreferenceStore>()->GetInt("yindao_xilian", 0), 1);
  }
}

TEST_F(ReRollTest, AnotherViewsVideoDrawsNothing) {
  // With a silent outcome and a long timeout, this view's own request gets no answer during the
  // test and stays open while another owner's video runs.
  AdvertisementManager::Instance()->SetServiceOptions("outcome=silent,timeout=600");
  AdvertisementManager::Instance()->Init("app", "key");
  auto* view = Reroll();
  ASSERT_NE(view, nullptr);
  view->OnClickXiLian_1();
  engine->Step(60);
  // The outcome changes for the next video alone. Its reward belongs to the other listener, so
  // this view must neither draw from it nor count it.
  AdvertisementManager::Instance()->SetServiceOptions("outcome=reward,ready=1,play=0.2");
  Framework::Common::ListenerOwner other;
  AdvertisementManager::Instance()->Show(AdvertisementManager::Instance()->CommonPlacementId(), &other);
  engine->Step(120);
  Drain();
  EXPECT_EQ(Equipment()->XiLianNum, 0);
  EXPECT_FALSE(view->pendingRoll().has_value());
  // The foreign reward must not close this view's request either, which still waits for its own
  // outcome.
  EXPECT_TRUE(view->video().pending());
}

}  // namespace
