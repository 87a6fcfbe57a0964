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
#include "engine/core/Transform.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"
#include "screens/Views/GameFailedView.h"
#include "screens/Views/GameOverView.h"
#include "lobby/Views/WarView.h"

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

  // The group is over: the victory screen's claim leaves the battle. Where no such screen comes
  // (the dungeon types decide on their own screens), the battle is left as that exit leaves it.
  void OnLeadSection(const Game::Scripts::Game::EventArgs::TowerRowEventArgs&) { claimWait = kClaimPatience; }

  void Claim() {
    if (claimWait <= 0) return;
    auto* won = engine->scene().FindFirst<Game::Scripts::Game::UIViews::GameOverView>();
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
    bus->AddListener(Events::OnStartGame, state_.get(), &State::OnStartGame);
    bus->AddListener(Events::OnLeadDead, state_.get(), &State::OnLeadDead);
    bus->AddListener(Events::OnExitGame, state_.get(), &State::OnExitGame);
  }
}

AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::SetOnDefeat(OnDefeat choice) { state_->onDefeat = choice; }

void AutoPlayer::Frame() {
  if (state_->fromLobby) state_->StartFromLobby();
  state_->Steer();
  state_->Claim();
  state_->Return();
}

}  // namespace Framework
