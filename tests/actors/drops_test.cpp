// Drops: the roll of drop groups, the goods thrown out of a dead enemy, their flight to the lead
// and the one report of each pickup, and the recall of goods still out when the battle exits.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "actors/Manager/GameSceneItemDropManager.h"
#include "actors/Pools/GameSceneVFXDataManager.h"
#include "battle/Events.h"
#include "battle/Manager/GameDropDataManager.h"
#include "battle/Tags/SceneTags.h"
#include "data/DataSource/GameEnemyDataManager.h"
#include "data/DataSource/GameItemDataManager.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisualMarker.h"
#include "framework/Manager/IconSourceManager.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/Pool/VFXTag.h"
#include "tests/actors/ActorFixture.h"

namespace actest {
namespace {

using Game::Scripts::Game::Manager::DropTally;
using Game::Scripts::Game::Manager::GameDropDataManager;
using Game::Scripts::Game::Manager::GameSceneItemDropManager;
using Game::Scripts::Game::Tags::GoodsDataTag;
namespace Args = Game::Scripts::Game::EventArgs;

// Items: 2001 and 2011 currencies-as-goods, 3001 a buff (buff 103), 2099 a goods without a
// template. Groups: 10 is eight rolls, 40 % empty, A or B at 30 each; 11 always A; 12 one roll
// that lands on A one time in ten and beyond the last interval otherwise; 13 and 14 have no range
// to draw from; 15 twelve rolls of the buff; 16 lists A twice (its first range becomes a gap).
const char* kDropConfig = R"({
  "storyList":[],"levelList":[],"coefList":[],"questList":[],"towerList":[],"skillList":[],
  "equipupList":[],"tiaoxiList":[],"buffList":[],
  "itemList": [
    {"itemId": 2001, "itemType": 8, "iconName": " item_1001 ", "modelName": "drop_jade", "itemName": "A"},
    {"itemId": 2011, "itemType": 7, "iconName": "item_1003", "modelName": "drop_xiuwei", "itemName": "B"},
    {"itemId": 3001, "itemType": 9, "buffId": 103, "iconName": "buff_103", "modelName": "drop_buff"},
    {"itemId": 2002, "itemType": 8, "iconName": "no_such_icon", "modelName": "drop_jade"},
    {"itemId": 2099, "itemType": 8, "modelName": "drop_missing"}
  ],
  "wizardList": [
    {"wizardId": 5001, "type": 7, "lv": 1, "hpTop": 10, "dorpId": [11]},
    {"wizardId": 5002, "type": 7, "lv": 1, "hpTop": 10, "dorpId": [17]},
    {"wizardId": 5003, "type": 7, "lv": 1, "hpTop": 10, "dorpId": [18, 11, 18]}
  ],
  "dropList": [
    {"dropId": 10, "dropNum": 2, "probArgs": [0, 2001, 30, 2011, 30], "count": 100, "prob0": 40},
    {"dropId": 11, "dropNum": 1, "probArgs": [0, 2001, 10], "count": 10, "prob0": 0},
    {"dropId": 12, "dropNum": 1, "probArgs": [0, 2001, 10], "count": 100, "prob0": 0},
    {"dropId": 13, "dropNum": 1, "probArgs": [0, 2001, 10], "count": 50, "prob0": 50},
    {"dropId": 14, "dropNum": 1, "probArgs": [0, 2001, 10], "count": 0, "prob0": 0},
    {"dropId": 15, "dropNum": 3, "probArgs": [0, 3001, 5], "count": 5, "prob0": 0},
    {"dropId": 16, "dropNum": 1, "probArgs": [0, 2001, 10, 2011, 10, 2001, 10], "count": 30, "prob0": 0},
    {"dropId": 17, "dropNum": 1, "probArgs": [0, 2099, 10, 2011, 10], "count": 20, "prob0": 0},
    {"dropId": 18, "dropNum": 1, "probArgs": [0, 2011, 10], "count": 10, "prob0": 0}
  ]
})";

