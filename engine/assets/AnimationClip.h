#pragma once
// Animation clips as the animator plays them: a name, a length, a loop flag and the clip's events
// (a time and a function name with a text, an integer and a float parameter). A clip set is an
// asset (".anim", JSON) holding the clips of one model:
//
//   { "clips": [ { "name": "attack1", "length": 0.8, "loop": false,
//                  "events": [ { "time": 0.3, "function": "PlayAttackBoom", "string": "", "int": 1,
//                                "float": 0 } ] } ] }
//
// Events are kept in time order (equal times in file order).
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"

namespace engine {

struct AnimationClip;

struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  int intParameter = 0;
  float floatParameter = 0;
  const AnimationClip* clip = nullptr;  // the clip that carries the event
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<AnimationEvent> events;
};

class ClipSetAsset : public Asset {
 public:
  ClipSetAsset() : Asset(AssetKind::ClipSet) {}
  ClipSetAsset(const ClipSetAsset&) = delete;
  ClipSetAsset& operator=(const ClipSetAsset&) = delete;

  // The clip of a name (the last one when the set names it twice); null when absent.
  const AnimationClip* Find(const std::string& name) const;
  const std::vector<AnimationClip>& clips() const { return clips_; }

  // Reads a clip-set document; logs every problem with `file` and answers null on a broken one.
  static std::shared_ptr<ClipSetAsset> Parse(const nlohmann::json& doc, const std::string& file);
  // A set made in code (tests, tools); the events are sorted and tied to their clips.
  static std::shared_ptr<ClipSetAsset> Of(std::vector<AnimationClip> clips);

 private:
  void Seal();
  std::vector<AnimationClip> clips_;
};

}  // namespace engine
