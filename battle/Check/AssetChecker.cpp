/*
 * Builds the battle's templates and answers a list of texts, each naming an asset and what is
 * wrong with it. Control goes from CheckBattleAssets to Checker::Run, which reads the
 * configuration, indexes its skill, buff and item rows by id, and then goes through fighters,
 * common effects, maps, goods, views and cameras. A finding is appended to one shared list and the
 * work goes on with whatever can still be examined. The indexes have to be filled before the
 * checks start, because fighters and goods look rows up in them.
 */
#include "battle/Check/AssetChecker.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "battle/BodyMask.h"
#include "battle/Tags/SceneTags.h"
#include "data/Define/BattleDefine.h"
#include "data/Define/LevelKind.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/AssetStore.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraShake.h"
#include "engine/core/Engine.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/nav/PathFollower.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisualMarker.h"

namespace Game::Scripts::Game::Check {

namespace {

using nlohmann::json;
using Scripts::Define::LevelKind;
using Tags::EnemyBirthPointTag;

const char* kModule = "assets/game/";

std::string VfxPath(const std::string& name) { return std::string(kModule) + "vfx/" + name; }
std::string SoundPath(const std::string& name) { return std::string(kModule) + "audio/" + name; }
std::string ModelPath(const std::string& name) { return std::string(kModule) + "prefab/" + name + "/" + name; }
std::string MapPath(const std::string& name) { return "assets/maps/" + name + "/" + name; }
std::string ViewPath(const std::string& name) { return std::string(kModule) + "ui/" + name; }

// An empty string is blank too: the search finds no other character and answers npos. Callers use
// this to tell "no name given" from a name that has to exist.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// A missing key and a value of another type both give the empty text, which the callers then treat
// as no name given.
std::string Str(const json& row, const char* key) {
  auto it = row.find(key);
  return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}
// A missing key, a text and a fractional number such as 2.0 all give 0, so a caller can't tell an
// absent value from a real 0.
int Int(const json& row, const char* key) {
  auto it = row.find(key);
  return it != row.end() && it->is_number_integer() ? it->get<int>() : 0;
}
// Elements that are not integers are left out and the later ones move up. Callers that read the
// list by position, such as the id and count pairs of a level, therefore rely on lists made of
// integers alone.
std::vector<int> Ints(const json& row, const char* key) {
  std::vector<int> out;
  auto it = row.find(key);
  if (it == row.end() || !it->is_array()) return out;
  for (const auto& v : *it)
    if (v.is_number_integer()) out.push_back(v.get<int>());
  return out;
}
// Answers a reference, so the fallback has to be a static: a local empty array would be gone
// before the caller's loop starts. A table that is absent or not an array is simply walked as
// empty.
const json& Table(const json& doc, const char* name) {
  static const json empty = json::array();
  auto it = doc.find(name);
  return it != doc.end() && it->is_array() ? *it : empty;
}

// Parses "a|b|c" into integers, blank parts dropped; false on a part that is not a number.
bool SplitInts(const std::string& text, std::vector<int>& out) {
  // "3|5||0" gives 3, 5, 0. The values are appended to whatever the caller's vector holds, and on
  // a false answer the parts before the bad one are already in it: "3|x" leaves the 3.
  size_t start = 0;
  // The bound includes size() itself, where the part after a trailing bar is an empty one and is
  // dropped. After the last part, start becomes size() + 1 and ends the loop.
  while (start <= text.size()) {
    size_t bar = text.find('|', start);
    if (bar == std::string::npos) bar = text.size();
    std::string part = text.substr(start, bar - start);
    if (!Blank(part)) {
      int v = 0;
      auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
      // from_chars stops at the first character that doesn't belong to the number without calling
      // that an error, so the end pointer is compared too. This rejects "12a" and "12 ", while "
      // 12" already fails on its leading space.
      if (ec != std::errc() || p != part.data() + part.size()) return false;
      out.push_back(v);
    }
    start = bar + 1;
  }
  return true;
}

// The points a level can spawn on: each is used once per level, and one the template already
// marks as used is never chosen.
int CountEnemyBirthPoints(const engine::GameObject* node) {
  if (!node) return 0;
  // With 12 tags below the node, 2 of them marked as used in the template, the answer is 10. A
  // null node has no points and gives 0, so an area without a holder is reported as having too
  // few.
  std::vector<EnemyBirthPointTag*> points;
  node->GetComponentsInChildren(points, true);
  return static_cast<int>(std::count_if(points.begin(), points.end(), [](const EnemyBirthPointTag* p) { return !p->IsUsed; }));
}

// Holds the state of a single pass: the findings, the indexes and the effects already looked at.
// Run is meant to be called once per object, since it neither clears the findings nor resets those
// sets.
class Checker {
 public:
  explicit Checker(engine::AssetStore& store) : store_(store) {}

