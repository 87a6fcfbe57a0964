/*
 * Holds the interface's layer containers and connects the event bus to what the lobby shows and
 * reports. RegisterRoot publishes the component as the engine's view root, adds the listeners and
 * gives the view manager its containers; the rest is mostly driven by those events. The
 * configuration event runs the lobby start-up steps, tip events fly short texts up the screen, and
 * module events create, animate or remove the lead's model. On pause and on quit it gathers the
 * open views into a report for the statistics.
 */
#include "app/Launch/UIRoot.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/template/Template.h"
#include "engine/template/FieldTable.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "app/Manager/ClientGlobalManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Manager/ItemManager.h"
#include "data/Entity/PlayerEntity.h"
#include "framework/Common/StartupSequence.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/GameStatisticsManager.h"
#include "framework/Manager/SysTipsData.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utility.h"
#include "framework/Views/BaseView.h"
#include "framework/Views/LoadingView.h"
#include "framework/Views/SystemTipsView.h"

using Framework::Manager::EventManager;
namespace Events = Framework::Events;
using Framework::Utilities::Logger;

namespace {
// The engine's view root, as the engine service behind UIRoot::Instance.
struct ViewRoot {
  // A Ref rather than a plain pointer, so Instance can answer null for a root that is gone.
  engine::Ref<UIRoot> root;
};
}  // namespace

// Null without a current engine, before RegisterRoot has run, or after the root was destroyed;
// callers have to check.
UIRoot* UIRoot::Instance() {
  engine::Engine* eng = engine::Engine::Current();
  const ViewRoot* v = eng ? eng->Get<ViewRoot>() : nullptr;
  return v ? v->root.get() : nullptr;
}

// The table is built on the first call and shared from then on. Its strings are the names by which
// fields are looked up, so they must stay in step with whatever refers to them.
const engine::FieldTable& UIRoot::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<UIRoot>()
                                              .Field("UICamera", &UIRoot::UICamera)
                                              .Field("UIViewport", &UIRoot::UIViewport)
                                              .Field("Game", &UIRoot::Game)
                                              .Field("HUD", &UIRoot::HUD)
                                              .Field("Root", &UIRoot::Root)
                                              .Field("Load", &UIRoot::Load)
                                              .Field("sysTipsText", &UIRoot::sysTipsText)
                                              .Field("sysTipsScale", &UIRoot::sysTipsScale);
  return table;
}

void UIRoot::RegisterRoot() {
  // From here on Instance returns this root; a root that registers later replaces it.
  engine()->GetOrAdd<ViewRoot>().root = engine::Ref<UIRoot>(this);
  HUDRT = HUD ? HUD->rectTransform() : nullptr;
  GameRT = Game ? Game->rectTransform() : nullptr;
  // The first use of the bus creates it; from then on it drains every frame.
  if (auto* bus = EventManager::Instance()) {
    bus->AddListener(Events::Loading_CSVComplete, this, &UIRoot::OnLoadingCSVComplete);
    bus->AddListener(Events::Main_HideTopAndBottom, this, &UIRoot::OnHideTopAndBottom);
    bus->AddListener(Events::Main_ShowTopAndBottom, this, &UIRoot::OnShowTopAndBottom);
    bus->AddListener(Events::Lobby_SystemTips, this, &UIRoot::OnSystemTips);
    bus->AddListener(Events::Player_AddModule, this, &UIRoot::OnAddPlayerModule);
    bus->AddListener(Events::Player_RemoveModule, this, &UIRoot::OnRemovePlayerModule);
  }
  if (auto* views = Framework::Manager::UIManager::Instance()) {
    views->Init();
    // The view manager keeps this callback, so it captures a Ref and answers null once the root is
    // gone.
    views->SetLayerContainers([self = engine::Ref<UIRoot>(this)](Framework::Manager::UIRootLayer layer) {
      return self ? self->ContainerOf(layer) : nullptr;
    });
  }
  // GameAppStatisticsManager::Init (the battle statistics) joins here with the battle flow.
  Framework::Manager::TipsManager::Instance()->AddEvent();
}

