#pragma once
// The daily sign-in state. The day logic itself keeps two plain preferences beside the entity,
// "lastLogin" and "continuousLoginNum".
#include <cstdint>
#include <string>

#include "data/DataSource/UnitEntity.h"

namespace Game::Scripts::Entity {

class SignInEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(SignInEntity)

  static constexpr const char* continuousLoginNum = "continuousLoginNum";
  static constexpr const char* lastLogin = "lastLogin";

  void registerByLocal() override { signInNum = 0; }
  void UpSignInNum(int32_t num) { signInNum = num; }

  int32_t signInNum = 0;
  std::string CanTip_qd;
  bool isAward = false;
  int32_t continuousLoginNums = 0;
};

}  // namespace Game::Scripts::Entity
