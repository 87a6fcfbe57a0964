// The goods object's behaviour: icon, the wait, the flight to the lead and the one report.
#include <string>

#include "battle/Events.h"
#include "battle/Tags/SceneTags.h"
#include "data/DataConfig/CsvRows.h"
#include "data/DataConfig/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisualMarker.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/IconSourceManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Pool/VFXTag.h"
#include "framework/Utilities/AssetUtility.h"

namespace Game::Scripts::Game::Tags {

namespace {

constexpr int kBuffItemType = 9;

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

double GameTime() { return engine::Time::state().time; }

GoodsDataTag::Collector* CollectorOf(const engine::Component& c) {
  engine::Engine* eng = c.engine();
  return eng ? eng->Get<GoodsDataTag::Collector>() : nullptr;
}

}  // namespace

void GoodsDataTag::Awake() {
  using Framework::Utilities::AssetUtility;
  startAudioPath = AssetUtility::GetSoundPath("game", "drop_item");
  endAudioPath = AssetUtility::GetSoundPath("game", "drop_pickup");
}

void GoodsDataTag::OnEnable() {
  out_ = true;
  StartRoutine(Waiting());
  if (auto* sound = Framework::Manager::SoundManager::Instance()) sound->PlaySound(startAudioPath);
}

void GoodsDataTag::OnDisable() {
  // Parked or taken away while out: the flight must not report for an object that left.
  flight_.Kill();
  flight_ = {};
  out_ = false;
  paused_ = false;
}

void GoodsDataTag::SetItemID(int kvpKey) {
  ItemId = kvpKey;
  // Goods go back on pickup (or recall), never on the end of their own particle effect.
  if (auto* vfx = gameObject()->GetComponent<VFXTag>()) vfx->SetIsLoop(true);
  auto* data = Framework::DataConfig::DataManager::Instance();
  const auto* item = data ? data->GetItemById(kvpKey) : nullptr;
  // Icons are sprites of the icon atlases (a texture and a rectangle in it), never files of
  // their own: the goods' stand-in shows the item's sprite by name.
  engine::Renderer* renderer = ItemRenderer.get();
  engine::VisualMarker* look = renderer ? renderer->gameObject()->GetComponentInParent<engine::VisualMarker>() : nullptr;
  if (!look) return;  // the template's own look stays
  if (!templateSpriteRead_) {
    templateSprite_ = look->sprite;
    templateSpriteRead_ = true;
  }
  const std::string icon = item ? Trim(item->iconName) : std::string();
  auto* icons = Framework::Manager::IconSourceManager::Existing();
  const bool known = !icon.empty() && icons && icons->GetIconSprite(icon);
  // A pooled object shown again for an item without a sprite gets the template's look back.
  look->sprite = known ? icon : templateSprite_;
}

engine::Routine GoodsDataTag::Waiting() {
  // The wait counts game time only while not paused.
  double left = kWaitSeconds;
  while (left > 1e-9) {
    if (paused_) co_await engine::WaitUntil([this] { return !paused_; });
    const double start = GameTime();
    const double until = start + left;
    co_await engine::WaitUntil([this, until] { return paused_ || GameTime() + 1e-9 >= until; });
    left -= GameTime() - start;
  }
  Collector* collector = CollectorOf(*this);
  engine::GameObject* target = collector && collector->pickupPoint ? collector->pickupPoint() : nullptr;
  if (!target) {
    DispatchEvent();
    co_return;
  }
  flight_ = engine::tw::Move(transform(), target->transform()->position(), kFlySeconds).OnComplete([this] {
    flight_ = {};
    if (auto* sound = Framework::Manager::SoundManager::Instance()) sound->PlaySound(endAudioPath);
    DispatchEvent();
  });
  if (paused_) flight_.Pause();  // paused in the very frame the wait ended
}

void GoodsDataTag::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  if (!flight_) return;
  if (paused)
    flight_.Pause();
  else
    flight_.Play();
}

void GoodsDataTag::DispatchEvent() {
  if (!out_) return;  // reported already, or recalled
  out_ = false;
  auto* data = Framework::DataConfig::DataManager::Instance();
  const auto* item = data ? data->GetItemById(ItemId) : nullptr;
  auto* bus = Framework::Manager::EventManager::Instance();
  if (item && bus) {
    if (item->itemType == kBuffItemType && item->buffId > 0) {
      Collector* collector = CollectorOf(*this);
      const int lead = collector && collector->leadUnitId ? collector->leadUnitId() : 0;
      // A buff with no lead to take it is dropped.
      if (lead != 0)
        bus->DispatchEvent(Framework::Events::OnWizardAddBuff, EventArgs::WizardAddBuffEventArgs(lead, item->buffId));
    } else {
      bus->DispatchEvent(Framework::Events::OnPickupEnemyJackReward, EventArgs::PickupJackRewardEventArgs(ItemId));
    }
  }
  BackToPool();
}

void GoodsDataTag::Recall() {
  if (!out_) return;
  out_ = false;
  StopAllRoutines();
  flight_.Kill();
  flight_ = {};
  engine::tw::KillTweensOf(transform());
  BackToPool();
}

void GoodsDataTag::BackToPool() {
  engine::GameObject* go = gameObject();
  if (!go) return;
  engine::Engine* eng = engine();
  auto* route = eng ? eng->Get<VFXReturnRoute>() : nullptr;
  auto* vfx = go->GetComponent<VFXTag>();
  if (route && route->returnObject && vfx) {
    route->returnObject(vfx);
    return;
  }
  go->SetActive(false);  // no pool to go back to: parked where it is
}

void GoodsDataTag::FixedUpdate() {
  engine::Engine* eng = engine();
  engine::Camera* cam = eng ? engine::Camera::main(*eng) : nullptr;
  if (!cam) return;
  engine::Transform* t = transform();
  t->LookAt(cam->transform()->position(), t->up());
}

void GoodsDataTag::OnDestroy() {
  StopAllRoutines();
  flight_.Kill();
  flight_ = {};
  out_ = false;
  if (engine::Transform* t = transform()) engine::tw::KillTweensOf(t);
}

}  // namespace Game::Scripts::Game::Tags