// Maps a view layer to the object its views are placed under. The result is null when that
// container was not set on the component.
engine::GameObject* UIRoot::ContainerOf(Framework::Manager::UIRootLayer layer) const {
  using Framework::Manager::UIRootLayer;
  switch (layer) {
    case UIRootLayer::Content: return UIViewport.get();
    case UIRootLayer::Game: return Game.get();
    // No view asks for the HUD layer; its container takes one all the same.
    case UIRootLayer::HUD: return HUD.get();
    case UIRootLayer::Root: return Root.get();
    case UIRootLayer::Load: return Load.get();
  }
  // Reached only by a value outside the enumeration, since each listed layer returns above.
  return nullptr;
}

void UIRoot::OnDestroy() {
  // Clears the entry only while it still names this root, so destroying an old root does not
  // unregister a newer one.
  if (auto* v = engine()->Get<ViewRoot>(); v && v->root.Is(this)) v->root = nullptr;
}

void UIRoot::ShowLoadDialog() { Framework::Manager::ShowView(LoadingView::Key); }

void UIRoot::OnLoadingCSVComplete() {
  // The lobby start-up sequence: each library has added its steps in their order.
  Framework::Common::StartupSequence::Of(*engine()).Run(Framework::Common::StartupStage::LobbyStart);
}

void UIRoot::OnHideTopAndBottom() {
  // Switches off the viewport's parent, so everything else under that parent disappears with it.
  // OnShowTopAndBottom reverses exactly this.
  if (UIViewport && UIViewport->parent()) UIViewport->parent()->SetActive(false);
}

void UIRoot::OnShowTopAndBottom() {
  if (UIViewport && UIViewport->parent()) UIViewport->parent()->SetActive(true);
}

// Offsets grow with sysTipsScale: at 0.5 the position "5" lies 200 to the right and 150 down, and
// "4" lies 275 up. Any other value adds no offset.
engine::Vector3 UIRoot::GetSysTipsPos(const std::string& tipsPos) const {
  engine::Vector3 p = Load ? Load->transform()->localPosition() : engine::Vector3(0.0f);
  if (tipsPos == "5") return p + engine::Vector3(400.0f, -300.0f, 0.0f) * sysTipsScale;
  if (tipsPos == "4") return p + engine::Vector3(0.0f, 550.0f, 0.0f) * sysTipsScale;
  return p;
}

void UIRoot::OnSystemTips(const Framework::Manager::SysTipsData& data) {
  if (!sysTipsText || !Load) return;
  if (!sMoveStr.empty() && data.tipsValue == sMoveStr) return;  // the same text is in flight
  // Each tip is a copy of the template object, so the template itself is never moved or destroyed.
  engine::GameObject* tip = engine::Templates::Clone(sysTipsText.get(), Load.get());
  if (!tip) return;
  tip->SetActive(true);
  tip->SetAsLastSibling();
  if (auto* view = tip->GetComponent<SystemTipsView>()) view->showTips(data.tipsValue);
  sMoveStr = data.tipsValue;
  // Must come before MoveSysTips, which takes the tip's current position as the start of its rise.
  tip->transform()->SetLocalPosition(GetSysTipsPos(data.tipsPos));
  // The instance id keeps tips with different texts apart while several are on the screen.
  std::string key = std::to_string(tip->GetInstanceID());
  sysTextDty[key] = engine::Ref<engine::GameObject>(tip);
  MoveSysTips(tip, key);
}