  std::vector<std::string> Run() {
    auto text = store_.Load<engine::TextAsset>("Csv/csv");
    if (!text) {
      Problem("Csv/csv", "the configuration is missing");
      return problems_;
    }
    // With exceptions switched off, broken JSON comes back as a discarded value, which is not an
    // object either. The one test below thus covers unparsable text as well as a document of the
    // wrong shape.
    json doc = json::parse(text->text, nullptr, false);
    if (!doc.is_object()) {
      Problem("Csv/csv", "the configuration is not a JSON object");
      return problems_;
    }
    // The indexes point at rows inside doc, so they are valid only while doc lives, that is until
    // Run returns, and doc must not be changed meanwhile. When an id occurs twice the later row
    // wins, and rows without an id end up under 0.
    for (const auto& s : Table(doc, "skillList")) skills_[Int(s, "skillId")] = &s;
    for (const auto& b : Table(doc, "buffList")) buffs_[Int(b, "buffId")] = &b;
    for (const auto& i : Table(doc, "itemList")) items_[Int(i, "itemId")] = &i;
    CheckFighters(doc);
    CheckCommonEffects();
    CheckMaps(doc);
    CheckGoods(doc);
    CheckViews();
    CheckCameras();
    return problems_;
  }

 private:
  void Problem(const std::string& asset, const std::string& what) { problems_.push_back(asset + ": " + what); }

  // A built template, destroyed when the holder goes.
  struct Built {
    // Owns the built tree. Each Build needs a fresh holder, because a second one into the same
    // holder would overwrite the pointer and the first tree would never be destroyed.
    engine::GameObject* root = nullptr;
    ~Built() {
      if (root) engine::DestroyImmediate(root);
    }
  };

  // On false the reason is already in the findings and out stays empty, so callers just leave or
  // go on to the next asset without reporting again.
  bool Build(const std::string& path, Built& out) {
    auto asset = store_.Load<engine::TemplateAsset>(path);
    if (!asset) {
      Problem(path, "the template is missing or unreadable");
      return false;
    }
    auto r = engine::Instantiate(*asset);
    if (!r.root) {
      Problem(path, "the template does not build: " + r.error);
      return false;
    }
    out.root = r.root;
    return true;
  }

  // The first mention of a name does the work: it looks for the template, builds it and examines
  // its parts. Later mentions skip that, so a fault inside an effect is listed once under the
  // effect's own path, while a missing effect is listed again for each user that names it.
  void NeedEffect(const std::string& name, const std::string& by) {
    if (Blank(name) || checkedEffects_.count(name)) {
      if (!Blank(name) && missingEffects_.count(name)) Problem(by, "names the missing effect \"" + name + "\"");
      return;
    }
    // Entered before the template is looked up or built, so that an effect that fails to build is
    // not built again at its next mention.
    checkedEffects_.insert(name);
    const std::string path = VfxPath(name);
    if (!store_.Exists(path)) {
      missingEffects_.insert(name);
      Problem(by, "names the missing effect \"" + name + "\"");
      return;
    }
    Built fx;
    if (!Build(path, fx)) return;
    if (!fx.root->GetComponentInChildren<engine::ParticleSystem>(true)) Problem(path, "has no particle system");
    if (!fx.root->GetComponentInChildren<engine::VisualMarker>(true)) Problem(path, "has no visible shape");
  }

  void NeedSound(const std::string& name, const std::string& by) {
    if (Blank(name)) return;
    // Sounds are only looked up, not loaded, so no set of names already seen is kept for them. A
    // missing sound is reported at each mention.
    if (!store_.Exists(SoundPath(name))) Problem(by, "names the missing sound \"" + name + "\"");
  }

  // ---- fighters ----

  struct Model {
    // Several unit rows can share a model. The clips and skills of all of them are gathered here,
    // while type is that of the last row read.
    int type = 0;
    std::set<std::string> clips;      // clip names the code plays on it
    std::vector<const json*> skills;  // every skill of every row of the model
  };

  void CheckFighters(const json& doc) {
    // Gathering first and checking afterwards means a model is built once, however many unit rows
    // use it, and is held against the clips of all those rows together.
    std::map<std::string, Model> models;
    for (const auto& unit : Table(doc, "wizardList")) {
      const std::string res = Str(unit, "resName");
      if (Blank(res)) continue;
      Model& m = models[res];
      m.type = Int(unit, "type");
      for (int id : Ints(unit, "skillList")) {
        auto it = skills_.find(id);
        // An id without a skill row is passed over without a finding; only skills that exist add
        // clips, effects and sounds to the model.
        if (it == skills_.end()) continue;
        m.skills.push_back(it->second);
        const std::string action = Str(*it->second, "actionSkill");
        if (!Blank(action)) m.clips.insert(action);
      }
    }
    for (auto& [res, m] : models) {
      // Types 1 to 4 are leads and 10 or more are chests; whatever remains, 0 included, is held to
      // the enemies' clips. A chest gets no fixed clips, but the clips named by its skills are
      // still required.
      const bool lead = m.type >= 1 && m.type <= 4;
      const bool chest = m.type >= 10;
      if (lead) {
        m.clips.insert({"idle", "run", "rush", "hit", "dead", "squat", "start", "attack1"});
      } else if (!chest) {
        m.clips.insert({"birth", "idle", "run", "hit", "dead"});
      }
      CheckFighter(res, m, lead);
      for (const json* s : m.skills) {
        const std::string by = "skill " + std::to_string(Int(*s, "skillId"));
        for (const char* key : {"effectSkillName", "effectFly", "effectHit", "effectMyself"})
          NeedEffect(Str(*s, key), by);
        NeedSound(Str(*s, "soundEffect"), by);
        // Int answers 0 for a skill without a buff, and a buff row lacking an id would be indexed
        // under 0. The test for a positive id keeps those two from being matched.
        const int buffId = Int(*s, "buffId");
        if (auto b = buffs_.find(buffId); buffId > 0 && b != buffs_.end())
          NeedEffect(Str(*b->second, "effectMyself"), "buff " + std::to_string(buffId));
      }
    }
  }

