#pragma once
// The loading screen ("LoadDialog"): a bar that fills with "OnGameLoadingProgress", a label with
// the count (or the reason start-up cannot go on), and a self-close on "OnGameAssetLoadComplete".
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Manager/EventBase.h"
#include "framework/Views/BaseView.h"

class LoadingView : public BaseView {
 public:
  engine::Ref<engine::Image> loadAnimate;
  engine::Ref<engine::Text> loadLabel;

  void Awake() override;
  void Show() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void OnGameAssetLoadingProgress(const Framework::Manager::EventBase& e);
  void OnGameAssetLoadComplete(const Framework::Manager::EventBase& e);
  // "Loading_CSVError": start-up stopped; the text says why.
  void OnLoadingError(const Framework::Manager::EventBase& e);

  static const engine::FieldTable& Schema();

  static constexpr const char* kLoadingText = "正在加载…";

 private:
  void ShowError(const std::string& text);
};
