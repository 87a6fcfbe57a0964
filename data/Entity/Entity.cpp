/*
 * Moves combat attributes between JSON text, attribute blocks and one power figure. Adding,
 * subtracting and weighing run over one table of member pointers and so cover the same twenty
 * fields, while reading goes by the schema, which has the four identity fields as well. Both lists
 * are kept by hand: a new attribute has to be entered in each.
 */
#include "data/Entity/Entity.h"

#include <array>

#include "framework/Utilities/Utilities.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Entity {
namespace {

using Attr = int32_t Entity::*;
// The position here is the index Attribute() takes, so reordering changes what a caller's index
// means: 0 is defenPhys, 10 is attackPhys, 19 is attackSpeed.
constexpr std::array<Attr, Entity::kAttributeCount> kAttributes{
    &Entity::defenPhys,  &Entity::defenFir,     &Entity::defenIce,    &Entity::defenRay,   &Entity::attackIgnore,
    &Entity::defenSuccess, &Entity::hpTop,      &Entity::hpGet,       &Entity::attackLearn, &Entity::goldMore,
    &Entity::attackPhys, &Entity::attackFir,    &Entity::attackIce,   &Entity::attackRay,  &Entity::defenIgnore,
    &Entity::attackTwo,  &Entity::attackThree,  &Entity::attackMore,  &Entity::attackHpMore, &Entity::attackSpeed,
};

}  // namespace

const Framework::DataSource::Persist<Entity>& Entity::Schema() {
  static const auto schema = [] {
    Framework::DataSource::Persist<Entity> p;
    p.Add("entityId", &Entity::entityId)
        .Add("type", &Entity::type)
        .Add("lv", &Entity::lv)
        .Add("moveSpeed", &Entity::moveSpeed)
        .Add("defenPhys", &Entity::defenPhys)
        .Add("defenFir", &Entity::defenFir)
        .Add("defenIce", &Entity::defenIce)
        .Add("defenRay", &Entity::defenRay)
        .Add("attackIgnore", &Entity::attackIgnore)
        .Add("defenSuccess", &Entity::defenSuccess)
        .Add("hpTop", &Entity::hpTop)
        .Add("hpGet", &Entity::hpGet)
        .Add("attackLearn", &Entity::attackLearn)
        .Add("goldMore", &Entity::goldMore)
        .Add("attackPhys", &Entity::attackPhys)
        .Add("attackFir", &Entity::attackFir)
        .Add("attackIce", &Entity::attackIce)
        .Add("attackRay", &Entity::attackRay)
        .Add("defenIgnore", &Entity::defenIgnore)
        .Add("attackTwo", &Entity::attackTwo)
        .Add("attackThree", &Entity::attackThree)
        .Add("attackMore", &Entity::attackMore)
        .Add("attackHpMore", &Entity::attackHpMore)
        .Add("attackSpeed", &Entity::attackSpeed);
    return p;
  }();
  return schema;
}

// at() throws std::out_of_range outside 0 to 19; a negative index becomes a huge size_t and is
// caught as well.
int32_t& Entity::Attribute(int i) { return this->*kAttributes.at(static_cast<size_t>(i)); }

void Entity::InitFromJSON(const std::string& jsonString) {
  // Set before the parse so that an entityId in the text can overwrite it; text that fails to
  // parse still leaves a new id.
  entityId = Framework::Utilities::Utilities::GenerateRandomCode(6);
  Framework::DataSource::Json j = Framework::DataSource::Json::parse(jsonString, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Framework::Utilities::Logger::Error("Attribute block: not a JSON object: " + jsonString.substr(0, 80));
    return;
  }
  Schema().ReadLenient(*this, j);
}

std::string Entity::ToString() const {
  std::string text;
  engine::JsonWriter w(text);
  engine::Codec<Entity>::Write(w, *this);
  return text;
}

void Entity::AddEntityToAnother(const Entity* sE, Entity* tE) {
  if (!sE || !tE) return;
  for (Attr a : kAttributes) {
    // Unsigned arithmetic wraps where signed overflow would be undefined, so taking the same block
    // off again restores the old values exactly.
    tE->*a = static_cast<int32_t>(static_cast<uint32_t>(tE->*a) + static_cast<uint32_t>(sE->*a));
  }
}

void Entity::CutEntityToAnother(const Entity* sE, Entity* tE) {
  if (!sE || !tE) return;
  for (Attr a : kAttributes) {
    tE->*a = static_cast<int32_t>(static_cast<uint32_t>(tE->*a) - static_cast<uint32_t>(sE->*a));
  }
}

int Entity::GetEntityPower(const Entity* sE, const Entity* tE) {
  if (!sE || !tE) return 0;
  uint32_t sum = 0;  // wraps like the 32-bit arithmetic it stands for
  for (Attr a : kAttributes) {
    // The 64-bit product cannot overflow, and only its low 32 bits enter the sum.
    sum += static_cast<uint32_t>(static_cast<int64_t>(sE->*a) * static_cast<int64_t>(tE->*a));
  }
  // For example, 250 x 3 and 40 x 2 sum to 830, which scales to 8.3 and returns 8.
  const float scaled = static_cast<float>(static_cast<int32_t>(sum)) * 0.01f;
  return static_cast<int>(scaled);
}

}  // namespace Game::Scripts::Entity