  void CheckFighter(const std::string& res, const Model& m, bool lead) {
    const std::string path = ModelPath(res);
    Built built;
    if (!Build(path, built)) return;
    engine::GameObject* root = built.root;
    auto* mask = root->GetComponentInChildren<BodyMask>(true);
    if (!mask) {
      Problem(path, "has no BodyMask");
    } else {
      // Eleven of the mask's fourteen points are demanded. MoveTarget, LeftWeapon and RightBullet
      // are left out, so a model may leave them empty without a finding.
      const std::pair<const char*, const engine::Ref<engine::GameObject>*> points[] = {
          {"Root", &mask->Root},
          {"AttackTarget", &mask->AttackTarget},
          {"RightWeapon", &mask->RightWeapon},
          {"LeftBullet", &mask->LeftBullet},
          {"Body", &mask->Body},
          {"HitEffectMask", &mask->HitEffectMask},
          {"EffectMask", &mask->EffectMask},
          {"HPMask", &mask->HPMask},
          {"HurtUIMask", &mask->HurtUIMask},
          {"FootMask", &mask->FootMask},
          {"AnimationMask", &mask->AnimationMask}};
      for (const auto& [name, ref] : points)
        if (!ref->get()) Problem(path, std::string("has no attachment point ") + name);
    }
    if (!root->GetComponent<engine::Rigidbody>()) Problem(path, "has no rigid body");
    if (!root->GetComponent<engine::CapsuleCollider>()) Problem(path, "has no capsule collider");
    if (!root->GetComponentInChildren<engine::SkinnedMeshRenderer>(true)) Problem(path, "has no skinned renderer");
    if (lead) {
      if (root->layer() != "Master") Problem(path, "is not on layer \"Master\"");
      if (!root->GetComponentInChildren<engine::ImpulseSource>(true)) Problem(path, "has no shake impulse source");
      if (!root->GetComponent<engine::PathFollower>()) Problem(path, "has no path follower");
    }
    // Without a mask or its AnimationMask the search starts at the model's root instead. Both gaps
    // are already reported, and the animator and its clips can still be examined.
    engine::GameObject* animRoot = mask && mask->AnimationMask.get() ? mask->AnimationMask.get() : root;
    auto* animator = animRoot->GetComponentInChildren<engine::Animator>(true);
    if (!animator) {
      Problem(path, "has no animator");
      return;
    }
    const engine::ClipSetAsset* set = animator->clipSet();
    // Clip findings are listed under the clip set's own path, since that is the asset to change.
    // The model's path stands in when the animator names no set.
    const std::string setPath = animator->clips.path().empty() ? path : animator->clips.path();
    if (!set) {
      Problem(setPath, "the clip set is missing");
      return;
    }
    for (const std::string& clip : m.clips)
      if (!set->Find(clip)) Problem(setPath, "has no clip \"" + clip + "\"");
    CheckClips(setPath, *set, lead);
    if (lead) CheckLeadBlows(setPath, *set, m);
  }

  // The lead strikes only through the hit bursts of its attack slots: every clip that casts a
  // skill with a blow (all but a self skill) needs a burst whose shape damages.
  void CheckLeadBlows(const std::string& setPath, const engine::ClipSetAsset& set, const Model& m) {
    // Holds the clips already judged, so a clip that several skills cast is reported once, with
    // the first such skill as the example.
    std::set<std::string> checked;
    for (const json* s : m.skills) {
      const std::string clipName = Str(*s, "actionSkill");
      // The insertion comes last on purpose: a self skill leaves the condition before it and
      // doesn't mark the clip. If a self skill and a striking skill share "attack1", the striking
      // one still gets it judged.
      if (Blank(clipName) || Int(*s, "typeSkill") == static_cast<int>(Define::SkillType::SelfAttack) || !checked.insert(clipName).second) continue;
      const engine::AnimationClip* clip = set.Find(clipName);
      if (!clip) continue;  // reported as a missing clip
      bool blow = false;
      for (const auto& e : clip->events) {
        std::vector<int> v;
        // Malformed parameters are passed over here because CheckClips reports them. As an
        // example, "3|5|0" counts as a blow, "3|5|1" does not, and "2|5" is too short to be
        // considered.
        if (e.functionName != "PlayAttackBoom" || !SplitInts(e.stringParameter, v) || v.size() < 3) continue;
        // 2 box, 3 circle (with b = 0; otherwise it only selects), 4 scope, 5 fan.
        blow = blow || v[0] == 2 || (v[0] == 3 && v[2] == 0) || v[0] == 4 || v[0] == 5;
      }
      if (!blow)
        Problem(setPath, "school " + std::to_string(m.type) + ": clip \"" + clipName + "\" of skill " +
                             std::to_string(Int(*s, "skillId")) + " lands no blow (no PlayAttackBoom with a damaging shape)");
    }
  }

