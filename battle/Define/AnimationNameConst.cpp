/*
 * Turns clip names into state values through one fixed table, built on the first call and only
 * read afterwards. The throwing lookup goes through the optional one, so both accept exactly the
 * same names.
 */
#include "battle/Define/AnimationNameConst.h"

#include <stdexcept>

namespace Game::Scripts::Game::Define {

const std::unordered_map<std::string, AnimationNameConst::State>& AnimationNameConst::Map() {
  // Keys match exactly, case included. The order of the rows has no effect; comparisons use the
  // enum's numbers, so "attack31" (14) is an attack but not a big skill, while "attack4" (17) is
  // above Attack33 (16) and is one.
  static const std::unordered_map<std::string, State> map = {
      {"birth", State::Birth},       {"idle", State::Idle},         {"run", State::Run},
      {"dead", State::Dead},         {"rush", State::Rush},         {"strike", State::Strike},
      {"hit", State::Hitted},        {"attack1", State::Attack1},   {"attack2", State::Attack2},
      {"attack3", State::Attack3},   {"attack4", State::Attack4},   {"attack5", State::Attack5},
      {"attack6", State::Attack6},   {"attack7", State::Attack7},   {"attack11", State::Attack11},
      {"attack14", State::Attack14}, {"attack15", State::Attack15}, {"attack16", State::Attack16},
      {"attack17", State::Attack17}, {"attack21", State::Attack21}, {"attack24", State::Attack24},
      {"attack25", State::Attack25}, {"attack26", State::Attack26}, {"attack27", State::Attack27},
      {"attack31", State::Attack31}, {"attack32", State::Attack32}, {"attack33", State::Attack33},
      {"attack34", State::Attack34}, {"attack35", State::Attack35}, {"attack36", State::Attack36},
      {"attack37", State::Attack37},
  };
  return map;
}

std::optional<AnimationNameConst::State> AnimationNameConst::TryGetState(std::string_view animalName) {
  const auto& map = Map();
  // The map's find takes a std::string key, so the view is copied for the lookup.
  auto it = map.find(std::string(animalName));
  if (it == map.end()) return std::nullopt;
  return it->second;
}

AnimationNameConst::State AnimationNameConst::GetState(std::string_view animalName) {
  if (auto state = TryGetState(animalName)) return *state;
  throw std::invalid_argument("animalName val =>" + std::string(animalName));
}

}  // namespace Game::Scripts::Game::Define
