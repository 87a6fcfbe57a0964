#pragma once
// Copies the twenty attributes of a configuration row into an attribute block: the same fields
// by the same names, without the JSON round trip of Entity::InitFromJSON.
#include "data/DataConfig/BasicAttribute.h"
#include "data/Entity/Entity.h"

namespace Game::Scripts::Entity {

inline void FillAttributes(const Framework::DataConfig::BasicAttribute& row, Entity& e) {
  e.defenPhys = row.defenPhys;
  e.defenFir = row.defenFir;
  e.defenIce = row.defenIce;
  e.defenRay = row.defenRay;
  e.attackIgnore = row.attackIgnore;
  e.defenSuccess = row.defenSuccess;
  e.hpTop = row.hpTop;
  e.hpGet = row.hpGet;
  e.attackLearn = row.attackLearn;
  e.goldMore = row.goldMore;
  e.attackPhys = row.attackPhys;
  e.attackFir = row.attackFir;
  e.attackIce = row.attackIce;
  e.attackRay = row.attackRay;
  e.defenIgnore = row.defenIgnore;
  e.attackTwo = row.attackTwo;
  e.attackThree = row.attackThree;
  e.attackMore = row.attackMore;
  e.attackHpMore = row.attackHpMore;
  e.attackSpeed = row.attackSpeed;
}

}  // namespace Game::Scripts::Entity
