/*
 * Watches one scripted battle group through four bus events and ends the engine's run once its
 * rewards have landed. The constructor subscribes a private state; the first level start takes a
 * snapshot of the holdings, and later events count levels and kills and note the group's end.
 * Leaving the battle fixes a frame from which Frame, called each frame, takes the second snapshot
 * and asks for the quit. Account then reports the difference between the snapshots, or why the run
 * stopped short.
 */
#include "app/Launch/UnattendedRun.h"

#include <cmath>
#include <cstdio>

#include "battle/Events.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/core/Engine.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/Manager/EventManager.h"

namespace Framework {

namespace {

// What a claim credits: the two currencies and the bag's items (a stack counts its items).
struct Holdings {
  int64_t cultivation = 0;
  int64_t jade = 0;
  int64_t items = 0;
};

// A missing lobby, player or bag leaves its amounts at zero instead of failing.
Holdings Held() {
  Holdings h;
  auto* ds = DataSource::LobbyDS::Existing();
  if (auto* player = ds ? ds->mainPlayer() : nullptr) {
    h.cultivation = player->coinMagic;
    h.jade = player->coinJade;
  }
  // An entry with a count of 0 or less still counts as one item: stacks of 5, 1 and 0 give 7.
  if (auto* bag = ds ? ds->mainBag() : nullptr)
    for (const auto& item : bag->m_allItemList) h.items += item.currentItemNum > 1 ? item.currentItemNum : 1;
  return h;
}

}  // namespace

struct UnattendedRun::State : Common::ListenerOwner {
  engine::Engine* engine = nullptr;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  int levels = 0;
  int kills = 0;
  bool cleared = false;  // the group's end was reached ("OnLeadSection")
  bool left = false;     // the battle was left after the group
  // A frame number, not a time; -1 until the battle is left, and Frame tests `left` before it
  // reads this.
  int64_t settleUntil = -1;
  bool quitAsked = false;
  Holdings before, after;

  void OnStartGame(const Game::Scripts::Game::EventArgs::StartGameEventArgs&) {
    // A level started after the group was left must not change the count that Account reports.
    if (left) return;
    // The level's stamina was charged as it was asked for; the rewards come after this.
    if (levels++ == 0) before = Held();
  }
  void OnEnemyDead(const Game::Scripts::Game::EventArgs::EnemyDeadEventArgs&) {
    if (levels > 0 && !left) ++kills;
  }
  void OnLeadSection(const Game::Scripts::Game::EventArgs::TowerRowEventArgs&) {
    if (levels > 0) cleared = true;
  }
  void OnExitGame() {
    // Ignores an exit before the first level, and a repeated one, which would push the settling
    // frame back.
    if (levels == 0 || left) return;
    left = true;
    // Rounded up to whole frames: with a step of 0.03 s, 2 s become 67 frames, so leaving at frame
    // 1000 settles at 1067.
    settleUntil = engine->time().frameCount + static_cast<int64_t>(std::ceil(kSettleSeconds / engine->time().fixedDeltaTime));
  }
};

UnattendedRun::UnattendedRun(engine::Engine& engine) : state_(std::make_unique<State>()) {
  state_->engine = &engine;
  // Without a bus no event arrives, so Frame never asks for the quit and Account says that no
  // level started.
  if (auto* bus = Manager::EventManager::Instance()) {
    bus->AddListener(Events::OnStartGame, state_.get(), &State::OnStartGame);
    bus->AddListener(Events::OnEnemyDead, state_.get(), &State::OnEnemyDead);
    bus->AddListener(Events::OnLeadSection, state_.get(), &State::OnLeadSection);
    bus->AddListener(Events::OnExitGame, state_.get(), &State::OnExitGame);
  }
}

// Defined here because the unique_ptr can delete State only where the type is complete.
UnattendedRun::~UnattendedRun() = default;

int64_t UnattendedRun::FrameLimit() const {
  return static_cast<int64_t>(std::ceil(kMaxSeconds / state_->engine->time().fixedDeltaTime));
}

void UnattendedRun::Frame() {
  State& s = *state_;
  // `quitAsked` keeps the second snapshot and the quit request to a single time.
  if (s.quitAsked || !s.left || s.engine->time().frameCount < s.settleUntil) return;
  s.after = Held();
  s.quitAsked = true;
  s.engine->RequestQuit();
}

bool UnattendedRun::finished() const { return state_->quitAsked; }

std::string UnattendedRun::Account() const {
  const State& s = *state_;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.started).count();
  const double game = static_cast<double>(s.engine->time().frameCount) * s.engine->time().fixedDeltaTime;
  char times[96];
  std::snprintf(times, sizeof times, "%.1f s of game time in %.1f s", game, wall);
  // Without the quit `after` was never filled, so this branch reports no rewards.
  if (!s.quitAsked) {
    const std::string where = s.levels == 0 ? "no level started" : "the group did not end";
    return "unattended run: " + where + " within " + std::to_string(static_cast<int>(kMaxSeconds)) +
           " s of game time; " + std::to_string(s.levels) + " level(s), " + std::to_string(s.kills) + " kill(s); " + times;
  }
  // The credits are net changes since the first level start: 1000 jade before and 1250 after print
  // 250, and spending in between lowers the figure.
  return "unattended run: group " + std::string(s.cleared ? "cleared" : "lost") + ", " + std::to_string(s.levels) +
         " level(s), " + std::to_string(s.kills) + " kill(s); credited " +
         std::to_string(s.after.cultivation - s.before.cultivation) + " cultivation, " +
         std::to_string(s.after.jade - s.before.jade) + " jade, " + std::to_string(s.after.items - s.before.items) +
         " item(s); " + times;
}

}  // namespace Framework
