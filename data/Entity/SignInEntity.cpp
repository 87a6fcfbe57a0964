#include "data/Entity/SignInEntity.h"

namespace Game::Scripts::Entity {

const Framework::DataSource::Persist<SignInEntity>& SignInEntity::Schema() {
  using S = SignInEntity;
  static const auto schema = Framework::DataSource::Persist<S>()
      GAME_FIELD(S, signInNum) GAME_FIELD(S, CanTip_qd) GAME_FIELD(S, isAward) GAME_FIELD(S, continuousLoginNums);
  return schema;
}

}  // namespace Game::Scripts::Entity
