#pragma once
// The clip names of the actor models and the category each belongs to.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "battle/Entity/WizardStateEntity.h"

namespace Game::Scripts::Game::Define {

class AnimationNameConst {
 public:
  using State = Game::Entity::AnimationNameState;

  // The 31 clip names (BeatBack and Free have none).
  static const std::unordered_map<std::string, State>& Map();
  // The category of a clip name; a name outside the map throws std::invalid_argument with the
  // message "animalName val =>" followed by the name.
  static State GetState(std::string_view animalName);
  // The same without the error: nothing for a name outside the map.
  static std::optional<State> TryGetState(std::string_view animalName);
};

}  // namespace Game::Scripts::Game::Define
