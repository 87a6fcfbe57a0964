#pragma once
// The block of combat attributes every source of strength contributes to a fighter. Blocks are
// filled from the JSON text of any configuration row by field name, added into and taken off
// one another, and weighed into one combat-power figure.
#include <cstdint>
#include <string>

#include "data/DataSource/Persist.h"

namespace Game::Scripts::Entity {

class Entity {
 public:
  Entity() = default;
  Entity(const Entity&) = default;
  Entity& operator=(const Entity&) = default;
  virtual ~Entity() = default;

  // A fresh random id, then every field `jsonString` names (an id in the text wins). Fields of
  // another type in the text (a row's "lv" written as text) are skipped; bad JSON fills nothing.
  void InitFromJSON(const std::string& jsonString);
  // The JSON text of all 24 fields.
  virtual std::string ToString() const;

  // Adds (or subtracts) the twenty attributes of `sE` into `tE`; id, type, level and speed of
  // `tE` stay. Nothing happens when either is null.
  static void AddEntityToAnother(const Entity* sE, Entity* tE);
  static void CutEntityToAnother(const Entity* sE, Entity* tE);
  // Sum of sE.attribute x tE.attribute over the twenty attributes (32-bit, wrapping), as float
  // times 0.01, truncated. 0 when either is null.
  static int GetEntityPower(const Entity* sE, const Entity* tE);

  static const Framework::DataSource::Persist<Entity>& Schema();
  // The twenty attributes, in declaration order.
  static constexpr int kAttributeCount = 20;
  int32_t& Attribute(int i);
  int32_t Attribute(int i) const { return const_cast<Entity*>(this)->Attribute(i); }

  int32_t entityId = 0;
  int32_t type = 0;
  int32_t lv = 0;
  int32_t moveSpeed = 0;
  int32_t defenPhys = 0;
  int32_t defenFir = 0;
  int32_t defenIce = 0;
  int32_t defenRay = 0;
  int32_t attackIgnore = 0;
  int32_t defenSuccess = 0;
  int32_t hpTop = 0;
  int32_t hpGet = 0;
  int32_t attackLearn = 0;
  int32_t goldMore = 0;
  int32_t attackPhys = 0;
  int32_t attackFir = 0;
  int32_t attackIce = 0;
  int32_t attackRay = 0;
  int32_t defenIgnore = 0;
  int32_t attackTwo = 0;
  int32_t attackThree = 0;
  int32_t attackMore = 0;
  int32_t attackHpMore = 0;
  int32_t attackSpeed = 0;
};

}  // namespace Game::Scripts::Entity
