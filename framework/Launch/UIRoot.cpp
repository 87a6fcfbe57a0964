#include "framework/Launch/UIRoot.h"

#include "battle/Manager/GameModule.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlacementLastUIEntity.h"
#include "data/Entity/PlacementPlayerEntity.h"
#include "data/Entity/PlacementUMInfoEntity.h"
#include "data/Entity/PlayerEntity.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Tweens.h"
#include "framework/Manager/ClientGlobalManager.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SysTipsData.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIManager.h"
#include "framework/Manager/ViewEventArgs.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utility.h"
#include "framework/Views/BaseView.h"
#include "framework/Views/SystemTipsView.h"

using Framework::Manager::EventBase;
using Framework::Manager::EventManager;
using Framework::Utilities::Logger;

namespace {
engine::Ref<UIRoot>& InstanceRef() {
  static engine::Ref<UIRoot> instance;
  return instance;
}
}  // namespace

UIRoot* UIRoot::Instance() { return InstanceRef().get(); }

void UIRoot::Read(engine::Fields& f) {
  f.GetRef("UICamera", UICamera);
  f.GetObject("UIViewport", UIViewport);
  f.GetObject("Game", Game);
  f.GetObject("HUD", HUD);
  f.GetObject("Root", Root);
  f.GetObject("Load", Load);
  f.GetObject("sysTipsText", sysTipsText);
}

void UIRoot::RegisterRoot() {
  InstanceRef() = engine::Ref<UIRoot>(this);
  HUDRT = HUD ? HUD->rectTransform() : nullptr;
  GameRT = Game ? Game->rectTransform() : nullptr;
  // The first use of the bus creates it; from then on it drains every frame.
  if (auto* bus = EventManager::Instance()) {
    bus->AddListener("Loading_CSVComplete", this, &UIRoot::OnLoadingCSVComplete);
    bus->AddListener("Main_HideTopAndBottom", this, &UIRoot::OnHideTopAndBottom);
    bus->AddListener("Main_ShowTopAndBottom", this, &UIRoot::OnShowTopAndBottom);
    bus->AddListener("Lobby_SystemTips", this, &UIRoot::OnSystemTips);
    bus->AddListener("Player_AddModule", this, &UIRoot::OnAddPlayerModule);
    bus->AddListener("Player_RemoveModule", this, &UIRoot::OnRemovePlayerModule);
  }
  if (auto* views = Framework::Manager::UIManager::Instance()) views->Init();
  // GameAppStatisticsManager::Init (the battle statistics) joins here with the battle flow.
  Framework::Manager::TipsManager::Instance()->AddEvent();
}

void UIRoot::OnDestroy() {
  if (InstanceRef().Is(this)) InstanceRef() = nullptr;
}

void UIRoot::ShowLoadDialog() {
  if (auto* bus = EventManager::Instance())
    bus->DispatchEvent("Lobby_ShowGo", std::make_shared<Framework::Manager::ShowViewEventArgs>(
                                           Framework::Manager::UIRootLayer::Load, "LoadDialog", "main", ""));
}

void UIRoot::OnLoadingCSVComplete(const EventBase&) {
  // The lobby start-up sequence, in its order.
  // 1. GameAppLauncher::Init (the battle launcher) joins here with the battle flow; created only
  //    now, so start-up's "OnGameAssetLoadComplete" never starts a battle load.
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  // 2. A first personal goal past 408 means the tutorial is over.
  if (player && ds->mainQuest() && !ds->mainQuest()->myTargetList.empty() &&
      ds->mainQuest()->myTargetList.front().questId > 408)
    player->YinDaoNum = 100;
  // 3. and 4. The opening comic for a new player, then the tutorial overlay.
  if (auto* bus = EventManager::Instance(); bus && player) {
    using Framework::Manager::ShowViewEventArgs;
    using Framework::Manager::UIRootLayer;
    if (player->YinDaoNum == 0)
      bus->DispatchEvent("Lobby_ShowGo", std::make_shared<ShowViewEventArgs>(UIRootLayer::Load, "PianTouView", "main", ""));
    if (player->YinDaoNum <= 34)
      bus->DispatchEvent("Lobby_ShowGo",
                         std::make_shared<ShowViewEventArgs>(UIRootLayer::Load, "ShouShiTipView", "main", ""));
  }
  // 5. Offline settlement and the idle timer (the first use creates the application root).
  auto* app = Framework::Manager::ClientGlobalManager::Instance();
  if (app) app->ShowCountDownTimer();
  // 6. FunctionOpenEntity::InitFunction joins here with the feature unlocks.
  // 7. The combat-power baseline.
  if (app)
    if (auto* game = app->GetModule<Game::Scripts::Game::Manager::GameModule>(1)) game->InitPower();
  // 8. The player id into the statistics snapshots.
  if (ds && player) {
    if (auto* e = ds->lastUIEntity()) e->PlayerID = player->playerId;
    if (auto* e = ds->umInfoEntity()) e->PlayerID = player->playerId;
    if (auto* e = ds->placementEntity()) e->PlayerID = player->playerId;
  }
  // 9. Usage statistics (AppSettings' ids, channel "test", version "v1.0",
  //    AppSettings::StatisticsAppKeyFor(device model), then the profile sign-in) and
  // 10. UIRoot::SaveInfo 5 s later join here with the statistics wrapper.
}

