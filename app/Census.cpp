/*
 * Counts the objects, components, listeners, tweens and routines alive in an engine, sorts them
 * into five parts and writes the result as one JSON line. A recursive walk from the scene's roots
 * gives each object a kind and records its address, with those of its components, in a shared
 * owner map. Listeners and routines are then placed by looking up their owner in that map, so the
 * walk has to be finished first. An owner the map does not know counts as live.
 */
#include "app/Census.h"

#include <cstdint>
#include <unordered_map>

#include "actors/Pools/GameSceneVFXDataManager.h"
#include "battle/Manager/GameSceneCameraManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "framework/Manager/EventManager.h"
#include "framework/Pool/VFXTag.h"
#include "framework/Views/BaseView.h"

namespace Framework {

namespace {

using Game::Scripts::Game::Manager::GameSceneCameraManager;
using Game::Scripts::Game::Manager::GameSceneVFXDataManager;

enum class Kind { Live, Views, Effects, Cameras, Releasing };

struct Walker {
  engine::Engine& engine;
  GameSceneVFXDataManager* effects;
  engine::TweenManager* tweens;
  Census& census;
  // Listener owners by address: a listener is bound to its owner's complete object.
  std::unordered_map<const void*, Kind> owners;

  CensusPart& Part(Kind kind) {
    switch (kind) {
      case Kind::Views: return census.views;
      case Kind::Effects: return census.effects;
      case Kind::Cameras: return census.cameras;
      case Kind::Releasing: return census.releasing;
      case Kind::Live: break;
    }
    return census.live;
  }

  // Parked means inactive, tagged, without a lease and with a pool for the tag's path; failing one
  // of these, the object counts as ordinary. Without an effects manager nothing is parked.
  bool Parked(const engine::GameObject* o) const {
    if (!effects || o->activeSelf()) return false;
    auto* tag = o->GetComponent<Game::Scripts::Game::Tags::VFXTag>();
    return tag && effects->LeaseOf(tag) == 0 && effects->PoolOf(tag->Path());
  }

  // The order of the tests decides. Effects and releasing pass unchanged to everything below them,
  // while inside a view only a scheduled destroy can still change the kind. A view that is itself
  // scheduled counts as releasing, because that test precedes the one for views.
  Kind KindOf(const engine::GameObject* o, Kind outer) const {
    if (outer != Kind::Live && outer != Kind::Views) return outer;
    if (engine.scene().IsDestroyScheduled(o)) return Kind::Releasing;
    if (outer == Kind::Views) return outer;
    if (o->GetComponent<BaseView>()) return Kind::Views;
    if (Parked(o)) return Kind::Effects;
    return Kind::Live;
  }

  size_t TweensOf(const engine::Object* target) const { return tweens ? static_cast<size_t>(tweens->CountTweensUnder(target)) : 0; }

  void Walk(const engine::GameObject* o, Kind outer) {
    const Kind kind = KindOf(o, outer);
    CensusPart& part = Part(kind);
    ++part.objects;
    part.components += o->components().size();
    part.tweens += TweensOf(o);
    owners.emplace(static_cast<const void*>(o), kind);
    for (const auto& c : o->components()) {
      part.tweens += TweensOf(c.get());
      // The dynamic_cast to void gives the address of the complete component, which can differ
      // from that of its base part. The lookups by listener target and routine owner depend on
      // this form of the key.
      owners.emplace(dynamic_cast<const void*>(c.get()), kind);
    }
    for (size_t i = 0; i < o->childCount(); ++i) Walk(o->GetChild(i), kind);
  }
};

}  // namespace

Census TakeCensus(engine::Engine& engine) {
  Census census;
  auto* tweens = engine.Get<engine::TweenManager>();
  Walker walker{engine, engine.Get<GameSceneVFXDataManager>(), tweens, census, {}};
  for (const auto& root : engine.scene().roots()) walker.Walk(root.get(), Kind::Live);
  // Entered by hand so that the camera manager's listeners find their own part. An entry the walk
  // already made for this address would stay, since emplace does not overwrite.
  if (auto* cameras = engine.Get<GameSceneCameraManager>()) walker.owners.emplace(static_cast<const void*>(cameras), Kind::Cameras);

  if (auto* bus = Manager::EventManager::Instance())
    bus->ForEachListener([&](std::string_view, const Manager::EventListener& l) {
      auto it = walker.owners.find(l.cbFun.Target());
      ++walker.Part(it == walker.owners.end() ? Kind::Live : it->second).listeners;
    });
  // Tweens without a target, or on targets outside the scene, are live.
  const size_t all = tweens ? tweens->ActiveCount() : 0;
  const size_t apart = census.live.tweens + census.views.tweens + census.effects.tweens + census.cameras.tweens +
                       census.releasing.tweens;
  // The remainder goes to live: with 12 active tweens and 9 counted in the parts, live gains 3.
  // The comparison keeps the unsigned subtraction from wrapping when the parts add up to more than
  // the total.
  census.live.tweens += all > apart ? all - apart : 0;
  for (const engine::Component* owner : engine.RoutineOwners()) {
    auto it = owner ? walker.owners.find(dynamic_cast<const void*>(owner)) : walker.owners.end();
    ++walker.Part(it == walker.owners.end() ? Kind::Live : it->second).routines;
  }
  return census;
}

namespace {
// Writes the fields without braces, so the live figures can sit directly in the census object
// while the caller wraps the other parts.
void WritePart(std::ostream& out, const CensusPart& p) {
  out << "\"objects\":" << p.objects << ",\"components\":" << p.components << ",\"listeners\":" << p.listeners
      << ",\"tweens\":" << p.tweens << ",\"routines\":" << p.routines;
}
}  // namespace

void WriteCensusLine(std::ostream& out, int64_t frame, const Census& c) {
  out << "{\"frame\":" << frame << ",\"census\":{";
  WritePart(out, c.live);
  out << ",\"cached\":{\"views\":{";
  WritePart(out, c.views);
  out << "},\"effects\":{";
  WritePart(out, c.effects);
  out << "},\"cameras\":{";
  WritePart(out, c.cameras);
  out << "}},\"releasing\":{";
  WritePart(out, c.releasing);
  out << "}}}\n";
}

}  // namespace Framework
