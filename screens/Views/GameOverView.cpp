/*
 * Runs the victory screen from opening to claim. Init pauses the battle, RetSetItem turns the
 * level row and the picked-up goods into cells and a tally in dropInfo, then SlideIn and
 * ShowEffect start the entrance. A plain claim credits that tally at once, while a doubled claim
 * passes it to the reward pop-up and credits nothing itself. Both go through one latch, so
 * whichever takes it first settles the showing, and both leave through GameExit.
 * ClaimWithoutScreen follows the plain path with a tally of its own, built from the coordinator's
 * result.
 */
#include "screens/Views/GameOverView.h"

#include <algorithm>

#include "battle/Events.h"
#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/Ledger.h"
#include "data/Define/LevelKind.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEarnings.h"
#include "data/Manager/ItemManager.h"
#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/tween/Tweens.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Utilities/Logger.h"
#include "screens/Events.h"
#include "screens/Views/BattleResultView.h"
#include "screens/Views/RewardPopUp.h"
#include "screens/Views/ViewKeys.h"

namespace Game::Scripts::Game::UIViews {

using Framework::Manager::EventManager;
using Framework::Manager::ShowView;
using Framework::Utilities::Logger;
namespace Events = Framework::Events;
namespace R = BattleResult;

namespace {
constexpr const char* kScrollPath = "ItemContainer/itemBg/Scroll View";
// The five sliding nodes: the banner from the right, the rest from the left.
constexpr const char* kSlidePaths[5] = {"ItemContainer/effectImg_1", "ItemContainer/effectImg_ren",
                                        "ItemContainer/txtInfo", "ItemContainer/itemBg", "ItemContainer/WinBtn"};
constexpr const char* kTitlePath = "ItemContainer/zi/effectImg_zi";
constexpr const char* kEffectName = "fx_17_UI_shengli";
}  // namespace

const engine::FieldTable& GameOverView::Schema() {
  // The function-local static builds the table once, on the first call. Fields left out of it,
  // such as m_bgVector, get their values in code.
  static const engine::FieldTable table = engine::FieldTable::Of<GameOverView>()
                                              .Field("m_objectPool", &GameOverView::m_objectPool)
                                              .Field("m_poolTransform", &GameOverView::m_poolTransform)
                                              .Field("m_useTimeTxt", &GameOverView::m_useTimeTxt)
                                              .Field("m_lianZhangTxt", &GameOverView::m_lianZhangTxt)
                                              .Field("m_getBtn", &GameOverView::m_getBtn)
                                              .Field("m_towerBtn", &GameOverView::m_towerBtn)
                                              .Field("m_getDoubleBtn", &GameOverView::m_getDoubleBtn)
                                              .Field("m_bgContainer", &GameOverView::m_bgContainer)
                                              .Field("m_itemContainer", &GameOverView::m_itemContainer)
                                              .Field("audio", &GameOverView::audio);
  return table;
}

void GameOverView::Init() {
  BattleResultView::Init();
  PauseBattle();
  // Both sizes are read before RetSetItem, which replaces only their y, so x keeps the width found
  // here.
  if (auto* rt = m_bgContainer.get() ? m_bgContainer->rectTransform() : nullptr) m_bgVector = rt->sizeDelta();
  if (auto* rt = m_itemContainer.get() ? m_itemContainer->rectTransform() : nullptr) m_itemVector = rt->sizeDelta();
  const Manager::GameModule* coordinator = Coordinator();
  const Framework::DataConfig::CsvTower* tower = ResultTower();
  if (coordinator && !tower) Logger::Warning("GameOverView: the coordinator stored no level row");
  RetSetItem(tower);
  // Without a row the screen counts as main line and offers the single m_towerBtn. Only a row
  // whose level kind has DoubleClaim shows the pair m_getBtn and m_getDoubleBtn instead.
  mainLine_ = !tower || !Scripts::Define::LevelKind::Of(*tower).DoubleClaim();
  if (auto* b = m_towerBtn.get()) b->gameObject()->SetActive(mainLine_);
  if (auto* b = m_getBtn.get()) b->gameObject()->SetActive(!mainLine_);
  if (auto* b = m_getDoubleBtn.get()) b->gameObject()->SetActive(!mainLine_);
  // SlideIn enlarges and hides the title, and ShowEffect reveals it later, so the two must run in
  // this order.
  SlideIn();
  ShowEffect();
}

void GameOverView::SubscribeEvents() {
  BattleResultView::SubscribeEvents();
  // m_getBtn and m_towerBtn share one handler because Init shows just one of them; either press is
  // the plain claim.
  if (auto* b = m_getBtn.get()) get_ = b->onClick.AddListener(this, &GameOverView::OnClickGetItem);
  if (auto* b = m_towerBtn.get()) tower_ = b->onClick.AddListener(this, &GameOverView::OnClickGetItem);
  if (auto* b = m_getDoubleBtn.get()) double_ = b->onClick.AddListener(this, &GameOverView::OnClickGetDouble);
}

void GameOverView::UnSubscribeEvents() {
  BattleResultView::UnSubscribeEvents();
  get_.Disconnect();
  tower_.Disconnect();
  double_.Disconnect();
}

int GameOverView::RetSetItem(const Framework::DataConfig::CsvTower* tower) {
  // Cells, tally and reward pairs of an earlier fill go first; otherwise a second call would add
  // the same rewards on top and a claim would credit both.
  Manager::ItemManager::ClearPoolChildCount(m_objectPool.get(), m_poolTransform.get());
  dropInfo.ClearInfo();
  rewardItems_.clear();
  int n = 0;
  if (tower) {
    // The list holds item id and count in turn, so fewer than two numbers make no reward. The
    // pairs are also kept in rewardItems_, since the doubled claim hands them on in that form.
    if (tower->rewardItems.size() >= 2) {
      rewardItems_ = tower->rewardItems;
      n += dropInfo.AddRewardItem(tower->rewardItems, m_objectPool.get(), m_poolTransform.get());
    }
    R::PlaySound("main", "gamewins");
  }
  n += dropInfo.AddDropItem(PickedItems(), m_objectPool.get(), m_poolTransform.get());
  // n adds the cells of the row's rewards and of the picked-up goods: 5 and 10 make 15 and the
  // list stays fixed, 5 and 11 make 16 and it scrolls.
  scrolls_ = n >= 16;
  R::SetScroll(gameObject(), kScrollPath, scrolls_);
  const int extra = R::VictoryExtra(n);
  // Both heights grow by the same extra over their minimum: an extra of 100 gives 1300 for the
  // background and 290 for the item area.
  m_bgVector.y = static_cast<float>(extra + m_minBgHeight);
  m_itemVector.y = static_cast<float>(extra + m_minItemHeight);
  R::SetHeight(m_bgContainer.get(), m_bgVector.y);
  R::SetHeight(m_itemContainer.get(), m_itemVector.y);
  if (auto* t = m_lianZhangTxt.get()) t->SetText(R::ComboText());
  if (auto* t = m_useTimeTxt.get()) t->SetText(R::UseTimeText(UseTime()));
  return n;
}

void GameOverView::SlideIn() {
  engine::Transform* nodes[5] = {};
  for (int k = 0; k < 5; ++k) {
    engine::GameObject* go = gameObject()->Find(kSlidePaths[k]);
    nodes[k] = go ? go->transform() : nullptr;
  }
  // Resting places are read only the first time. On a later showing the nodes may stand wherever a
  // slide left them, and reading them then would make that the new target.
  if (!restRead_) {
    for (int k = 0; k < 5; ++k)
      if (nodes[k]) _tfV[k] = nodes[k]->localPosition();
    _v3x = _tfV[1].x;
    restRead_ = true;
  }
  for (int k = 0; k < 5; ++k) {
    engine::Transform* t = nodes[k];
    if (!t) continue;
    // A slide still running from before would fight the new one over the same position, so it is
    // ended first.
    engine::tw::KillTweensOf(t);
    // Index 0 starts at +1200 and the other four at -1200; y and z stay at rest, so the motion is
    // purely horizontal.
    const float from = k == 0 ? 1200.0f : -1200.0f;
    t->SetLocalPosition({from, _tfV[k].y, _tfV[k].z});
    const float to = k == 1 ? _v3x : _tfV[k].x;
    auto tween = engine::tw::MoveLocalX(t, to, 0.6f).SetEase(engine::Ease::OutBack).SetRealtime();
    // The second node waits for the others: they slide from 0 to 0.6 s, it slides from 0.6 to 1.2
    // s.
    if (k == 1) tween.SetDelay(0.6f);
  }
  if (auto* title = gameObject()->Find(kTitlePath)) {
    engine::tw::KillTweensOf(title->transform());
    // The title waits hidden at triple size, so that ShowEffect can let it shrink into place.
    title->transform()->SetLocalScale(engine::Vector3(3.0f));
    title->SetActive(false);
  }
}

void GameOverView::ShowEffect() {
  if (!_defaultTx) _defaultTx = R::LoadEffect(kEffectName);
  // The callbacks run later and may outlast the screen. They hold this reference and test it
  // again, and look the title up anew, instead of relying on pointers taken now.
  engine::Ref<GameOverView> self(this);
  Invoke([self] {
    GameOverView* view = self.get();
    engine::GameObject* title = view ? view->gameObject()->Find(kTitlePath) : nullptr;
    if (!title) return;
    title->SetActive(true);
    // The title appears after 0.8 s and shrinks from 3 to 1 in 0.1 s, so the effect starts at
    // about 0.9 s, while the second node is still sliding.
    engine::tw::Scale(title->transform(), engine::Vector3(1.0f), 0.1f).SetRealtime().OnComplete([self] {
      GameOverView* v = self.get();
      engine::GameObject* t = v ? v->gameObject()->Find(kTitlePath) : nullptr;
      if (!v || !t) return;
      // An effect made by an earlier showing is switched on again rather than instantiated twice;
      // GameExit only switches it off.
      if (auto* fx = v->_cgtxGO.get()) {
        fx->SetActive(true);
        return;
      }
      if (!v->_defaultTx || !v->_defaultTx->doc) return;
      auto made = engine::Templates::Instantiate(v->_defaultTx->doc, kEffectName, t);
      if (!made.root) return;
      v->_cgtxGO = engine::Ref<engine::GameObject>(made.root);
      if (auto* rt = made.root->rectTransform()) rt->SetAnchoredPosition({-234.0f, -627.0f});
    });
  }, 0.8f, true);
}

int GameOverView::CreditPlainClaim(DropItemInfo& info) {
  // The claim lands in one action with what the won level waited for (its progress, counters).
  Framework::DataSource::Ledger::Action claim("victory claim");
  if (auto* ledger = Framework::DataSource::Ledger::Current()) ledger->Release(Framework::DataSource::Ledger::kVictoryHold);
  info.AddAwardItem();
  // The picked-up equipment and props come with the currencies.
  if (auto* coordinator = Manager::GameModule::Current()) coordinator->CreditWaitingGoods();
  auto* player = R::Player();
  // The step is read before it is moved on, because AfterPlainClaim chooses by the old value.
  // Without a player it is -1, which matches neither step below and so never reaches the pointer.
  const int step = player ? player->YinDaoNum : -1;
  if (step == 7) player->YinDaoNum = 8;
  if (step == 11) player->YinDaoNum = 12;
  return step;
}

void GameOverView::AfterPlainClaim(int step) {
  if (step == 7) {
    ShowView(Keys::PianTou2View);
  } else if (step == 11) {
    ShowView(Keys::PianTou3View);
  } else if (auto* bus = EventManager::Instance()) {
    bus->DispatchEvent(Framework::Events::GetNewFuction);  // the coordinator's new-feature notice
  }
}

void GameOverView::ClaimWithoutScreen(bool leave) {
  const Manager::GameModule* coordinator = Manager::GameModule::Current();
  const Framework::DataConfig::CsvTower* tower = coordinator ? coordinator->GetWarCsvTower() : nullptr;
  Logger::Warning("GameOverView: the victory is claimed without its screen");
  // A local tally stands in for dropInfo. No screen exists to hold cells, hence the null pool and
  // parent.
  DropItemInfo info;
  if (tower && tower->rewardItems.size() >= 2) info.AddRewardItem(tower->rewardItems, nullptr, nullptr);
  if (coordinator) info.AddDropItem(coordinator->GetFightItemList(), nullptr, nullptr);
  const int step = CreditPlainClaim(info);
  // With `leave` false the work ends at the credit: no view is opened and no lobby event is sent.
  if (!leave) return;
  AfterPlainClaim(step);
  // Back to the lobby as the screen's exit leaves it.
  if (auto* bus = EventManager::Instance()) {
    bus->DispatchEvent(Events::UpRedTips_WarView);
    bus->DispatchEvent(Events::MyTargetUp);
    bus->DispatchEvent(Events::BaoXiang_Time);
    bus->DispatchEvent(Events::OnExitGame);
    bus->DispatchEvent(Events::Main_ShowTopAndBottom);
  }
  LeaveTutorialStep();
}

void GameOverView::OnClickGetItem() {
  // The close below is only queued: a second press before it lands must not credit again.
  if (!latch_.Take()) return;
  R::PlayClick();
  // The credit is the inner call, so it is complete before any follow-up view or notice goes out.
  AfterPlainClaim(CreditPlainClaim(dropInfo));
  GameExit();
}

void GameOverView::OnClickGetDouble() {
  // The latch is only looked at here and taken in OnPlayerReturn. Until the video's outcome
  // arrives the plain claim stays possible, and if it is made first, the outcome finds the latch
  // taken and does nothing.
  if (!latch_.armed()) return;  // already claimed this showing
  R::PlayClick();
  RequestVideo([this] { OnPlayerReturn(); });
}

void GameOverView::OnPlayerReturn() {
  if (!latch_.Take()) return;
  Logger::Info("得到双倍领取奖励");
  if (auto* quests = R::Quests()) quests->AddWatchPlayTime();
  // The screen's close is only queued, so dropInfo and rewardItems_ can still be read below.
  GameExit();
  Entity::SkillEarnings record;
  record.magicNum = dropInfo.allMagicValue;
  record.jadeNum = dropInfo.allJadeValue;
  record.isGameOver = true;
  // Nothing is credited here: the reward pop-up lists the level's rewards doubled and its close
  // credits them. The won level's end waits for that now.
  auto* coordinator = Manager::GameModule::Current();
  RewardPopUp::OpenVictory(record, rewardItems_, PickedItems(),
                           coordinator ? coordinator->TakeWaitingGoods() : std::vector<const Framework::DataConfig::CsvItem*>{});
  // Released only after OpenVictory has placed the pop-up's own hold, so the reward passes from
  // one hold to the next with no gap between them.
  if (auto* ledger = Framework::DataSource::Ledger::Current()) ledger->Release(Framework::DataSource::Ledger::kVictoryHold);
}

void GameOverView::GameExit() {
  // The effect object is kept for the next showing and must be off by then, or it would be visible
  // before the title lands.
  if (auto* fx = _cgtxGO.get()) fx->SetActive(false);
  LeaveBattle();
  if (auto* sound = audio.get(); sound && sound->isPlaying()) sound->Stop();
  LeaveTutorialStep();
}

void GameOverView::LeaveTutorialStep() {
  if (auto* bus = EventManager::Instance()) {
    auto* player = R::Player();
    // Only step 21 moves on, to 22, and only then is the tutorial event sent; at other steps the
    // tutorial is left alone.
    if (player && player->YinDaoNum == 21) {
      player->YinDaoNum = 22;
      bus->DispatchEvent(Events::YinDao);
    }
  }
  CloseHealthWarning();
  R::StopSound("main", "gamewins");
}

}  // namespace Game::Scripts::Game::UIViews