void UIRoot::OnHideTopAndBottom(const EventBase&) {
  if (UIViewport && UIViewport->parent()) UIViewport->parent()->SetActive(false);
}

void UIRoot::OnShowTopAndBottom(const EventBase&) {
  if (UIViewport && UIViewport->parent()) UIViewport->parent()->SetActive(true);
}

engine::Vector3 UIRoot::GetSysTipsPos(const std::string& tipsPos) const {
  engine::Vector3 p = Load ? Load->transform()->localPosition() : engine::Vector3(0.0f);
  if (tipsPos == "5") return p + engine::Vector3(400.0f, -300.0f, 0.0f);
  if (tipsPos == "4") return p + engine::Vector3(0.0f, 550.0f, 0.0f);
  return p;
}

void UIRoot::OnSystemTips(const EventBase& e) {
  const auto* data = e.EventData.As<Framework::Manager::SysTipsData>();
  if (!data || !sysTipsText || !Load) return;
  if (!sMoveStr.empty() && data->tipsValue == sMoveStr) return;  // the same text is in flight
  engine::GameObject* tip = engine::Templates::Clone(sysTipsText.get(), Load.get());
  if (!tip) return;
  tip->SetActive(true);
  tip->SetAsLastSibling();
  if (auto* view = tip->GetComponent<SystemTipsView>()) view->showTips(data->tipsValue);
  sMoveStr = data->tipsValue;
  tip->transform()->SetLocalPosition(GetSysTipsPos(data->tipsPos));
  std::string key = std::to_string(tip->GetInstanceID());
  sysTextDty[key] = engine::Ref<engine::GameObject>(tip);
  MoveSysTips(tip, key);
}

void UIRoot::MoveSysTips(engine::GameObject* tip, const std::string& key) {
  Framework::Utilities::Utility::DialogAlpha(tip);
  engine::Transform* t = tip->transform();
  engine::Ref<UIRoot> self(this);
  engine::Ref<engine::GameObject> tipRef(tip);
  auto seq = engine::tw::Sequence();
  seq.Append(engine::tw::MoveLocal(t, t->localPosition() + engine::Vector3(0.0f, 200.0f, 0.0f), 1.0f))
      .AppendInterval(1.0f)
      .Append(engine::tw::ScaleY(t, 0.0f, 0.3f))
      .AppendCallback([self, tipRef, key] {
        if (UIRoot* root = self.get()) {
          root->sMoveStr.clear();
          root->sysTextDty.erase(key);
        }
        if (tipRef) engine::Destroy(tipRef.get());
      });
  seq.SetTarget(tip);
}

void UIRoot::OnAddPlayerModule(const EventBase&) {
  if (engine::GameObject* player = _Player.get()) {
    player->transform()->SetLocalEulerAngles(engine::Vector3(0.0f, 180.0f, 0.0f));
    // The animator plays "attack" + _id here once the lobby model carries one.
    _id += 1;
    if (_id >= 8) _id = 1;
    return;
  }
  // The lobby model (the template of mainPlayer.wizardEntity.resName under "UIScrollView/UIPlayer",
  // its camera's field of view 0.45, render layer "UI", clip-event tag) is built here once the
  // player data store and the actor layers exist.
}

void UIRoot::OnRemovePlayerModule(const EventBase&) {
  if (engine::GameObject* player = _Player.get()) engine::Destroy(player);
  _Player = nullptr;
}

std::pair<std::string, std::string> UIRoot::BuildOpenViewReport(const std::string& playerId) const {
  std::pair<std::string, std::string> texts{playerId, playerId};
  std::vector<BaseView*> views;
  gameObject()->GetComponentsInChildren(views);
  for (BaseView* view : views) {
    std::string piece = GetUIName(view->gameObject()->name()) + ":";
    float x = view->transform()->localScale().x;
    piece += (x == static_cast<float>(static_cast<int>(x))) ? std::to_string(static_cast<int>(x)) : std::to_string(x);
    piece += ",";
    (texts.first.size() < 230 ? texts.first : texts.second) += piece;
  }
  return texts;
}

void UIRoot::ReportOpenViewsOnPause(bool paused) {
  if (auto* app = Framework::Manager::ClientGlobalManager::Instance()) app->SettleOnResume(paused);
  // When pausing, the open-view report (BuildOpenViewReport with mainPlayer.playerId) goes to
  // GameStatisticsManager::UpdateUIInfo once the statistics wrapper exists.
}

void UIRoot::ReportOnQuit() {
  // When LobbyDS is gone: error "LobbyDS已经删除" and stop; else GameStatisticsManager::SaveLeaveGameInfo
  // (once the statistics wrapper exists), then:
  if (auto* app = Framework::Manager::ClientGlobalManager::Existing()) app->SaveOnQuit();
  // then the open-view report.
}

void UIRoot::ShowExitGame() {
  if (auto* eng = engine::Engine::Current()) eng->RequestQuit();
}

std::string UIRoot::GetUIName(const std::string& name) {
  std::string out = name;
  if (auto p = out.find('('); p != std::string::npos && p >= 1) out = out.substr(0, p);
  if (auto v = out.find('V'); v != std::string::npos && v >= 1) out = out.substr(0, v);
  return out;
}

float UIRoot::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  if (angle < min) return min;
  if (angle > max) return max;
  return angle;
}
