/*
 * Reads clip sets from JSON and keeps them in the form the animator walks. Parse checks each entry
 * as it goes and gives up the whole document at the first error, so a half-read set never gets
 * out. A good list goes through Of, which stores it and calls Seal to sort the events and point
 * them at their clips.
 */
#include "engine/assets/AnimationClip.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

const AnimationClip* ClipSetAsset::Find(const std::string& name) const {
  // Searched from the back so that a later clip replaces an earlier one of the same name. The
  // pointer is good only while the set lives.
  for (auto it = clips_.rbegin(); it != clips_.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

// Must run once clips_ is complete, since adding clips afterwards could move them and leave the
// events' pointers dangling. The animator depends on the order too: it stops at the first event
// that is not yet due.
void ClipSetAsset::Seal() {
  for (AnimationClip& c : clips_) {
    std::stable_sort(c.events.begin(), c.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    for (AnimationEvent& e : c.events) e.clip = &c;
  }
}

std::shared_ptr<ClipSetAsset> ClipSetAsset::Of(std::vector<AnimationClip> clips) {
  auto set = std::make_shared<ClipSetAsset>();
  set->clips_ = std::move(clips);
  set->Seal();
  return set;
}

namespace {

// A missing key is no error and leaves the caller's default in place. The finite check comes after
// the narrowing, so 1e39, which fits a double but not a float, is refused.
bool Number(const nlohmann::json& o, const char* key, float& out) {
  auto it = o.find(key);
  if (it == o.end()) return true;
  if (!it->is_number()) return false;
  out = it->get<float>();
  return std::isfinite(out);
}

// An integer parameter: read wide, so a value beyond int is refused rather than cast.
bool Integer(const nlohmann::json& o, const char* key, int& out) {
  auto it = o.find(key);
  if (it == o.end()) return true;
  if (!it->is_number()) return false;
  const double v = it->get<double>();
  // The upper bound is INT_MAX + 1, exclusive, because the cast drops the fraction: 2147483647.5
  // is accepted as 2147483647, and 2147483648 is refused. The negated form also turns NaN away.
  if (!(v >= static_cast<double>(INT_MIN) && v < static_cast<double>(INT_MAX) + 1.0)) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

std::shared_ptr<ClipSetAsset> ClipSetAsset::Parse(const nlohmann::json& doc, const std::string& file) {
  auto fail = [&file](const std::string& why) {
    Log::Error("clip set " + file + ": " + why);
    return std::shared_ptr<ClipSetAsset>();
  };
  if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) return fail("needs a \"clips\" list");
  std::vector<AnimationClip> clips;
  for (const auto& c : doc["clips"]) {
    AnimationClip clip;
    if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) return fail("a clip needs a \"name\"");
    clip.name = c["name"].get<std::string>();
    // A clip without a length passes this check with the default of 0.
    if (!Number(c, "length", clip.length) || clip.length < 0)
      return fail("clip \"" + clip.name + "\": \"length\" must be a number of seconds, 0 or more");
    if (auto l = c.find("loop"); l != c.end()) {
      if (!l->is_boolean()) return fail("clip \"" + clip.name + "\": \"loop\" must be true or false");
      clip.loop = l->get<bool>();
    }
    if (auto ev = c.find("events"); ev != c.end()) {
      if (!ev->is_array()) return fail("clip \"" + clip.name + "\": \"events\" must be a list");
      for (const auto& e : *ev) {
        AnimationEvent event;
        const std::string where = "clip \"" + clip.name + "\": an event";
        if (!e.is_object() || !e.contains("function") || !e["function"].is_string())
          return fail(where + " needs a \"function\"");
        event.functionName = e["function"].get<std::string>();
        if (!Number(e, "time", event.time) || !Number(e, "float", event.floatParameter) ||
            !Integer(e, "int", event.intParameter))
          return fail(where + " \"" + event.functionName + "\" has a time, int or float that is no number in range");
        if (auto s = e.find("string"); s != e.end()) {
          if (!s->is_string()) return fail(where + " \"" + event.functionName + "\": \"string\" must be a text");
          event.stringParameter = s->get<std::string>();
        }
        // This only warns: the event stays in the list and the document is still accepted. A time
        // equal to the length counts as inside.
        if (event.time < 0 || event.time > clip.length)
          Log::Warning("clip set " + file + ": clip \"" + clip.name + "\": event \"" + event.functionName +
                       "\" lies outside the clip and never fires");
        clip.events.push_back(std::move(event));
      }
    }
    clips.push_back(std::move(clip));
  }
  return Of(std::move(clips));
}

}  // namespace engine
