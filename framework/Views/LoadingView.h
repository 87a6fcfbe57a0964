#pragma once
// The loading screen ("LoadDialog"): a bar that fills with "OnGameLoadingProgress", a label with
// the count (or the reason start-up cannot go on), and a self-close on "OnGameAssetLoadComplete".
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/EventArgs/GameAssetLoadEventArgs.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/BaseView.h"

class LoadingView : public BaseView {
 public:
  static constexpr Framework::Manager::ViewKey Key{"LoadDialog", "main", Framework::Manager::UIRootLayer::Load};

  engine::Ref<engine::Image> loadAnimate;
  engine::Ref<engine::Text> loadLabel;

  void Awake() override;
  void Show() override;
  void SubscribeEvents() override;
  void UnSubscribeEvents() override;
  void OnGameAssetLoadingProgress(const Game::Scripts::Game::EventArgs::GameAssetLoadingProgressEventArgs& args);
  void OnGameAssetLoadComplete(const Game::Scripts::Game::EventArgs::GameAssetLoadCompleteEventArgs& args);

  static const engine::FieldTable& Schema();

  static constexpr const char* kLoadingText = "正在加载…";

 private:
  // Start-up stopped; the text says why.
  void ShowError(const std::string& text);
};
