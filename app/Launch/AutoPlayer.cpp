#include "app/Launch/AutoPlayer.h"

#include <cmath>
#include <string>

#include "actors/Manager/GameSceneLeadDataManager.h"
#include "app/Launch/ScriptedPress.h"
#include "battle/Events.h"
#include "battle/Manager/GameSceneTerrainDataManager.h"
#include "battle/Tags/SceneTags.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "economy/Views/GongXiHuoDeiView.h"
#include "economy/Views/MyTargetView.h"
#include "lobby/Dungeon/EctypeResultViews.h"
#include "lobby/Tutorial/NewFunctionView.h"
#include "lobby/Tutorial/PianTouView.h"
#include "lobby/Tutorial/ShouShiTip.h"
#include "lobby/Views/MainBottomView.h"
#include "lobby/Views/WarView.h"
#include "screens/Views/GameFailedView.h"
#include "screens/Views/GameOverView.h"

namespace Framework {

namespace {

using Game::Scripts::Game::Manager::GameSceneLeadDataManager;
using Game::Scripts::Game::Manager::GameSceneTerrainDataManager;
using Utilities::Logger;

// Where the thumb goes down on the joystick's area (lower left, clear of the battle screen's
// buttons), and how far it drags.
constexpr float kThumbX = 200.0f;
constexpr float kThumbY = 260.0f;
constexpr float kDrag = 120.0f;
// The lobby settles (bars, chapter page, its pop-in) before the start button is tapped.
constexpr int kLobbyFramesBeforeStart = 90;
// The victory screen slides in; its claim is tapped once it can be.
constexpr int kClaimPatience = 600;
// The defeat screen opens at once on the main line and 2.5 s after the death elsewhere.
constexpr int kReturnPatience = 600;
// After a tutorial press the screen answers (a copy goes, a hint moves on) before the next look.
constexpr int kTutorialPause = 20;
// The tutorial's gestures on the joystick, in frames: a walk drags over 20 frames and holds past
// the 0.4 s of a rush; a rush swipes twice the rush distance in 6 frames and lifts at once.
constexpr int kWalkDragFrames = 20;
constexpr int kWalkUpFrame = 40;
constexpr float kWalkDrag = 120.0f;
constexpr int kRushDragFrames = 6;
constexpr int kRushUpFrame = 8;
constexpr float kRushDrag = 200.0f;

Game::Scripts::Entity::PlayerEntity* Player() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->mainPlayer() : nullptr;
}

}  // namespace

struct AutoPlayer::State : Common::ListenerOwner {
  engine::Engine* engine = nullptr;
  bool fromLobby = false;
  bool started = false;  // the lobby's start button was tapped
  int lobbyFrames = 0;
  bool holding = false;  // the thumb is on the joystick
  int claimWait = 0;     // frames left to find the victory screen's claim
  int returnWait = 0;    // frames left to find the defeat screen's return
  AutoPlayer::OnDefeat onDefeat = AutoPlayer::OnDefeat::Return;
  engine::Vector2 dragTo{0.0f};
  // The tutorial's gesture under way (its frame, -1 for none) and the pause after a press.
  enum class Gesture { Walk, Rush };
  Gesture gesture = Gesture::Walk;
  int gestureFrame = -1;
  int tutorialPause = 0;

