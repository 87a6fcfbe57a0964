/*
 * Answers whether a help bubble is still due by reading its integer preference afresh on each
 * call; without a store the hint stays pending and a write is dropped.
 */
#include "screens/Tutorial/OneShotHint.h"

#include <string>

#include "data/DataSource/SettingManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::UIViews {

namespace {
Framework::DataSource::SettingManager* Settings() {
  auto* settings = Framework::DataSource::SettingManager::Instance();
  if (!settings) Framework::Utilities::Logger::Error("一次性提示: 没有设置存储");
  return settings;
}
}  // namespace

bool HintPending(const OneShotHint& hint) {
  auto* settings = Settings();
  return !settings || settings->GetInt(std::string(hint.key), 0) == 0;
}

void HintDone(const OneShotHint& hint) {
  if (auto* settings = Settings()) settings->SetInt(std::string(hint.key), 1);
}

bool TakeHint(const OneShotHint& hint) {
  // Read before the write, so the result is the state HintDone is about to change.
  const bool pending = HintPending(hint);
  if (pending) HintDone(hint);
  return pending;
}

}  // namespace Game::Scripts::Game::UIViews