// A goods template as shipped: its particle effect ends long before the pickup, so only the
// goods' own report may send it back.
std::string GoodsTemplate(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "ParticleSystem", "duration": 0.5, "loop": false},
      {"type": "GoodsDataTag", "ItemRenderer": "Icon"}],
    "children": [{"name": "Icon", "components": [{"type": "MeshRenderer"},
                                                 {"type": "VisualMarker", "shape": "Goods", "sprite": "goods"}]}]})";
}

// Keeps the drop and pickup reports in delivery order.
class DropEvents : public Framework::Common::ListenerOwner {
 public:
  explicit DropEvents(Framework::Manager::EventManager* bus) {
    bus->AddListener(Framework::Events::OnGameItemDrop, this, "drop",
                     [this](const Args::GameItemGoodsDropEventArgs& e) { drops.push_back({e.ItemId, e.Count}); });
    bus->AddListener(Framework::Events::OnPickupEnemyJackReward, this, "pickup",
                     [this](const Args::PickupJackRewardEventArgs& e) { pickups.push_back(e.ItemId); });
    bus->AddListener(Framework::Events::OnWizardAddBuff, this, "buff",
                     [this](const Args::WizardAddBuffEventArgs& e) { buffs.push_back({e.WizardEntityId, e.BuffId}); });
  }
  std::vector<std::pair<int, int>> drops;
  std::vector<int> pickups;
  std::vector<std::pair<int, int>> buffs;
};

class DropWorld : public fwtest::AssetWorldTest {
 protected:
  DropWorld() : AssetWorldTest(&InstallGameLibraries) {
    engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    EXPECT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kDropConfig));
    Game::Scripts::Game::Manager::GameItemDataManager::Instance()->Init();
    Game::Scripts::Game::Manager::GameEnemyDataManager::Instance()->Init();
    for (const char* n : {"drop_jade", "drop_xiuwei", "drop_buff"}) {
      Write(std::string("assets/game/vfx/") + n + ".prefab", GoodsTemplate(n));
      EXPECT_TRUE(Framework::Manager::ResourceRequestManager::Instance()->Load("assets/game/vfx", n)) << n;
    }
    events = std::make_unique<DropEvents>(Bus());
  }
  ~DropWorld() override { events.reset(); }

  GameSceneItemDropManager* Drops() { return GameSceneItemDropManager::Instance(); }
  // Runs frames of the fixed step for about `seconds`.
  void Run(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) engine->Frame();
  }
  // The goods objects the effect pool has made, active or parked.
  std::vector<GoodsDataTag*> Goods() {
    std::vector<GoodsDataTag*> out;
    for (const auto& root : engine->scene().roots())
      if (auto* g = root->GetComponent<GoodsDataTag>()) out.push_back(g);
    return out;
  }
  std::vector<GoodsDataTag*> ActiveGoods() {
    auto all = Goods();
    std::erase_if(all, [](GoodsDataTag* g) { return !g->gameObject()->activeSelf(); });
    return all;
  }

  std::unique_ptr<DropEvents> events;
};

// ---- the roll ----

struct RollCase {
  const char* what;
  std::vector<int> groups;
  DropTally before;  // the caller's tally before the roll
  int counted;       // rolls that were not empty
  DropTally after;
  const char* error;          // a logged error, or null
};

