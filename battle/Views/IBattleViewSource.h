#pragma once
// What the battle's views read of the battle coordinator (module 1 of the application root): the
// story it was asked for last and the combat-power gain it recorded last. The coordinator
// implements it; a view that finds no such module logs it and shows nothing.
#include "framework/Module/ModuleRegistry.h"

namespace Game::Scripts::Game::UIViews {

class IBattleViewSource {
 public:
  virtual ~IBattleViewSource() = default;
  // IsStart of the story requested last: true for a level's opening story.
  virtual bool GetTalkType() const = 0;
  // StoryID of the story requested last (CsvStory.groupID).
  virtual int GetGroupId() const = 0;
  // The last rise of the combat power.
  virtual int GetAddPower() const = 0;
};

// The live coordinator of the current engine; null when module 1 is missing or is no source.
inline const IBattleViewSource* FindBattleViewSource() {
  auto* modules = Framework::IInterface::ModuleRegistry::Current();
  return modules ? modules->GetModule<IBattleViewSource>(Framework::IInterface::ModuleRegistry::kGameModuleId) : nullptr;
}

}  // namespace Game::Scripts::Game::UIViews
