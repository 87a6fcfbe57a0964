/*
 * Describes each row class once as an ordered list of JSON names and member pointers, and reads,
 * writes and names rows through that list alone. GAME_ROW_INDEX defines each RowSchema from an
 * Index that is built on first use and then kept for the life of the program. WriteFields follows
 * the list in order, FromJson finds descriptors by name, and KeyText finds the key column. A
 * member left out of its list is neither saved nor loaded.
 */
#include "data/DataConfig/RowSchema.h"

#include <array>
#include <unordered_map>

#include "data/DataConfig/FieldReader.h"

namespace Framework::DataConfig {
namespace schema_detail {

template <class Row>
using Fields = std::vector<FieldDesc<Row>>;

// The twenty attributes come first in every row that carries them.
template <class Row>
void AddBasic(Fields<Row>& f) {
  using B = BasicAttribute;
  // The size must match the entries: one too many does not compile, and one too few leaves a last
  // entry with an empty name and a null member pointer.
  const std::array<std::pair<std::string_view, int B::*>, 20> basic{{
      {"defenPhys", &B::defenPhys},     {"defenFir", &B::defenFir},
      {"defenIce", &B::defenIce},       {"defenRay", &B::defenRay},
      {"attackIgnore", &B::attackIgnore}, {"defenSuccess", &B::defenSuccess},
      {"hpTop", &B::hpTop},             {"hpGet", &B::hpGet},
      {"attackLearn", &B::attackLearn}, {"goldMore", &B::goldMore},
      {"attackPhys", &B::attackPhys},   {"attackFir", &B::attackFir},
      {"attackIce", &B::attackIce},     {"attackRay", &B::attackRay},
      {"defenIgnore", &B::defenIgnore}, {"attackTwo", &B::attackTwo},
      {"attackThree", &B::attackThree}, {"attackMore", &B::attackMore},
      {"attackHpMore", &B::attackHpMore}, {"attackSpeed", &B::attackSpeed},
  }};
  // A pointer to a base member converts to one of the derived row. The cast gives it the exact
  // type int Row::*, which readers and writers later ask for with std::get.
  for (const auto& [name, member] : basic) f.push_back({name, static_cast<int Row::*>(member)});
}

// Keeps the descriptors in writing order and, beside them, a map from name to position for lookups
// while reading.
template <class Row>
struct Index {
  explicit Index(Fields<Row> list) : fields(std::move(list)) {
    // emplace keeps the first position if a name is listed twice, so Find would return the earlier
    // descriptor while WriteFields would write both.
    for (std::size_t i = 0; i < fields.size(); ++i) byName.emplace(fields[i].name, i);
  }
  const FieldDesc<Row>* Find(std::string_view name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : &fields[it->second];
  }
  Fields<Row> fields;
  std::unordered_map<std::string_view, std::size_t> byName;
};

// Has no general definition: each row class gets its own specialisation from GAME_ROW_INDEX, and
// one without it fails to link.
template <class Row>
const Index<Row>& IndexOf();

// Expanded inside schema_detail, it closes that namespace to define the RowSchema members in the
// enclosing one, then opens it again for the next expansion. The static local is initialised once,
// even when several threads ask first, so the span and descriptor pointers handed out stay valid.
// The key must name a listed field of int or text kind, because KeyText uses the result of Find
// without a null check.
#define GAME_ROW_INDEX(Row, table, key, ...)                                                 \
  template <>                                                                              \
  const Index<Row>& IndexOf<Row>() {                                                       \
    static const Index<Row> index([] {                                                     \
      using R = Row;                                                                       \
      Fields<R> f;                                                                         \
      __VA_ARGS__                                                                          \
      return f;                                                                            \
    }());                                                                                  \
    return index;                                                                          \
  }                                                                                        \
  }                                                                                        \
  const char* const RowSchema<Row>::kTable = table;                                        \
  const char* const RowSchema<Row>::kKey = key;                                            \
  std::span<const FieldDesc<Row>> RowSchema<Row>::Fields() {                               \
    return schema_detail::IndexOf<Row>().fields;                                           \
  }                                                                                        \
  const FieldDesc<Row>* RowSchema<Row>::Find(std::string_view name) {                      \
    return schema_detail::IndexOf<Row>().Find(name);                                                      \
  }                                                                                        \
  namespace schema_detail {

// The member's own spelling becomes the JSON name, so renaming a member changes the document key
// it is read from and saved under. The semicolon is part of the macro, which lets the lists below
// run on without separators.
#define F(member) f.push_back({#member, &R::member});

// List order is the order of writing, and a count given to WriteFields cuts it from the front. In
// a CsvItem, where AddBasic runs first, a count of 20 writes just the attributes and 21 adds
// itemId, so moving an entry changes what a partial write contains.
GAME_ROW_INDEX(CsvStory, "storyList", "storyID",
               F(storyID) F(resName) F(npcName) F(section) F(sectionName) F(groupID) F(Talk))

GAME_ROW_INDEX(CsvDrop, "dropList", "dropId", F(dropId) F(dropNum) F(probArgs) F(count) F(prob0))

GAME_ROW_INDEX(CsvLevel, "levelList", "lv", F(lv) F(exp) F(needXiuWei) F(upgradeTime))

GAME_ROW_INDEX(CsvCoef, "coefList", "coefId",
               F(coefId) F(param1) F(param2) F(param3) F(param4) F(param5))

GAME_ROW_INDEX(CsvItem, "itemList", "itemId",
               AddBasic(f); F(itemId) F(iconPack) F(iconName) F(modelName) F(itemLv) F(itemQuality)
               F(itemType) F(itemName) F(itemEsc) F(currentItemNum) F(maxItemNum) F(decompose)
               F(buffId) F(privateData) F(isBag) F(isSelect))

GAME_ROW_INDEX(CsvQuest, "questList", "questId",
               F(questId) F(Type) F(Name) F(Finish) F(FinshNum) F(FinshNum2) F(Reward))

GAME_ROW_INDEX(CsvWizard, "wizardList", "wizardId",
               AddBasic(f); F(wizardId) F(name) F(resName) F(iconName) F(type) F(lv) F(moveSpeed)
               F(modelSize) F(skillList) F(expNum) F(goldNum) F(dorpId) F(stateEffect))

GAME_ROW_INDEX(CsvTower, "towerList", "towerId",
               F(towerId) F(towerName) F(towerType) F(towerLv) F(nextTower) F(groupTower)
               F(section) F(sectionName) F(bgSound) F(dailyNum) F(needVitality) F(rewardXiuWei)
               F(timeLimit) F(rewardItems) F(mosterList) F(bossList) F(batchList) F(birthType)
               F(startStory) F(endStory) F(roleSelection) F(restoreHealth))

GAME_ROW_INDEX(CsvSkill, "skillList", "skillId",
               AddBasic(f); F(skillId) F(lv) F(nextID) F(nameSkill) F(escSkill) F(actionSkill)
               F(effectSkillName) F(soundEffect) F(castTime) F(effectMyself) F(boneMyself)
               F(effectFly) F(flyTime) F(boneFly) F(effectHit) F(boneHit) F(typeSkill)
               F(typeSkillProp) F(wizardId) F(buffId) F(warningTime) F(cdSkill) F(upgradeTime)
               F(outputItemId) F(outputNum) F(intervalTime) F(itemId) F(needNum))

GAME_ROW_INDEX(CsvEquipUp, "equipupList", "equipupId",
               AddBasic(f); F(equipupId) F(nextID) F(lv) F(itemType) F(skillName)
               F(skillUpDescription) F(itemId) F(needNum) F(vitalityRecoveryTime)
               F(reduceConsumption) F(shopBuyXiuwei) F(skillCDReduce) F(biGuanXiuWeiAdd)
               F(neiGongXiuWeiReduce) F(disassembleAdd) F(trainingTime) F(trainingSpeed))

GAME_ROW_INDEX(CsvTiaoXi, "tiaoxiList", "neigongupId",
               F(neigongupId) F(nextLv) F(lv) F(type) F(exp) F(skillName) F(skillUpDescription)
               F(itemId) F(adExp) F(nextTime) F(trainingTimeXw) F(trainingTimeLy) F(needVideo))

GAME_ROW_INDEX(CsvBuff, "buffList", "buffId",
               AddBasic(f); F(buffId) F(effectMyself) F(typeBuff) F(cdBuff) F(jumpTime) F(regrowth))

#undef F
#undef GAME_ROW_INDEX

}  // namespace schema_detail

// Writes the first count fields as key and value pairs. The caller must have begun the object and
// must end it, which leaves room for further keys of its own. A count beyond the list stops at the
// last field.
template <class Row>
void WriteFields(engine::JsonWriter& w, const Row& row, std::size_t count) {
  const auto fields = RowSchema<Row>::Fields();
  for (std::size_t i = 0; i < count && i < fields.size(); ++i) {
    const FieldDesc<Row>& desc = fields[i];
    w.Key(desc.name);
    // Each case must ask for the member type of its kind, since std::get throws when the variant
    // holds another.
    switch (desc.Kind()) {
      case FieldKind::Int: w.Int(row.*std::get<int Row::*>(desc.member)); break;
      case FieldKind::Text: w.String(row.*std::get<std::string Row::*>(desc.member)); break;
      case FieldKind::Bool: w.Bool(row.*std::get<bool Row::*>(desc.member)); break;
      case FieldKind::List:
        // An empty list is still written, as [], and reads back as an empty list.
        w.BeginArray();
        for (int v : row.*std::get<std::vector<int> Row::*>(desc.member)) w.Int(v);
        w.EndArray();
        break;
    }
  }
}

template <class Row>
void WriteJson(engine::JsonWriter& w, const Row& row) {
  w.BeginObject();
  WriteFields(w, row, RowSchema<Row>::Fields().size());
  w.EndObject();
}

// Overlays the object on the row: fields that are absent, null or of the wrong kind keep the value
// they had, so the caller chooses the defaults. For a CsvLevel, {"lv": 3, "exp": 20, "note": 1}
// sets exp to 20, skips the unknown note, reports lv because it is text, and returns false. One
// bad field does not stop the others from being read.
template <class Row>
bool FromJson(const nlohmann::json& object, Row& row, std::vector<std::string_view>* badFields) {
  if (!object.is_object()) return false;
  bool ok = true;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const FieldDesc<Row>* desc = RowSchema<Row>::Find(it.key());
    if (desc == nullptr || it->is_null()) continue;
    const nlohmann::json* v = &*it;
    // Numbers must be JSON integers within int range: 5.0 and 3000000000 are both refused for an
    // int field.
    if (!detail::ReadField<detail::NlohmannModel>(*desc, v, detail::NlohmannModel::Type(v), row)) {
      ok = false;
      // Takes the descriptor's name, not the JSON key, so the view does not depend on the object
      // staying alive. Names are appended; entries already in the list remain.
      if (badFields != nullptr) badFields->push_back(desc->name);
    }
  }
  return ok;
}