TEST_F(DropWorld, RollsOfFixedOutcomeGroupsCountRollsAndCapEveryItemAtTwo) {
  const RollCase cases[] = {
      {"one sure roll", {11}, {}, 1, {{2001, 1}}, nullptr},
      {"a third copy is refused, its roll still counts", {11, 11, 11}, {}, 3, {{2001, 2}}, nullptr},
      {"the caller's entries count towards the cap", {11}, {{2001, 2}}, 1, {{2001, 2}}, nullptr},
      {"twelve rolls for other dropNum values", {15}, {}, 12, {{3001, 2}}, nullptr},
      {"a missing group is skipped", {99, 11}, {}, 1, {{2001, 1}}, "掉落组不存在=>99"},
      {"no range left by prob0: nothing, no draw", {13}, {}, 0, {}, "掉落组概率区间为空=>13"},
      {"no range at all", {14, 11}, {}, 1, {{2001, 1}}, "掉落组概率区间为空=>14"},
      {"both items full: counted rolls add nothing", {10}, {{2001, 2}, {2011, 2}}, -1, {{2001, 2}, {2011, 2}},
       nullptr},
  };
  for (const RollCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    DropTally tally = c.before;
    const int counted = GameDropDataManager::Instance()->Calculate(tally, c.groups);
    if (c.counted >= 0) {
      EXPECT_EQ(counted, c.counted);
    } else {
      EXPECT_TRUE(counted >= 0 && counted <= 8) << counted;
    }
    EXPECT_EQ(tally, c.after);
    if (c.error) {
      EXPECT_TRUE(log.ContainsError(c.error));
    } else {
      EXPECT_FALSE(log.ContainsError(""));
    }
  }
}

TEST_F(DropWorld, AGroupListingAnItemTwiceKeepsOnlyItsLastInterval) {
  const auto* row = Framework::DataConfig::DataManager::Instance()->GetDropById(16);
  ASSERT_NE(row, nullptr);
  auto* drops = GameDropDataManager::Instance();
  drops->CalculateDropProbabilityInterval(row->probArgs, *row);
  const auto& models = drops->Models();
  ASSERT_EQ(models.size(), 2u);
  EXPECT_EQ(models[0].first, 2001);
  EXPECT_EQ(models[0].second.Min, 20);
  EXPECT_EQ(models[0].second.Max, 30);
  EXPECT_EQ(models[1].first, 2011);
  EXPECT_EQ(models[1].second.Min, 10);
  EXPECT_EQ(models[1].second.Max, 20);
  struct Probe {
    int value;
    int item;
  };
  for (const Probe& p : {Probe{0, 0}, Probe{9, 0}, Probe{10, 2011}, Probe{19, 2011}, Probe{20, 2001}, Probe{29, 2001},
                         Probe{30, 0}})
    EXPECT_EQ(GameDropDataManager::GetRandomValue(models, p.value).first, p.item) << p.value;
}

TEST_F(DropWorld, SeededRollsRepeatAndFollowTheGroupsOdds) {
  // Eight rolls, each empty with 0.4, else A or B alike; never more than two of either.
  const int seeds = 2000;
  long counted = 0, a = 0, b = 0;
  int farBeyond = 0, farHits = 0;
  for (int seed = 1; seed <= seeds; ++seed) {
    engine->random().Seed(seed);
    DropTally tally;
    const int n = GameDropDataManager::Instance()->Calculate(tally, {10});
    engine->random().Seed(seed);
    DropTally again;
    ASSERT_EQ(GameDropDataManager::Instance()->Calculate(again, {10}), n) << seed;
    ASSERT_EQ(again, tally) << seed;

    const int na = tally.CountOf(2001);
    const int nb = tally.CountOf(2011);
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 8);
    ASSERT_LE(na, 2);
    ASSERT_LE(nb, 2);
    ASSERT_LE(na + nb, n);
    counted += n;
    a += na;
    b += nb;

    // One roll that lands beyond the last interval nine times in ten: it counts all the same.
    DropTally far;
    ASSERT_EQ(GameDropDataManager::Instance()->Calculate(far, {12}), 1);
    farHits += far.CountOf(2001) > 0 ? 1 : 0;
    farBeyond += far.empty() ? 1 : 0;
  }
  EXPECT_NEAR(static_cast<double>(counted) / seeds, 8 * 0.6, 0.15);
  EXPECT_NEAR(static_cast<double>(a) / static_cast<double>(a + b), 0.5, 0.04);
  EXPECT_NEAR(static_cast<double>(farHits) / seeds, 0.1, 0.025);
  EXPECT_EQ(farHits + farBeyond, seeds);
}

// ---- the goods ----