  void CheckClips(const std::string& setPath, const engine::ClipSetAsset& set, bool lead) {
    const auto& vocabulary = ClipEventFunctions();
    for (const auto& clip : set.clips()) {
      const std::string where = "clip \"" + clip.name + "\"";
      // complete ends up as the last PlayComplete of the clip and dead as the first death event.
      // The gap measured further down is therefore the one between the earliest death and the
      // latest end.
      const engine::AnimationEvent* complete = nullptr;
      const engine::AnimationEvent* dead = nullptr;
      bool attack = false;
      for (const auto& e : clip.events) {
        // An unknown name is reported, but the event stays in the list and the clip's other rules
        // are still applied. The comparison is exact, including upper and lower case.
        if (std::find(vocabulary.begin(), vocabulary.end(), e.functionName) == vocabulary.end())
          Problem(setPath, where + " has the unknown event \"" + e.functionName + "\"");
        if (e.functionName == "PlayComplete") complete = &e;
        if (e.functionName == "PlayDead" || e.functionName == "Dead") dead = dead ? dead : &e;
        if (e.functionName == "PlayAttack" || e.functionName == "Attack") attack = true;
        if (e.functionName == "PlayAudio") NeedSound(e.stringParameter, setPath + " " + where);
        if (e.functionName == "PlaySelfVFX" || e.functionName == "PlayActionSkillVFX")
          NeedEffect(e.stringParameter, setPath + " " + where);
        if (e.functionName == "PlayActionSkill") {
          // The effect is the part before the first bar: "fx_a|1|2" gives "fx_a". Without a bar,
          // find answers npos and substr takes the whole text.
          const std::string name = e.stringParameter.substr(0, e.stringParameter.find('|'));
          // NeedEffect ignores blank names, so an absent effect has to be reported here or it
          // would go unnoticed.
          if (Blank(name)) Problem(setPath, where + " has a PlayActionSkill without an effect");
          NeedEffect(name, setPath + " " + where);
        }
        if (e.functionName == "PlayAttackBoom") {
          // Only the form is tested here, for leads and enemies alike. Whether the numbers
          // describe a shape that damages is judged for leads alone, in CheckLeadBlows.
          std::vector<int> values;
          if (!SplitInts(e.stringParameter, values) || values.size() < 3)
            Problem(setPath, where + " has a PlayAttackBoom parameter \"" + e.stringParameter +
                                 "\" that is not three or more integers");
        }
      }
      // A prefix test: rfind starting at 0 can match only at the front, so "attack1" is an attack
      // and "counterattack" is not.
      const bool isAttack = clip.name.rfind("attack", 0) == 0;
      // A looping clip never ends; the lead's rush ends no cast and its death must not end one.
      if (clip.loop || (lead && (clip.name == "rush" || clip.name == "dead"))) {
        if (lead && clip.name == "dead" && complete) Problem(setPath, where + " ends with a PlayComplete");
        if (lead && clip.name == "dead" && clip.events.empty()) Problem(setPath, where + " has no events");
        continue;
      }
      if (!complete) {
        Problem(setPath, where + " has no PlayComplete");
        continue;
      }
      // back() has an element to answer, since complete points into this very list. Only the last
      // listed event is compared, so this relies on the events standing in the order of their
      // times.
      if (isAttack && lead && clip.events.back().time > complete->time)
        Problem(setPath, where + " has events after its PlayComplete");
      if (isAttack && !lead && !attack) Problem(setPath, where + " has no PlayAttack");
      // The 0.0001 s is slack for rounding. With the death at 1.0 s the end may come at 1.25 s, or
      // a hair below it, while an end at 1.2 s is reported.
      if (clip.name == "dead" && !lead) {
        if (!dead)
          Problem(setPath, where + " has no PlayDead");
        else if (complete->time < dead->time + 0.25f - 1e-4f)
          Problem(setPath, where + " ends less than 0.25 s after its PlayDead");
      }
    }
  }

  // ---- effects ----