  // The tutorial goes first: the opening's start line, the battle tips' walk and rush, the copy
  // the hand points at, the new-feature notice's close. True while it holds the input, so nothing
  // else presses or steers that frame.
  bool Tutorial() {
    if (gestureFrame >= 0) {
      RunGesture();
      return true;
    }
    if (tutorialPause > 0) {
      --tutorialPause;
      return true;
    }
    engine::Scene& scene = engine->scene();
    if (auto* opening = scene.FindFirst<PianTouView>(); opening && opening->IsShow() && !opening->started()) {
      if (Pressable(opening->xuhuanBtn.get())) TutorialPress(opening->xuhuanBtn->gameObject());
      return true;
    }
    // The comic advances by itself.
    for (auto& root : scene.roots())
      for (auto* part : root->GetComponentsInChildren<PianTouViewBase>())
        if (part->IsShow() && part->gameObject()->activeInHierarchy() && !Closed(part->gameObject())) return true;
    if (auto* notice = scene.FindFirst<NewFunctionView>(); notice && notice->IsShow() && !Closed(notice->gameObject())) {
      // Pressed once per feature: the flight under way closes the notice by itself. A notice that
      // came up under the tutorial's pointer waits until the pointed step is done.
      const bool onShow = notice->functionBg.get() && notice->functionBg->activeInHierarchy();
      const bool covered = onShow && Pressable(notice->closeBtn.get()) && !TapReaches(notice->closeBtn->gameObject());
      if (!covered) {
        if (onShow && !notice->flyingCopy() && Pressable(notice->closeBtn.get()))
          TutorialPress(notice->closeBtn->gameObject());
        return true;
      }
    }
    // Played from the lobby, the tutorial goes on there: a reward pop-up (the goal's claim, a
    // feature's gift) is confirmed once it can be. A run that entered a battle directly leaves the
    // lobby's screens alone.
    if (auto* reward = fromLobby ? scene.FindFirst<GongXiHuoDeiView>() : nullptr;
        reward && reward->IsShow() && !Closed(reward->gameObject())) {
      if (Pressable(reward->m_confirmBtn.get())) TutorialPress(reward->m_confirmBtn->gameObject());
      return true;
    }
    ShouShiTip* tip = ShouShiTip::Instance();
    auto* player = Player();
    if (!tip || !player) return false;
    // A goal the tutorial leads to is claimed plainly once reached (its close stays hidden during
    // the tutorial's first steps); one not reached yet is closed.
    if (auto* goal = fromLobby ? scene.FindFirst<Game::Scripts::Economy::MyTargetView>() : nullptr;
        goal && goal->IsShow() && !Closed(goal->gameObject())) {
      if (Pressable(goal->lQ.get()))
        TutorialPress(goal->lQ->gameObject());
      else if (Pressable(goal->closeBtn.get()))
        TutorialPress(goal->closeBtn->gameObject());
      return true;
    }
    const bool tipUp = tip->tipsImage.get() && tip->tipsImage->activeInHierarchy();
    if (tipUp && (player->YinDaoNum == 3 || player->YinDaoNum == 6)) {
      StartGesture(player->YinDaoNum == 3 ? Gesture::Walk : Gesture::Rush);
      return true;
    }
    if (engine::GameObject* copy = tip->copy(); copy && tip->acceptsPress() && copy->activeInHierarchy()) {
      TutorialPress(copy);
      return true;
    }
    // The dimming up without a copy yet: a delayed hint is on its way.
    if (tip->zheZhao.get() && tip->zheZhao->activeInHierarchy()) return true;
    // Steps whose pointer appears only on a page the player opens himself (the skill page's first
    // row, the level-up tab): the bottom bar's tab of that page.
    return fromLobby && OpenPageOfStep(player->YinDaoNum);
  }

  bool OpenPageOfStep(int step) {
    int tab = -1;
    if (step == 18) tab = 0;       // the skill page
    else if (step == 24) tab = 1;  // the character screen's level-up tab
    if (tab < 0) return false;
    auto* bar = engine->scene().FindFirst<::MainBottomView>();
    if (!bar || static_cast<size_t>(tab) >= bar->m_toggleList.size()) return false;
    engine::Toggle* toggle = bar->m_toggleList[static_cast<size_t>(tab)].get();
    if (!toggle || toggle->isOn() || !toggle->gameObject()->activeInHierarchy() || !TapReaches(toggle->gameObject())) return false;
    TutorialPress(toggle->gameObject());
    return true;
  }

  // A view the view manager has closed keeps its object at scale 0.
  static bool Closed(engine::GameObject* view) {
    const engine::Vector3 s = view->transform()->localScale();
    return s.x == 0 && s.y == 0;
  }

  void TutorialPress(engine::GameObject* control) {
    PressSceneObject(*engine, control);
    tutorialPause = kTutorialPause;
  }

  void StartGesture(Gesture kind) {
    if (holding) {
      Input().PushPointerUp(dragTo.x, dragTo.y);
      holding = false;
    }
    gesture = kind;
    gestureFrame = 0;
    Input().PushPointerDown(kThumbX, kThumbY);
  }

