#pragma once
// The chest page ("Main_BaoxiangView", tab 4 of the bottom bar): the three chest cards of the
// player's level band and four exchanges in which a rewarded video buys a fixed reward
// (cultivation, jade, qi pills, one sweep ticket), each with its uses left today and a 60-second
// wait after each use.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Advertisement/RewardedVideoRequest.h"
#include "framework/Views/BaseView.h"
#include "screens/Views/ViewKeys.h"

namespace Game::Scripts::Economy {

class BaoXiangItem;

class BaoxiangView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key = ::Game::Scripts::Game::UIViews::Keys::Main_BaoxiangView;
  static constexpr int kExchanges = 4;
  // The purpose labels of the four exchanges' videos.
  static constexpr std::array<const char*, kExchanges> kPurposeLabels{"宝箱物质一", "宝箱物质二", "宝箱物质三", "宝箱物质四"};
  static constexpr std::array<int, kExchanges> kFullUses{5, 5, 5, 2};
  static constexpr int kWaitSeconds = 60;

  std::vector<engine::Ref<engine::Button>> m_btnList;
  engine::Ref<BaoXiangItem> m_itemContainer;
  std::vector<engine::Ref<engine::Image>> m_videoList;
  std::vector<engine::Ref<engine::GameObject>> m_ImageList;
  std::vector<engine::Ref<engine::Text>> m_timeList;
  std::vector<engine::Ref<engine::Text>> m_cishuList;
  std::vector<engine::Ref<engine::Text>> m_rewardList;

  BaoxiangView();

  void Init() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void Show() override;
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

  // The band a level's chests belong to: the level rounded down to tens, 10 below 20.
  static int BandOf(int level);
  // Exchange n's reward at a level, and its two texts.
  static int Amount(int n, int level);
  static std::string RewardText(int n, int level);
  static std::string UsesText(int n, int usesLeft);
  // The countdown label after `elapsed` whole seconds of the wait.
  static std::string CountdownText(int secondsLeft);

  void ShowClickBtn();
  void DuihuanInfo(int n);
  void OnClick(int n);
  void OnPlayerReturn(int n);
  void Upduihuan();
  void UpduihuanTime();
  int band() const { return band_; }
  const Framework::Manager::RewardedVideoRequest& video(int n) const { return *videos_[n]; }

  static const engine::FieldTable& Schema();

 private:
  engine::Routine Duihuan_time(int n);
  int UsesLeft(int n) const;

  bool shown_ = false;
  int band_ = 0;
  std::map<int, std::vector<const Framework::DataConfig::CsvWizard*>> m_wizardDictionary;
  std::vector<std::unique_ptr<Framework::Manager::RewardedVideoRequest>> videos_;
  std::vector<engine::UiConnection> clicks_;
};

}  // namespace Game::Scripts::Economy