TEST_F(DropWorld, GoodsWaitFlyToTheLeadAndReportOnceAndTheirObjectsAreReused) {
  auto* target = engine::GameObject::Create("LeadBody");
  target->transform()->SetPosition({6, 1, 6});
  Drops()->SetPickupTarget(target, 77);
  const engine::Vector3 death{1, 0, 1};
  Drops()->GeneratorItem({{2001, 2}, {3001, 1}}, 3, death);
  engine->Frame();
  EXPECT_EQ(events->drops, (std::vector<std::pair<int, int>>{{2001, 1}, {2001, 1}, {3001, 1}}));
  ASSERT_EQ(ActiveGoods().size(), 3u);
  EXPECT_EQ(Drops()->OutCount(), 3);

  Run(1.5f);  // thrown around the body, landed, still waiting
  std::vector<engine::Vector3> landed;
  for (GoodsDataTag* g : ActiveGoods()) {
    const engine::Vector3 p = g->transform()->position();
    const float r = std::hypot(p.x - death.x, p.z - death.z);
    EXPECT_NEAR(p.y, 0.05f, 1e-3f);
    EXPECT_GE(r, 0.5f - 1e-3f);
    EXPECT_LE(r, 1.5f + 1e-3f);
    EXPECT_EQ(g->gameObject()->name(), "Item_" + std::to_string(g->ItemId));
    landed.push_back(p);
  }
  ASSERT_EQ(landed.size(), 3u);  // none taken back by its own effect's end
  EXPECT_GT(glm::distance(landed[0], landed[1]), 1e-3f);  // two copies, two places
  EXPECT_TRUE(events->pickups.empty());

  Run(0.6f);  // 2.1 s: on the way to the lead
  for (GoodsDataTag* g : ActiveGoods())
    EXPECT_LT(glm::distance(g->transform()->position(), target->transform()->position()), 6.0f);
  EXPECT_TRUE(events->pickups.empty());

  Run(0.3f);
  EXPECT_EQ(events->pickups, (std::vector<int>{2001, 2001}));
  EXPECT_EQ(events->buffs, (std::vector<std::pair<int, int>>{{77, 103}}));  // a buff goes to the lead's unit
  EXPECT_TRUE(ActiveGoods().empty());
  EXPECT_EQ(Drops()->OutCount(), 0);

  Run(3.0f);  // reported once only
  EXPECT_EQ(events->pickups.size(), 2u);
  EXPECT_EQ(events->buffs.size(), 1u);

  // The parked objects serve the next drop, which reports once again.
  const size_t made = Goods().size();
  Drops()->GeneratorItem({{2001, 1}}, 1, death);
  Run(2.5f);
  EXPECT_EQ(Goods().size(), made);
  EXPECT_EQ(events->pickups, (std::vector<int>{2001, 2001, 2001}));
}

TEST_F(DropWorld, GoodsShowTheSpriteOfTheirItemsIconFromTheAtlasesAndLoadNoIconFile) {
  WritePng("AtlasIcon/icons.png", 64, 32);
  Write("AtlasIcon/icons.atlas", R"({"texture": "icons.png", "sprites": [
      {"name": "item_1001", "x": 0, "y": 0, "w": 32, "h": 32}, {"name": "item_1003", "x": 32, "y": 0, "w": 32, "h": 32}]})");
  auto* icons = Framework::Manager::IconSourceManager::Instance();
  icons->Init();
  ASSERT_EQ(icons->AddIconSprite("icons", store->Load("AtlasIcon/icons")), 2);
  engine::LogCapture log;
  struct Case {
    const char* what;
    int item;
    const char* sprite;  // what the goods' stand-in shows
  } cases[] = {
      {"an icon name with blanks around it", 2001, "item_1001"},
      {"another item's icon", 2011, "item_1003"},
      {"an icon no atlas holds: the template's look", 3001, "goods"},
      // The pooled object of the first case, shown again for an item of the same model.
      {"an icon no atlas holds, on an object that showed another", 2002, "goods"},
      {"and the first item once more", 2001, "item_1001"},
  };
  for (const Case& c : cases) {
    Drops()->GeneratorItem({{c.item, 1}}, 1, {0, 0, 0});
    engine->Frame();
    const auto out = ActiveGoods();
    ASSERT_EQ(out.size(), 1u) << c.what;
    ASSERT_NE(out[0]->ItemRenderer.get(), nullptr);
    auto* look = out[0]->ItemRenderer->gameObject()->GetComponent<engine::VisualMarker>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->sprite, c.sprite) << c.what;
    Run(2.5f);  // picked up and parked
  }
  for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("AtlasIcon/"), std::string::npos) << line.text;
}

