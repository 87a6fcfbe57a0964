/*
 * Makes the character screen's components known to the engine. InstallCharacter takes the engine's
 * component registry and enters each class under a fixed string, so a component can be asked for
 * by that name. It builds no component itself and keeps no state; the registry is the only thing
 * it changes.
 */
#include "character/Install.h"

#include "character/Items/EquiptIcon.h"
#include "character/Items/FenjieIcon.h"
#include "character/Views/EquiptFenjieView.h"
#include "character/Views/EquiptHintView.h"
#include "character/Views/EquiptJingLianView.h"
#include "character/Views/EquiptQianHuaView.h"
#include "character/Views/EquiptXiLianView.h"
#include "character/Views/PlayerEquipment.h"
#include "character/Views/PlayerEquiptView.h"
#include "character/Views/PlayerInfoView.h"
#include "character/Views/PlayerPropertyView.h"
#include "character/Views/PlayerRewImage.h"
#include "character/Views/PlayerUpgradeView.h"
#include "character/Views/PlayerView.h"
#include "character/Views/SkillDialogeItem.h"
#include "character/Views/SkillDialogeView.h"
#include "character/Views/SkillItemView.h"
#include "character/Views/SkillView.h"
#include "engine/core/Engine.h"
#include "engine/template/Template.h"

namespace Game::Scripts::Game::UIViews {

void InstallCharacter(engine::Engine& engine) {
  auto& registry = engine::ComponentRegistry::Of(engine);
  // The leading :: names a class at global scope, while the cells and the paper doll further down
  // are found in this namespace. A class moved from global scope into this namespace must lose the
  // prefix, or its line no longer compiles.
  registry.Register<::SkillView>("SkillView");
  registry.Register<::SkillItemView>("SkillItemView");
  registry.Register<::SkillDialogeView>("SkillDialogeView");
  registry.Register<::SkillDialogeItem>("SkillDialogeItem");
  registry.Register<EquiptIcon>("EquiptIcon");
  // Registered beside its base class because the two answer a tap differently, so the name chosen
  // decides which behaviour a cell gets.
  registry.Register<EquiptCompIcon>("EquiptCompIcon");
  registry.Register<PlayerEquipment>("PlayerEquipment");
  registry.Register<FenjieIcon>("FenjieIcon");
  registry.Register<::EquiptFenjieView>("EquiptFenjieView");
  registry.Register<::EquiptHintView>("EquiptHintView");
  registry.Register<::PlayerView>("PlayerView");
  registry.Register<::PlayerEquiptView>("PlayerEquiptView");
  registry.Register<::PlayerUpgradeView>("PlayerUpgradeView");
  registry.Register<::PlayerPropertyView>("PlayerPropertyView");
  registry.Register<::PlayerInfoView>("PlayerInfoView");
  registry.Register<::PlayerRewImage>("PlayerRewImage");
  registry.Register<::EquiptQianHuaView>("EquiptQianHuaView");
  registry.Register<::EquiptJingLianView>("EquiptJingLianView");
  registry.Register<::EquiptXiLianView>("EquiptXiLianView");
}

}  // namespace Game::Scripts::Game::UIViews
