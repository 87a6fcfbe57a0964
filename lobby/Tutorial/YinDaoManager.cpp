/*
 * Turns the player's stored step into a hint on the goal card. StartYinDao keeps the card,
 * corrects the step by the current group, then either shows a delayed hint itself or dispatches
 * the YinDao event a little later. The listener for that event leads to SetYinDaoNum, which picks
 * the hint for the step. SetMyTargetYinDaoNum is the separate path that advances the step, so
 * showing a hint twice does no harm to the progress.
 */
#include "lobby/Tutorial/YinDaoManager.h"

#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Events.h"
#include "lobby/Events.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/EventManager.h"
#include "lobby/Tutorial/ShouShiTip.h"

namespace {
using Framework::Manager::EventManager;

Game::Scripts::Entity::PlayerEntity* Player() {
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  return ds ? ds->mainPlayer() : nullptr;
}

// The current main-line group: 1 holds the first battle, 2 the second.
int CurrentGroup() {
  // Gives 0 when there is no level manager or no current row. StartYinDao compares with 1 to 4, so
  // 0 leads to no group-dependent change of the step.
  auto* levels = Game::Scripts::Game::Manager::GameLevelDataManager::Instance();
  const auto* row = levels ? levels->GetCurrentData() : nullptr;
  return row ? row->groupTower : 0;
}

constexpr const char* kHintB = "奖励要多多益善，下个任务已备好。";
}  // namespace

void YinDaoManager::Init() {
  // Keeps StartYinDao from recording the listener again each time the chapter screen starts.
  _isInit = true;
  if (auto* bus = EventManager::Instance()) bus->RecordListener(Framework::Events::YinDao, this, &YinDaoManager::YinDao);
}

void YinDaoManager::OnDestroyed() {
  if (auto* bus = EventManager::Existing()) bus->RemoveListener(Framework::Events::YinDao, this, &YinDaoManager::YinDao);
  MonoSingleton::OnDestroyed();
}

void YinDaoManager::StartYinDao(engine::Button* mytargetBtn) {
  if (!_isInit) Init();
  // Kept before any return, so a later YinDao event can find the card even when there is nothing
  // to resume now.
  _mytargetBtn = engine::Ref<engine::Button>(mytargetBtn);
  auto* player = Player();
  if (!player) return;
  // A reference, so the assignments below change the player's own step.
  int& step = player->YinDaoNum;
  const int group = CurrentGroup();
  bool refire = false;
  if (step == 0) return;
  if (step >= 1 && step <= 7) {
    // A stored 5 becomes 2 in group 1 and 8 in group 2; in another group it stays 5. The hint is
    // shown in each case.
    if (group == 1) step = 2;
    else if (group == 2) step = 8;
    ShowCardHint(CardHint::A, kCardHintDelay);
    return;
  }
  if (step == 8 || step == 9) {
    step = 8;
    refire = true;
  } else if (step == 10 || step == 11) {
    // In a group other than 2 or 3 the step stays and no hint is shown.
    if (group == 2) {
      step = 10;
      ShowCardHint(CardHint::B, kCardHintDelay);
    } else if (group == 3) {
      step = 12;
      ShowCardHint(CardHint::A, kCardHintDelay);
    }
    return;
  } else if (step >= 12 && step <= 34) {
    // Interrupted hand-offs go back to the hint that leads into them, or skip a finished one.
    switch (step) {
      // For example, 18 returns to 17, whose hint is shown again, while 29 goes on to 31. Steps
      // not listed are dispatched as they are.
      case 14: step = 13; break;
      case 18: step = 17; break;
      case 21: if (group == 4) step = 22; break;
      case 24: step = 23; break;
      case 28: step = 27; break;
      case 29: step = 31; break;
      case 33: step = 32; break;
      default: break;
    }
    refire = true;
  }
  if (!refire) return;
  engine::Ref<YinDaoManager> self(this);
  // The manager may be gone when the delay ends, so the callback goes through the reference and
  // tests it.
  engine::tw::Delay(kRefireDelay, [self] {
    if (auto* m = self.get()) m->Time_DispatchEventYIndao();
  }).SetTarget(gameObject());
}

void YinDaoManager::Time_DispatchEventYIndao() {
  if (auto* bus = EventManager::Instance()) bus->DispatchEvent(Framework::Events::YinDao);
}

void YinDaoManager::YinDao() {
  if (_mytargetBtn.get()) SetYinDaoNum();
}

void YinDaoManager::ShowCardHint(CardHint hint, float delay) {
  auto* tip = ShouShiTip::Instance();
  if (!tip) return;
  if (hint == CardHint::A)
    tip->ShowShouShi_Time({0, 0}, {0, 0, 0}, {0, 0, 0}, "", _mytargetBtn.get(), vct_yindao, 0, delay);
  else
    tip->ShowShouShi_Time({680, 180}, {-100, -29.9f, 0}, {0, 290, 0}, kHintB, _mytargetBtn.get(), vct_yindao, 0, delay);
}

void YinDaoManager::SetYinDaoNum() {
  auto* player = Player();
  auto* tip = ShouShiTip::Instance();
  if (!player || !tip) return;
  engine::Button* card = _mytargetBtn.get();
  switch (player->YinDaoNum) {
    case 8:
      tip->ShowShouShi({630, 180}, {-100, -29.9f, 0}, {0, 290, 0}, "个人目标完成，奖励都是你的！", card, vct_yindao, 0);
      break;
    case 10:
      tip->ShowShouShi({680, 180}, {-100, -29.9f, 0}, {0, 290, 0}, kHintB, card, vct_yindao, 0);
      break;
    case 12: case 17: case 22: case 23: case 27: case 32:
      tip->ShowShouShi({0, 0}, {0, 0, 0}, {0, 0, 0}, "", card, vct_yindao, 0);
      break;
    // After a resume this delay adds to the one before the event: 0.8 + 0.8 = 1.6 until the hint.
    case 16: case 20: case 26: case 31: case 35:
      tip->ShowShouShi_Time({0, 0}, {0, 0, 0}, {0, 0, 0}, "", card, vct_yindao, 0, kRefireDelay);
      break;
    default: break;
  }
}

void YinDaoManager::SetMyTargetYinDaoNum() {
  auto* player = Player();
  if (!player) return;
  // Call once per press: 16 becomes 17, and a second call would make it 18, passing over the hint
  // of 17. Steps 10 and 35 also have a card hint but are not advanced here.
  switch (player->YinDaoNum) {
    case 8: case 12: case 16: case 17: case 20: case 22: case 23: case 26: case 27: case 31: case 32:
      ++player->YinDaoNum;
      break;
    default: break;
  }
}