  void RunGesture() {
    ++gestureFrame;
    const bool walk = gesture == Gesture::Walk;
    const int dragFrames = walk ? kWalkDragFrames : kRushDragFrames;
    const float reach = walk ? kWalkDrag : kRushDrag;
    const float x = kThumbX + reach * static_cast<float>(std::min(gestureFrame, dragFrames)) / static_cast<float>(dragFrames);
    if (gestureFrame <= dragFrames) Input().PushPointerMove(x, kThumbY);
    if (gestureFrame < (walk ? kWalkUpFrame : kRushUpFrame)) return;
    Input().PushPointerUp(x, kThumbY);
    gestureFrame = -1;
    tutorialPause = kTutorialPause;
  }

  // The group is over: the victory screen's claim leaves the battle. Where no such screen comes
  // (the dungeon types decide on their own screens), the battle is left as that exit leaves it.
  void OnLeadSection(const Game::Scripts::Game::EventArgs::TowerRowEventArgs&) { claimWait = kClaimPatience; }
  // A guard floor ends by its own event, with the same victory screen.
  void OnGuardSuccess(const Game::Scripts::Game::EventArgs::GuardSuccessEventArgs&) { claimWait = kClaimPatience; }

  // A lost dungeon floor: the loss screen's return credits the consolation and leaves the battle.
  void ReturnFromLoss() {
    auto* lost = engine->scene().FindFirst<Game::Scripts::Game::UIViews::EctypeGameLostView>();
    if (!lost || !lost->IsShow() || Closed(lost->gameObject())) return;
    if (engine::Button* back = lost->m_returnBtn.get(); Pressable(back)) PressSceneObject(*engine, back->gameObject());
  }

  void Claim() {
    if (claimWait <= 0) return;
    auto* won = engine->scene().FindFirst<Game::Scripts::Game::UIViews::GameOverView>();
    // A screen closed after an earlier claim keeps its buttons, shrunk to nothing: not a claim.
    if (won && (!won->IsShow() || Closed(won->gameObject()))) won = nullptr;
    // The main line's claim, or the other levels' plain one.
    for (engine::Button* claim : {won ? won->m_towerBtn.get() : nullptr, won ? won->m_getBtn.get() : nullptr})
      if (Pressable(claim) && PressSceneObject(*engine, claim->gameObject())) {
        claimWait = 0;
        return;
      }
    if (--claimWait > 0) return;
    LeaveBattle("no victory screen to claim");
  }
  void OnStartGame(const Game::Scripts::Game::EventArgs::StartGameEventArgs&) { started = true; }
  // Left some other way (a claim made without its screen): nothing is left to answer.
  void OnExitGame() { claimWait = returnWait = 0; }

  // The lead has died: the defeat screen's return leaves the battle with what was picked up (or
  // its revive brings the lead back).
  void OnLeadDead(const std::string&) {
    if (claimWait <= 0) returnWait = kReturnPatience;
  }

  static bool Pressable(engine::Button* button) {
    return button && button->gameObject()->activeInHierarchy() && button->IsInteractable();
  }

  void Return() {
    if (returnWait <= 0) return;
    // A won group's claim goes first: a death after the victory opens no second screen.
    if (claimWait > 0) {
      returnWait = 0;
      return;
    }
    auto* lost = engine->scene().FindFirst<Game::Scripts::Game::UIViews::GameFailedView>();
    engine::Button* back = nullptr;
    if (lost && lost->IsShow())
      back = (onDefeat == AutoPlayer::OnDefeat::Revive ? lost->m_ReviveBtn : lost->m_returnBtn).get();
    if (Pressable(back) && PressSceneObject(*engine, back->gameObject())) {
      returnWait = 0;
      return;
    }
    if (--returnWait > 0) return;
    LeaveBattle("no defeat screen to return from");
  }

  // No screen answered: the battle is left as the result screens' exits leave it.
  static void LeaveBattle(const char* why) {
    Logger::Info(std::string("autoplay: ") + why + "; leaving the battle");
    if (auto* bus = Manager::EventManager::Instance()) {
      bus->DispatchEvent(Events::OnExitGame);
      bus->DispatchEvent(Events::Main_ShowTopAndBottom);
    }
  }