  void CheckCommonEffects() {
    static const char* kCommon[] = {"NextTowerPoint",
                                    "Birth",
                                    "Run",
                                    "DropItem1",
                                    "DropItem2",
                                    "DropItem3",
                                    "DropItem4",
                                    "DropItem5",
                                    "fx_diaoluo_xue",
                                    "fx_diaoluo_xue_01",
                                    "fx_kdk_pg_dd",
                                    "fx_01_boss_fazhen",
                                    "fx_22_huodewupin",
                                    "fx_debuff_vertigo",
                                    "fx_kdk_pg",
                                    "fx_kdk_jn_04",
                                    "fx_kdk_jn_05",
                                    "fx_kdk_jn_06",
                                    "fx_kdk_jn_07_01",
                                    "fx_kdk_jn_07_02",
                                    "fx_kdk_cc"};
    for (const char* name : kCommon) NeedEffect(name, "the battle's common effects");
    static const char* kWarnings[] = {"fx_13_yindaoxian_around",    "fx_13_yindaoxian_line",
                                      "fx_13_yindaoxian_fan",       "fx_13_boss_yindaoxian_around",
                                      "fx_13_boss_yindaoxian_line", "fx_13_boss_yindaoxian_fan"};
    for (const char* name : kWarnings) {
      NeedEffect(name, "the enemies' warnings");
      Built fx;
      // NeedEffect destroys what it builds, so the tag needs a build of its own. Asking Exists
      // first keeps Build from adding a second finding for a template that was just reported as
      // missing.
      if (!store_.Exists(VfxPath(name)) || !Build(VfxPath(name), fx)) continue;
      auto* tip = fx.root->GetComponentInChildren<Tags::WarningTipTag>(true);
      if (!tip)
        Problem(VfxPath(name), "has no WarningTipTag");
      else if (!tip->Full.get() || !tip->Progress.get())
        Problem(VfxPath(name), "its WarningTipTag lacks Full or Progress");
    }
    // The portal's trigger opens when its effect ends: it must end.
    Built portal;
    if (store_.Exists(VfxPath("NextTowerPoint")) && Build(VfxPath("NextTowerPoint"), portal)) {
      // All systems are looked at, not just the first, because a single looping one is enough to
      // keep the effect from ending. A portal without any system was already reported when the
      // common effects were checked.
      std::vector<engine::ParticleSystem*> systems;
      portal.root->GetComponentsInChildren(systems, true);
      for (auto* ps : systems) {
        // The duration test is written as a negation so that a value that is not a number fails it
        // too; duration <= 0 || duration >= 60 would let one through.
        if (ps->loop)
          Problem(VfxPath("NextTowerPoint"), "loops, so the portal never opens");
        else if (!(ps->duration > 0 && ps->duration < 60))
          Problem(VfxPath("NextTowerPoint"), "has no finite duration");
      }
    }
    NeedSound("drop_item", "the goods");
    NeedSound("drop_pickup", "the goods");
    NeedSound("bosswarning", "the boss banner");
    for (const char* sound : {"lead_run", "lead_rush", "role_death", "gamelost"}) NeedSound(sound, "the lead");
    // This effect lies outside the folder VfxPath points to, so NeedEffect can't be used. Only its
    // presence is checked, not its particle systems or shapes.
    if (!store_.Exists("assets/main/vfx/fx_14_UI_bosslaixi"))
      Problem("assets/main/vfx/fx_14_UI_bosslaixi", "the boss banner's effect is missing");
  }

  // ---- maps ----

