#pragma once
// The twenty combat attributes shared by items, units, skills, upgrade steps and buffs.
#include <string>

namespace Framework::DataConfig {

class BasicAttribute {
 public:
  BasicAttribute() = default;
  BasicAttribute(const BasicAttribute&) = default;
  BasicAttribute& operator=(const BasicAttribute&) = default;
  BasicAttribute(BasicAttribute&&) = default;
  BasicAttribute& operator=(BasicAttribute&&) = default;
  virtual ~BasicAttribute() = default;

  // Every field of the row as JSON text, base fields first; an attribute block reads it by name.
  virtual std::string ToString() const;
  virtual void Dispose() {}

  int defenPhys = 0;
  int defenFir = 0;
  int defenIce = 0;
  int defenRay = 0;
  int attackIgnore = 0;
  int defenSuccess = 0;
  int hpTop = 0;
  int hpGet = 0;
  int attackLearn = 0;
  int goldMore = 0;
  int attackPhys = 0;
  int attackFir = 0;
  int attackIce = 0;
  int attackRay = 0;
  int defenIgnore = 0;
  int attackTwo = 0;
  int attackThree = 0;
  int attackMore = 0;
  int attackHpMore = 0;
  int attackSpeed = 0;
};

}  // namespace Framework::DataConfig