  engine::InputQueue& Input() { return engine->GetOrAdd<engine::InputQueue>(); }

  // The portal to walk into: risen and open, with a lead to walk.
  bool PortalDirection(engine::Vector2& direction) const {
    auto* terrain = GameSceneTerrainDataManager::Instance();
    auto* portal = terrain ? terrain->GetNextTowerPointTag() : nullptr;
    auto* lead = GameSceneLeadDataManager::Instance();
    engine::GameObject* node = lead ? lead->GetTarget() : nullptr;
    if (!portal || !portal->IsOpen() || !node) return false;
    const engine::Vector3 to = portal->transform()->position() - node->transform()->position();
    const float length = std::sqrt(to.x * to.x + to.z * to.z);
    if (length < 1e-3f) return false;
    // The joystick's drag is the walk on the ground: screen x is world x, screen y world z.
    direction = {to.x / length, to.z / length};
    return true;
  }

  void Steer() {
    engine::Vector2 direction;
    if (!PortalDirection(direction)) {
      if (holding) {
        Input().PushPointerUp(dragTo.x, dragTo.y);
        holding = false;
      }
      return;
    }
    if (!holding) {
      Input().PushPointerDown(kThumbX, kThumbY);
      holding = true;
      dragTo = {kThumbX, kThumbY};
      return;
    }
    const engine::Vector2 next{kThumbX + direction.x * kDrag, kThumbY + direction.y * kDrag};
    if (std::abs(next.x - dragTo.x) + std::abs(next.y - dragTo.y) < 1.0f) return;
    dragTo = next;
    Input().PushPointerMove(dragTo.x, dragTo.y);
  }

  // The chapter page's cell of the player's current group, once it is on screen and can be
  // tapped. A cell shows its group's first level; the progress may stand later in the group (a
  // run ended in the middle of it), and the start plays the progress's level either way.
  void StartFromLobby() {
    if (started || ++lobbyFrames < kLobbyFramesBeforeStart) return;
    auto* war = engine->scene().FindFirst<::WarView>();
    auto* levels = Game::Scripts::Game::Manager::GameLevelDataManager::Instance();
    if (!war || !levels || !war->gameObject()->activeInHierarchy()) return;
    const auto* current = levels->GetCurrentData();
    if (!current) return;
    for (auto* cell : war->gameObject()->GetComponentsInChildren<::ChangeLevelItemView>()) {
      engine::Button* start = cell->startGameBtn.get();
      const auto* shown = cell->tower();
      if (!shown || shown->groupTower != current->groupTower || shown->section != current->section || !start) continue;
      if (!start->gameObject()->activeInHierarchy() || !start->IsInteractable()) return;
      if (PressSceneObject(*engine, start->gameObject())) started = true;
      return;
    }
  }
};

AutoPlayer::AutoPlayer(engine::Engine& engine, bool fromLobby) : state_(std::make_unique<State>()) {
  state_->engine = &engine;
  state_->fromLobby = fromLobby;
  state_->started = !fromLobby;
  if (auto* bus = Manager::EventManager::Instance()) {
    bus->AddListener(Events::OnLeadSection, state_.get(), &State::OnLeadSection);
    bus->AddListener(Events::OnGuardSuccess, state_.get(), &State::OnGuardSuccess);
    bus->AddListener(Events::OnStartGame, state_.get(), &State::OnStartGame);
    bus->AddListener(Events::OnLeadDead, state_.get(), &State::OnLeadDead);
    bus->AddListener(Events::OnExitGame, state_.get(), &State::OnExitGame);
  }
}

AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::SetOnDefeat(OnDefeat choice) { state_->onDefeat = choice; }

void AutoPlayer::LeaveLobbyToScript() { state_->started = true; }

void AutoPlayer::Frame() {
  if (state_->Tutorial()) return;
  if (state_->fromLobby) state_->StartFromLobby();
  state_->Steer();
  state_->Claim();
  state_->Return();
  state_->ReturnFromLoss();
}

}  // namespace Framework