  void CheckMaps(const json& doc) {
    struct MapNeed {
      // Starts at kind 0 only so that the pointer is never null; the row that creates the entry
      // sets the real kind straight away.
      const LevelKind* kind = &LevelKind::Of(0);  // of the last level that uses the map
      int largest = 0;
      std::map<int, int> areas;  // level id -> enemy total
    };
    std::map<std::string, MapNeed> maps;
    for (const auto& row : Table(doc, "towerList")) {
      // A row whose towerName is not an integer names no map, so neither its map nor its enemies
      // are checked.
      auto it = row.find("towerName");
      if (it == row.end() || !it->is_number_integer()) continue;
      MapNeed& need = maps[std::to_string(it->get<int>())];
      need.kind = &LevelKind::Of(Int(row, "towerType"));
      int total = 0;
      for (const char* list : {"mosterList", "bossList"}) {
        auto v = Ints(row, list);
        // The lists run id, count, id, count, so the counts stand at the odd positions: 101, 5,
        // 102, 3 adds up to 8. A last id without a count adds nothing.
        for (size_t i = 1; i < v.size(); i += 2) total += v[i];
      }
      // Levels sharing a map are played one at a time, so the map needs points for the largest and
      // not for the sum: levels of 8 and 12 enemies need 12 points.
      need.largest = std::max(need.largest, total);
      need.areas[Int(row, "towerId")] = total;
      CheckLevelEnemies(row, total);
    }
    for (const auto& [name, need] : maps) {
      const std::string path = MapPath(name);
      Built map;
      if (!Build(path, map)) continue;
      if (!map.root->GetComponentInChildren<Tags::LeadBirthPointTag>(true)) Problem(path, "has no LeadBirthPointTag");
      if (need.kind->MultiArea()) {
        // An area is the object named after the level's id, and it has to hold that level's
        // enemies from its own points. Spare points in a neighbouring area don't count.
        for (const auto& [id, total] : need.areas) {
          engine::GameObject* area = map.root->FindByName(std::to_string(id));
          auto* info = area ? area->GetComponent<Tags::MapInfoTag>() : nullptr;
          if (!info) {
            Problem(path, "has no area " + std::to_string(id) + " with a MapInfoTag");
            continue;
          }
          const int have = CountEnemyBirthPoints(info->EnemyBirthPoint.get());
          if (have < total)
            Problem(path, "area " + std::to_string(id) + " has " + std::to_string(have) + " enemy birth points for " +
                              std::to_string(total) + " enemies");
          CheckArea(path, id, *info);
        }
        CheckAreaChain(path, *map.root, need.areas);
      } else {
        // Here the points of the whole map count, wherever in the tree they stand.
        const int have = CountEnemyBirthPoints(map.root);
        if (have < need.largest)
          Problem(path, "has " + std::to_string(have) + " enemy birth points for " +
                            std::to_string(need.largest) + " enemies");
      }
      if (need.kind->HasPortal()) {
        // The collider must sit on the same object as the tag, not on a child. Without a portal
        // the trigger is null as well, which is why the missing tag is tested first.
        auto* portal = map.root->GetComponentInChildren<Tags::NextTowerPointTag>(true);
        auto* trigger = portal ? portal->gameObject()->GetComponent<engine::Collider>() : nullptr;
        if (!portal)
          Problem(path, "has no NextTowerPointTag");
        else if (!trigger || !trigger->isTrigger)
          Problem(path, "its NextTowerPointTag has no trigger collider");
      }
      if (need.kind->HasGuardPoint() && !map.root->GetComponentInChildren<Tags::GuardPointTag>(true))
        Problem(path, "has no GuardPointTag");
    }
  }

  // One area of a multi-area map: every reference set, a trigger on every marker the lead
  // touches, a collider on the exit door, and the navigation bounds over the area's points.
  void CheckArea(const std::string& path, int id, const Tags::MapInfoTag& info) {
    const std::string area = "area " + std::to_string(id);
    const std::pair<const char*, const engine::Component*> refs[] = {
        {"NextPointTag", info.NextPointTag.get()},
        {"DownPointTag", info.DownPointTag.get()},
        {"WallAllMark", info.WallAllMark.get()},
        {"JumpToNextLevelInteractionMark", info.JumpToNextLevelInteractionMark.get()},
        {"EnterDoorMark", info.EnterDoorMark.get()},
        {"NextDoorMark", info.NextDoorMark.get()}};
    for (const auto& [field, ref] : refs)
      if (!ref) Problem(path, area + " has no " + field);
    if (!info.EnemyBirthPoint.get()) Problem(path, area + " has no EnemyBirthPoint");
    const std::pair<const char*, const engine::Component*> contacts[] = {
        {"landing point", info.DownPointTag.get()},
        {"exit", info.NextPointTag.get()},
        {"entrance door", info.EnterDoorMark.get()},
        {"interaction point", info.JumpToNextLevelInteractionMark.get()}};
    // A marker that is not set was reported in the loop over refs, so it is passed over here. The
    // collider must be on the marker's own object and be a trigger.
    for (const auto& [what, marker] : contacts) {
      if (!marker) continue;
      const auto* c = marker->gameObject()->GetComponent<engine::Collider>();
      if (!c || !c->isTrigger) Problem(path, area + ": its " + what + " has no trigger collider");
    }
    // The exit door differs from the contacts above: it needs a collider, but not one that is a
    // trigger.
    if (const auto* door = info.NextDoorMark.get(); door && !door->gameObject()->GetComponent<engine::Collider>())
      Problem(path, area + ": its exit door has no collider");
    // Written as a negation so that zero, negative and not-a-number sizes all end here. Without
    // bounds the position tests below would report each marker, so the method stops.
    if (!(info.Size.x > 0 && info.Size.z > 0)) {
      Problem(path, area + " has no navigation bounds");
      return;
    }
    // Only the ground plane counts; height is ignored. Size is the full extent: with a centre of
    // 10 and a size of 6, x may run from 7 to 13, both ends included.
    const auto inside = [&](const engine::Component* c) {
      const engine::Vector3 p = c->transform()->position();
      return std::abs(p.x - info.Center.x) <= info.Size.x * 0.5f && std::abs(p.z - info.Center.z) <= info.Size.z * 0.5f;
    };
    for (const auto& [what, marker] : contacts)
      if (marker && !inside(marker)) Problem(path, area + ": its " + what + " lies outside its navigation bounds");
    std::vector<Tags::EnemyBirthPointTag*> points;
    if (engine::GameObject* holder = info.EnemyBirthPoint.get()) holder->GetComponentsInChildren(points, true);
    // One finding per area is enough, hence the break. Points marked as used are tested as well,
    // although CountEnemyBirthPoints leaves them out.
    for (const auto* point : points)
      if (!inside(point)) {
        Problem(path, area + ": a birth point lies outside its navigation bounds");
        break;
      }
  }

