#pragma once
// The payload of "Skill_ClickTiaoxiItem": the qi track whose cell was tapped, by its place in the
// track list (0 to 3).
#include "framework/Manager/BaseEventArgs.h"

namespace Game::Scripts::Economy {

class TiaoXiEventArgs : public Framework::Manager::BaseEventArgs {
 public:
  TiaoXiEventArgs() = default;
  explicit TiaoXiEventArgs(int trackIndex) : track(trackIndex) {}
  nlohmann::ordered_json ToJson() const override { return {{"track", track}}; }

  int track = 0;
};

}  // namespace Game::Scripts::Economy
