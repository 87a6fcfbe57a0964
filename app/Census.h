#pragma once
// What lives in the engine at one moment, for the trace's leak check around each battle.
//
// The five live figures (objects, components, listeners, tweens, routines) leave out what is kept
// on purpose and counted apart (a tween goes with the target of its outermost sequence, a routine
// with its owner):
// - views: every view the view manager holds, shown or closed, with their listeners and tweens.
//   The manager keeps closed views for the run, and the lobby hides and shows its own bars around
//   a battle, so views are reported but not part of the live figures;
// - effects: particle effects parked in the effect pools, which live for the run and empty only
//   after three idle minutes;
// - cameras: the listener of the battle cameras, collected once per run on the first battle;
// - releasing: objects already given a destroy (some with a short delay) that has not run yet.
#include <cstddef>
#include <cstdint>
#include <ostream>

namespace engine {
class Engine;
}

namespace Framework {

struct CensusPart {
  size_t objects = 0;
  size_t components = 0;
  size_t listeners = 0;
  size_t tweens = 0;
  size_t routines = 0;
  bool operator==(const CensusPart&) const = default;
};

struct Census {
  CensusPart live;
  CensusPart views;
  CensusPart effects;
  CensusPart cameras;
  CensusPart releasing;
};

Census TakeCensus(engine::Engine& engine);
// One trace line: {"frame":N,"census":{"objects":..,"components":..,"listeners":..,"tweens":..,
// "routines":..,"cached":{"views":{..},"effects":{..},"cameras":{..}},"releasing":{..}}}, each
// part with the same five figures.
void WriteCensusLine(std::ostream& out, int64_t frame, const Census& census);

}  // namespace Framework