  // The areas in the order of their rows: each exit lands on the next area's landing, the last
  // one's nowhere.
  void CheckAreaChain(const std::string& path, engine::GameObject& root, const std::map<int, int>& areas) {
    // The order is that of the map's keys, ascending ids, and gaps in the numbering don't matter:
    // 7, 8, 10 is the chain 7 to 8 to 10. A missing area keeps its place as null, so that its
    // neighbours are not linked to each other by mistake.
    std::vector<const Tags::MapInfoTag*> chain;
    for (const auto& [id, total] : areas) {
      engine::GameObject* area = root.FindByName(std::to_string(id));
      chain.push_back(area ? area->GetComponent<Tags::MapInfoTag>() : nullptr);
    }
    for (size_t i = 0; i < chain.size(); ++i) {
      const Tags::JumpToNextPointTag* exit = chain[i] ? chain[i]->NextPointTag.get() : nullptr;
      // A missing area or exit has its own finding from the loop in CheckMaps or from CheckArea,
      // so nothing is added here.
      if (!exit) continue;
      const std::string area = "area " + chain[i]->gameObject()->name();
      const engine::GameObject* target = exit->Target.get();
      if (i + 1 == chain.size()) {
        if (target) Problem(path, area + " is the last, but its exit leads on");
        continue;
      }
      // When the next area or its landing is missing, next is null and this exit is reported too,
      // since there is nothing it could correctly lead to.
      const Tags::JumpDownPointTag* next = chain[i + 1] ? chain[i + 1]->DownPointTag.get() : nullptr;
      if (!target || !next || target != next->gameObject())
        Problem(path, area + ": its exit does not lead to the next area's landing");
    }
  }

  // A level that lists no enemy, or a batch of none, would never be cleared: the enemies that
  // end it are never all spawned. Levels that release everything at once (the trial) have no
  // batches.
  void CheckLevelEnemies(const json& row, int total) {
    const std::string level = "level " + std::to_string(Int(row, "towerId"));
    if (total <= 0) Problem("Csv/csv", level + " lists no enemy, so it is never cleared");
    if (LevelKind::Of(Int(row, "towerType")).Batches() == Scripts::Define::BatchPolicy::Endless) return;
    const auto batches = Ints(row, "batchList");
    // The test of total keeps a level without enemies from being reported a second time for the
    // same gap.
    if (batches.empty() && total > 0) Problem("Csv/csv", level + " has no batches, so no enemy spawns");
    // The first batch that is not positive ends the search, because the ones behind it are
    // unreachable anyway: of 3, 0, 4 only the 0 is reported.
    for (int size : batches)
      if (size <= 0) {
        Problem("Csv/csv", level + " has a batch of " + std::to_string(size) + " enemies, so later batches never come");
        break;
      }
  }

  // ---- goods ----

  void CheckGoods(const json& doc) {
    // A set, since many drops can yield items with the same model and a template needs to be built
    // only once.
    std::set<std::string> models;
    for (const auto& drop : Table(doc, "dropList")) {
      auto args = Ints(drop, "probArgs");
      // Item ids are taken from positions 1, 3, 5 and so on, each only if another value follows
      // it. From 50, 1001, 1, 1002, 2 the ids are 1001 and 1002; from 50, 1001 none is taken.
      for (size_t i = 1; i + 1 < args.size(); i += 2) {
        auto it = items_.find(args[i]);
        if (it == items_.end()) continue;
        const std::string model = Str(*it->second, "modelName");
        if (!Blank(model)) models.insert(model);
      }
    }
    for (const std::string& model : models) {
      const std::string path = VfxPath(model);
      Built goods;
      // Existence is asked first so that a missing template gets the goods' own wording rather
      // than Build's. Goods don't pass through NeedEffect, so no particle system is demanded of
      // them.
      if (!store_.Exists(path)) {
        Problem(path, "the goods template is missing");
        continue;
      }
      if (!Build(path, goods)) continue;
      auto* tag = goods.root->GetComponentInChildren<Tags::GoodsDataTag>(true);
      if (!tag)
        Problem(path, "has no GoodsDataTag");
      else if (!tag->ItemRenderer.get())
        Problem(path, "its GoodsDataTag has no ItemRenderer");
    }
  }

  // ---- views and cameras ----

