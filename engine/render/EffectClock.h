#pragma once
// The clock of an effect as the world markers inside it read it: whether the effect plays and how
// far it has played. The effect systems implement it, so drawing needs no knowledge of them.
namespace engine {

class EffectClock {
 public:
  virtual ~EffectClock() = default;
  virtual bool EffectPlaying() const = 0;
  // Seconds since the effect's run started.
  virtual float EffectTime() const = 0;
};

}  // namespace engine