// Plays the life of one tip: one second of rising, one second of rest and 0.3 seconds of folding
// flat, after which the tip is destroyed. At a sysTipsScale of 0.5 the rise is 100 units.
void UIRoot::MoveSysTips(engine::GameObject* tip, const std::string& key) {
  Framework::Utilities::Utility::DialogAlpha(tip);
  engine::Transform* t = tip->transform();
  // The final callback runs about 2.3 seconds later, when the root or the tip may already be gone;
  // the Refs let it check each of them.
  engine::Ref<UIRoot> self(this);
  engine::Ref<engine::GameObject> tipRef(tip);
  auto seq = engine::tw::Sequence();
  seq.Append(engine::tw::MoveLocal(t, t->localPosition() + engine::Vector3(0.0f, 200.0f * sysTipsScale, 0.0f), 1.0f))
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

// The first event creates the lead's model; while that model lives, further events only turn it
// back to its starting angle and play the next attack clip.
void UIRoot::OnAddPlayerModule() {
  if (engine::GameObject* player = _Player.get()) {
    player->transform()->SetLocalEulerAngles(kModelTurn);
    PlayModelClip(player, "attack" + std::to_string(_id));
    _id += 1;
    // Keeps the clip number within 1 to 7: after "attack7" the counter reaches 8 and returns to 1.
    if (_id >= 8) _id = 1;
    return;
  }
  engine::GameObject* slot = gameObject()->Find("UIScrollView/UIPlayer");
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  if (!slot || !player) {
    Logger::Error(!slot ? "UIRoot: no UIScrollView/UIPlayer for the lead's model" : "UIRoot: no player data for the lead's model");
    return;
  }
  const std::string path = Framework::Utilities::AssetUtility::GetWizardPath("game", player->wizardEntity.resName);
  auto* store = engine::AssetStore::Current();
  auto asset = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
  engine::GameObject* model = asset ? engine::Instantiate(*asset, slot).root : nullptr;
  if (!model) {
    // The lobby goes on without its model; the paper doll still shows the school's figure.
    Logger::Error("UIRoot: the lead's model cannot be made => " + path);
    return;
  }
  // The model only stands in the interface, so its body is removed to keep physics from moving it.
  if (auto* body = model->GetComponent<engine::Rigidbody>()) engine::Destroy(body);
  model->transform()->SetLocalPosition(engine::Vector3(0.0f));
  model->transform()->SetLocalEulerAngles(kModelTurn);
  model->SetLayerRecursively("UI");
  // The interface draws no camera's picture: the world view would draw the model's stand-in
  // under the lobby's pages, so its renderers stay off and the paper doll shows the figure.
  for (auto* r : model->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(false);
  // Stored only after everything above succeeded, so a failed attempt leaves it empty and the next
  // event tries again.
  _Player = engine::Ref<engine::GameObject>(model);
  PlayModelClip(model, "attack" + std::to_string(Framework::Utilities::Utility::Random(1, 7)));
  Game::Scripts::Game::Manager::ItemManager::Instance()->movePlayerModule = _Player;
}

void UIRoot::PlayModelClip(engine::GameObject* model, const std::string& clip) {
  auto* animator = model->GetComponentInChildren<engine::Animator>(true);
  const engine::ClipSetAsset* set = animator ? animator->clipSet() : nullptr;
  // A clip set without this attack keeps the model where it is rather than warning at each call.
  if (!set || !set->Find(clip)) return;
  animator->Play(clip);
  // Hands the animator to Update, which waits for the clip to end. A missing clip returns earlier
  // and leaves the watched animator as it was.
  modelAnimator_ = engine::Ref<engine::Animator>(animator);
}

void UIRoot::Update() {
  // Each clip the lobby model plays returns to "idle" when it ends.
  engine::Animator* animator = modelAnimator_.get();
  if (!animator || animator->isPlaying()) return;
  if (animator->clipSet() && animator->clipSet()->Find(kModelIdle)) animator->Play(kModelIdle);
  // Dropping the reference ends the watch, so idle is started once per clip and Update does
  // nothing until PlayModelClip sets it again.
  modelAnimator_ = nullptr;
}

void UIRoot::OnRemovePlayerModule() {
  if (engine::GameObject* player = _Player.get()) engine::Destroy(player);
  // Emptying the reference makes the next add event build a new model instead of animating the old
  // one.
  _Player = nullptr;
  modelAnimator_ = nullptr;
  if (auto* items = engine()->Get<Game::Scripts::Game::Manager::ItemManager>()) items->movePlayerModule = nullptr;
}

// Lists the views below this root as name and horizontal scale, split over two texts that both
// begin with the player id. The length is tested before a piece is added, so the first text can
// pass 230 characters by one piece; once it has reached 230, the rest goes to the second.
std::pair<std::string, std::string> UIRoot::BuildOpenViewReport(const std::string& playerId) const {
  std::pair<std::string, std::string> texts{playerId, playerId};
  std::vector<BaseView*> views;
  gameObject()->GetComponentsInChildren(views);
  for (BaseView* view : views) {
    std::string piece = GetUIName(view->gameObject()->name()) + ":";
    float x = view->transform()->localScale().x;
    // Whole scales are written without decimals: 1 gives "1" and 0.5 gives "0.500000". A view
    // named "BagView(Clone)" at scale 1 therefore adds "Bag:1,".
    piece += (x == static_cast<float>(static_cast<int>(x))) ? std::to_string(static_cast<int>(x)) : std::to_string(x);
    piece += ",";
    (texts.first.size() < 230 ? texts.first : texts.second) += piece;
  }
  return texts;
}

void UIRoot::SaveInfo() { Framework::Manager::GameStatisticsManager::Instance()->UpdateInLineInfo(); }

void UIRoot::SendOpenViewReport() const {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  // Without player data there is no id to begin the texts with, so no report is sent.
  if (!player) return;
  auto [first, second] = BuildOpenViewReport(player->playerId);
  Framework::Manager::GameStatisticsManager::Instance()->UpdateUIInfo({std::move(first), std::move(second)});
}

// The application root hears both directions, pause and resume, while the open-view report goes
// out only on entering the pause.
void UIRoot::ReportOpenViewsOnPause(bool paused) {
  if (auto* app = Framework::Manager::ClientGlobalManager::Instance()) app->SettleOnResume(paused);
  if (paused) SendOpenViewReport();
}

void UIRoot::ReportOnQuit() {
  using Framework::DataSource::LobbyDS;
  // The application root's own pass first (the full save), then this one: the leave-game
  // report, the root's second pass (only the new time) and the open-view report.
  auto* app = Framework::Manager::ClientGlobalManager::Existing();
  // Stands before the check for player data, so it also runs when the game is quit during loading.
  if (app) app->TakeQuitNotice();
  if (!LobbyDS::Existing()) {
    // A quit during loading, before the player data was created, has nothing to report.
    if (LobbyDS::Destroyed())
      Logger::Error("LobbyDS已经删除");
    else
      Logger::Info("quit before the player data was loaded; no quit report");
    return;
  }
  Framework::Manager::GameStatisticsManager::Instance()->SaveLeaveGameInfo();
  if (app) app->SaveOnQuit();
  SendOpenViewReport();
}

void UIRoot::ShowExitGame() {
  engine()->RequestQuit();
}

// Shortens an object name for the report by cutting at the first "(" and then at the first "V":
// "ShopView(Clone)" becomes "ShopView" and then "Shop". A mark at the very start is not cut, so
// the result is empty only for an empty name.
std::string UIRoot::GetUIName(const std::string& name) {
  std::string out = name;
  if (auto p = out.find('('); p != std::string::npos && p >= 1) out = out.substr(0, p);
  if (auto v = out.find('V'); v != std::string::npos && v >= 1) out = out.substr(0, v);
  return out;
}

// Brings the angle back by at most one turn and then limits it to the range. With limits of -60
// and 60, 370 becomes 10, while 800 becomes 440 and ends at 60.
float UIRoot::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  if (angle < min) return min;
  if (angle > max) return max;
  return angle;
}
