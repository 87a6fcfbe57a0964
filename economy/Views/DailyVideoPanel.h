#pragma once
// The part the pop-ups that sell a few rewarded videos a day share: the counter "剩余：n/limit"
// (videos already watched today), the bar towards the fifth video's bonus, the bonus quest's icon
// and count, and the watch button, grey and disabled once the day's videos are used.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Game::Scripts::Economy {

class DailyVideoPanel {
 public:
  struct Controls {
    engine::Button* play = nullptr;
    engine::Image* bar = nullptr;
    engine::Text* counter = nullptr;
    engine::Image* bonusIcon = nullptr;
    engine::Text* bonusCount = nullptr;
  };
  // Fills the controls for `used` videos of `limit` today; the bonus of quest `bonusQuest` and
  // the button's child image "playImg" and text "m_confirm" are looked up on first use.
  void Fill(const Controls& controls, int used, int limit, int bonusQuest);

  static constexpr int kBonusVideo = 5;

 private:
  bool looked_ = false;
  engine::Image* btnImg_ = nullptr;
  engine::Image* playImg_ = nullptr;
  engine::Text* btnTxt_ = nullptr;
};

}  // namespace Game::Scripts::Economy