TEST_F(DropWorld, WithoutALeadGoodsReportAtTheEndOfTheWaitWhereTheyLie) {
  Drops()->SetPickupTarget(nullptr, 0);  // and the lead manager has no lead
  Drops()->GeneratorItem({{2011, 1}, {3001, 1}}, 2, {0, 0, 0});
  Run(1.9f);
  ASSERT_EQ(ActiveGoods().size(), 2u);
  GoodsDataTag* goods = ActiveGoods()[0];
  const engine::Vector3 lying = goods->transform()->position();
  EXPECT_TRUE(events->pickups.empty());
  Run(0.2f);
  EXPECT_EQ(events->pickups, (std::vector<int>{2011}));
  EXPECT_TRUE(events->buffs.empty());  // no unit to take the buff
  EXPECT_FALSE(goods->gameObject()->activeSelf());
  EXPECT_NEAR(glm::distance(goods->transform()->position(), lying), 0.0f, 1e-3f);
}

TEST_F(DropWorld, OnlyGoodsThatWereMadeAreAnnounced) {
  // 2099 has no template: no object, no announcement, so the level's ledger can still empty.
  engine::LogCapture log;
  Drops()->GeneratorItem({{2099, 2}, {2011, 1}}, 3, {0, 0, 0});
  Drops()->GeneratorItem({{2001, 1}}, 0, {0, 0, 0});  // no counted roll: nothing
  Run(2.5f);
  EXPECT_EQ(events->drops, (std::vector<std::pair<int, int>>{{2011, 1}}));
  EXPECT_EQ(events->pickups, (std::vector<int>{2011}));
  EXPECT_TRUE(log.Contains("特效不存在=>assets/game/vfx/drop_missing"));
}

TEST_F(DropWorld, AnEnemyDeathRollsItsOwnGroupsAndAnUnknownEnemyDropsNothing) {
  Drops()->Init();
  Drops()->Init();  // listening once
  auto dead = [&](int id) {
    Bus()->DispatchEvent(Framework::Events::OnEnemyDead,
                         Args::EnemyDeadEventArgs(1, 9, id, {2, 0, 3}, {0, 0, 0}, engine::Ref<engine::GameObject>()));
    engine->Frame();
  };
  dead(5001);
  dead(4242);
  EXPECT_EQ(events->drops, (std::vector<std::pair<int, int>>{{2001, 1}}));
  dead(5002);  // its only made goods is B
  for (std::pair<int, int> d : events->drops) EXPECT_NE(d.first, 2099);
  const size_t before = events->drops.size();
  Drops()->Deinit();
  dead(5001);
  EXPECT_EQ(Bus()->ListenerCount(Framework::Events::OnEnemyDead), 0u);
  EXPECT_EQ(events->drops.size(), before);
}

TEST_F(DropWorld, ADeathThrowsItsGoodsInTheOrderTheyWereFirstRolledNotByItemId) {
  // Enemy 5003 rolls B (2011) surely, then A (2001), then B again.
  DropTally tally;
  EXPECT_EQ(GameDropDataManager::Instance()->Calculate(tally, {18, 11, 18}), 3);
  EXPECT_EQ(tally, (DropTally{{2011, 2}, {2001, 1}}));
  Drops()->Init();
  Bus()->DispatchEvent(Framework::Events::OnEnemyDead,
                       Args::EnemyDeadEventArgs(1, 9, 5003, {2, 0, 3}, {0, 0, 0}, engine::Ref<engine::GameObject>()));
  engine->Frame();
  EXPECT_EQ(events->drops, (std::vector<std::pair<int, int>>{{2011, 1}, {2011, 1}, {2001, 1}}));
  Drops()->Deinit();
}