  void CheckViews() {
    // Maps a view to the names of the objects that must be found in its built tree. An empty list,
    // as for BossPlayEffect, asks only that the template builds.
    static const std::map<std::string, std::vector<std::string>> kViews = {
        {"HpView",
         {"Lead", "Enemy", "LeadBarWhiteImage", "LeadBarImage", "EnemyBarWhiteImage", "EnemyBarImage", "Hp_Text"}},
        {"HurtTextView", {"mBaiText", "mHuangText", "mLanText", "mZiText", "mLvText", "mHongText"}},
        {"MainGameView",
         {"m_pauseBtn", "m_towerTxt", "m_mousterTxt", "m_autoWar", "m_lianZhan", "m_lianZhanTxt", "m_progressImg",
          "m_skillBtn", "m_skillIconImg", "m_maskImg", "m_percentImg"}},
        {"EctypeGameView",
         {"m_pauseBtn", "m_titleTxt", "m_leaveTimeTxt", "m_boTxt", "m_defaultGo", "m_killTxt", "m_magicTxt",
          "m_suoWeiGo", "m_lifeTxt", "m_killTitleTxt", "m_magicTitleTxt", "m_autoWar", "m_lianZhan"}},
        {"MoveJoyView", {"mBg", "mDirection", "mTouch"}},
        {"StoryDialogView",
         {"m_talkBg", "m_playerImg", "m_npcImg", "m_playerName", "m_npcName", "m_playerTalk", "m_npcTalk", "m_entTalk",
          "timeTxt"}},
        {"BossPlayEffect", {}},
        {"HealthWarning", {"bg"}},
        {"KillAllEffect", {"m_skillBg", "m_skillIcon"}},
    };
    for (const auto& [view, controls] : kViews) {
      Built built;
      if (!Build(ViewPath(view), built)) continue;
      for (const std::string& c : controls)
        if (!built.root->FindByName(c)) Problem(ViewPath(view), "has no control \"" + c + "\"");
    }
  }

  void CheckCameras() {
    const std::string path = "scenes/BattleCameras";
    Built cams;
    if (!Build(path, cams)) return;
    auto* follow = cams.root->GetComponentInChildren<Tags::MainCameraAttackTag>(true);
    // The tag and the virtual camera have to be on the same object; a camera on a child doesn't
    // satisfy this.
    if (!follow || !follow->gameObject()->GetComponent<engine::VirtualCamera>())
      Problem(path, "has no follow rig with MainCameraAttackTag");
    auto* list = cams.root->GetComponentInChildren<Tags::AttackCameraListTag>(true);
    if (!list) {
      Problem(path, "has no AttackCameraListTag");
      return;
    }
    // Searched from the object that carries the list tag, not from the root, so an "EnemyDie"
    // elsewhere among the cameras is not found.
    engine::GameObject* die = list->gameObject()->FindByName("EnemyDie");
    if (!die || !die->GetComponent<engine::BlendListCamera>()) Problem(path, "has no \"EnemyDie\" blend list");
    // The rigs live in the persistent scene, so the attack cameras are collected once per run.
    const std::string start = "assets/scenes/Start";
    // The start scene is read as a document and not built. Only its direct children are examined,
    // so a "BattleCameras" nested deeper doesn't count.
    auto scene = store_.Load<engine::TemplateAsset>(start);
    bool held = false;
    if (scene && scene->doc) {
      auto kids = scene->doc->find("children");
      // The is_object test has to come before value(), which throws on an element that is not an
      // object.
      if (kids != scene->doc->end() && kids->is_array())
        for (const auto& k : *kids) held = held || (k.is_object() && k.value("name", "") == "BattleCameras");
    }
    if (!held) Problem(start, "has no \"BattleCameras\" child");
  }

  engine::AssetStore& store_;
  std::vector<std::string> problems_;
  // Row pointers into the document that Run holds; the checker doesn't own them.
  std::map<int, const json*> skills_, buffs_, items_;
  // Names that are missing are in both sets, those found only in the first. That is how a later
  // mention knows whether to report again.
  std::set<std::string> checkedEffects_, missingEffects_;
};

}  // namespace

const std::vector<std::string>& ClipEventFunctions() {
  // The closed list of event names a clip may use, kept in a static so that the reference stays
  // valid. An event name that is not added here is reported by CheckClips in every clip that
  // carries it.
  static const std::vector<std::string> names = {"PlayAudio",          "PlaySelfVFX",
                                                 "PlayActionSkillVFX", "PlayShake",
                                                 "PlayAttack",         "Attack",
                                                 "PlayDead",           "Dead",
                                                 "PlayFlyVFX",         "PlayFixedPointVFX",
                                                 "PlayComplete",       "PlayHitVFX",
                                                 "PlayFreeze",         "PlayActionSkill",
                                                 "PlayAttackBoom"};
  return names;
}

std::vector<std::string> CheckBattleAssets(engine::Engine& engine) {
  auto* store = engine.Get<engine::AssetStore>();
  // An empty answer means that nothing was found wrong, so the lack of a store must be a finding
  // of its own, or a check that never ran would look like a success.
  if (!store) return {"(assets): no asset store"};
  return Checker(*store).Run();
}

}  // namespace Game::Scripts::Game::Check