// Gives the row's key as text whatever its kind: itemId 1001 becomes "1001", while a level's lv is
// returned as it stands.
template <class Row>
std::string KeyText(const Row& row) {
  const FieldDesc<Row>* desc = RowSchema<Row>::Find(RowSchema<Row>::kKey);
  if (desc->Kind() == FieldKind::Text) return row.*std::get<std::string Row::*>(desc->member);
  return std::to_string(row.*std::get<int Row::*>(desc->member));
}

// The template bodies are in this source file, so other sources can link only to the
// instantiations made here. They must follow the definitions, and a new row class needs a line
// here as well as its GAME_ROW_INDEX.
#define GAME_INSTANTIATE(Row)                                                                  \
  template void WriteJson<Row>(engine::JsonWriter&, const Row&);                               \
  template void WriteFields<Row>(engine::JsonWriter&, const Row&, std::size_t);                \
  template bool FromJson<Row>(const nlohmann::json&, Row&, std::vector<std::string_view>*);    \
  template std::string KeyText<Row>(const Row&);

GAME_INSTANTIATE(CsvStory)
GAME_INSTANTIATE(CsvDrop)
GAME_INSTANTIATE(CsvLevel)
GAME_INSTANTIATE(CsvCoef)
GAME_INSTANTIATE(CsvItem)
GAME_INSTANTIATE(CsvQuest)
GAME_INSTANTIATE(CsvWizard)
GAME_INSTANTIATE(CsvTower)
GAME_INSTANTIATE(CsvSkill)
GAME_INSTANTIATE(CsvEquipUp)
GAME_INSTANTIATE(CsvTiaoXi)
GAME_INSTANTIATE(CsvBuff)

#undef GAME_INSTANTIATE

}  // namespace Framework::DataConfig