TEST_F(DropWorld, GoodsStillOutAtTheExitAreRecalledAndNeverReport) {
  struct Case {
    const char* what;
    bool byEvent;  // "OnExitGame" heard directly, or the launcher's release
  };
  for (const Case& c : {Case{"exit event", true}, Case{"release", false}}) {
    SCOPED_TRACE(c.what);
    auto* target = engine::GameObject::Create("LeadBody");
    Drops()->SetPickupTarget(target, 5);
    Drops()->Init();
    Drops()->GeneratorItem({{2001, 1}, {2011, 1}}, 2, {0, 0, 0});
    Run(1.0f);
    Drops()->GeneratorItem({{3001, 1}}, 1, {0, 0, 0});
    Run(1.1f);  // the first two are in flight now
    if (c.byEvent) {
      Bus()->DispatchEvent(Framework::Events::OnExitGame);
      engine->Frame();
    } else {
      EXPECT_EQ(Drops()->Recall(), 3);
    }
    Drops()->Deinit();
    Run(3.0f);
    EXPECT_TRUE(events->pickups.empty());
    EXPECT_TRUE(events->buffs.empty());
    EXPECT_TRUE(ActiveGoods().empty());
    EXPECT_EQ(Drops()->OutCount(), 0);
    engine::Destroy(target);
    events->drops.clear();
  }
}

// A pause holds goods wherever they are (waiting on the ground, flying, or dropped during the
// pause); resumed, they finish what was left of their wait and flight, and report once.
TEST_F(DropWorld, PausedGoodsNeitherFlyNorReportUntilResumed) {
  struct Case {
    const char* what;
    float pauseAfter;  // seconds after the drop; negative: paused before it
  };
  const float whole = GoodsDataTag::kWaitSeconds + GoodsDataTag::kFlySeconds;
  for (const Case& c : {Case{"waiting", 1.0f}, Case{"flying", 2.1f}, Case{"dropped while paused", -1.0f}}) {
    SCOPED_TRACE(c.what);
    auto* target = engine::GameObject::Create("LeadBody");
    target->transform()->SetPosition({6, 1, 6});
    Drops()->SetPickupTarget(target, 5);
    Drops()->Init();
    if (c.pauseAfter < 0) Drops()->SetPaused(true);
    Drops()->GeneratorItem({{2001, 1}, {2011, 1}}, 2, {0, 0, 0});
    if (c.pauseAfter >= 0) {
      Run(c.pauseAfter);
      Drops()->SetPaused(true);
    }
    ASSERT_EQ(ActiveGoods().size(), 2u);
    Run(1.1f);  // a throw under way lands; the goods hold from then on
    std::vector<engine::Vector3> held;
    for (GoodsDataTag* g : ActiveGoods()) {
      EXPECT_TRUE(g->IsPaused());
      held.push_back(g->transform()->position());
    }
    Run(5.0f);
    EXPECT_TRUE(events->pickups.empty());
    ASSERT_EQ(ActiveGoods().size(), 2u);
    for (size_t i = 0; i < held.size(); ++i)
      EXPECT_NEAR(glm::distance(ActiveGoods()[i]->transform()->position(), held[i]), 0.0f, 1e-4f) << i;

    Drops()->SetPaused(false);
    const float left = whole - std::max(c.pauseAfter, 0.0f);
    Run(left - 0.1f);
    EXPECT_TRUE(events->pickups.empty()) << "the time spent paused counted";
    Run(0.2f);
    EXPECT_EQ(events->pickups, (std::vector<int>{2001, 2011}));
    Run(3.0f);
    EXPECT_EQ(events->pickups.size(), 2u);

    // The exit ends a pause, so the next battle's goods move.
    Drops()->SetPaused(true);
    Drops()->Deinit();
    EXPECT_FALSE(Drops()->IsPaused());
    engine::Destroy(target);
    events->drops.clear();
    events->pickups.clear();
  }
}

}  // namespace
}  // namespace actest
