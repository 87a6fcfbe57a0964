#pragma once
// The payload of "Jianghu_ClickItem": the dungeon line whose panel opens, or none (a panel that is
// no dungeon's, such as the school switch).
#include "data/Entity/EctypeWarInfoEntity.h"
#include "framework/Manager/BaseEventArgs.h"

namespace Game::Scripts::Game::UIViews {

class JiangHuLineEventArgs : public Framework::Manager::BaseEventArgs {
 public:
  explicit JiangHuLineEventArgs(Entity::EctypeWarInfoEntity* line = nullptr) : Line(line) {}
  // Owned by the player's war entity, which outlives every listener of the lobby.
  Entity::EctypeWarInfoEntity* const Line;
  nlohmann::ordered_json ToJson() const override {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["towerType"] = Line ? Line->towerType : 0;
    return j;
  }
};

}  // namespace Game::Scripts::Game::UIViews
