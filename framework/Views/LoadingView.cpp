/*
 * Shows start-up progress on a bar and a label, driven by events from the event bus. Progress
 * events update both, the completion event asks for the view to close, and an error event replaces
 * the label's text with the reason. Show also reads the failure kept by the start-up sequence,
 * since an error sent before the view subscribed would otherwise be lost.
 */
#include "framework/Views/LoadingView.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/template/FieldTable.h"
#include "framework/EventArgs/GameAssetLoadEventArgs.h"
#include "framework/Common/StartupSequence.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ViewEventArgs.h"
#include "framework/Utilities/Logger.h"

using Framework::Manager::EventManager;
namespace Events = Framework::Events;

const engine::FieldTable& LoadingView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<LoadingView>()
                                              .Field("loadAnimate", &LoadingView::loadAnimate)
                                              .Field("loadLabel", &LoadingView::loadLabel);
  return table;
}

void LoadingView::Awake() {
  // The bar fills from the left with the progress.
  if (auto* bar = loadAnimate.get()) {
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->fillOrigin = 0;
  }
}

void LoadingView::Show() {
  BaseView::Show();
  if (auto* bar = loadAnimate.get()) bar->SetFillAmount(0.0f);
  // Set before the failure check, so that a recorded failure overwrites the loading text and not
  // the other way round.
  if (auto* label = loadLabel.get()) label->SetText(kLoadingText);
  // Start-up may have stopped before this view arrived.
  if (const auto& failure = Framework::Common::StartupSequence::Of(*engine()).failure(); !failure.empty())
    ShowError(failure);
}

void LoadingView::SubscribeEvents() {
  BaseView::SubscribeEvents();
  if (auto* bus = EventManager::Instance()) {
    bus->AddListener(Events::OnGameLoadingProgress, this, &LoadingView::OnGameAssetLoadingProgress);
    bus->AddListener(Events::OnGameAssetLoadComplete, this, &LoadingView::OnGameAssetLoadComplete);
    bus->AddListener(Events::Loading_CSVError, this, &LoadingView::ShowError);
  }
}

void LoadingView::UnSubscribeEvents() {
  BaseView::UnSubscribeEvents();
  if (auto* bus = EventManager::Instance()) {
    // Each removal repeats the event, object and method of an AddListener call in SubscribeEvents;
    // a listener added there needs its counterpart here.
    bus->RemoveListener(Events::OnGameLoadingProgress, this, &LoadingView::OnGameAssetLoadingProgress);
    bus->RemoveListener(Events::OnGameAssetLoadComplete, this, &LoadingView::OnGameAssetLoadComplete);
    bus->RemoveListener(Events::Loading_CSVError, this, &LoadingView::ShowError);
  }
}

// Both counts are cast to float because integer division would give 0 until the last asset. With
// 30 of 120 loaded the bar stands at 0.25 and the label ends in "30/120"; with a total of 0 the
// bar is full and the label ends in "0/0".
void LoadingView::OnGameAssetLoadingProgress(const Game::Scripts::Game::EventArgs::GameAssetLoadingProgressEventArgs& args) {
  // Nothing to load counts as all loaded.
  float fill = args.TotalCount > 0 ? static_cast<float>(args.LoadedCount) / static_cast<float>(args.TotalCount) : 1.0f;
  if (auto* bar = loadAnimate.get()) bar->SetFillAmount(fill);
  if (auto* label = loadLabel.get())
    label->SetText(std::string(kLoadingText) + " " + std::to_string(args.LoadedCount) + "/" + std::to_string(args.TotalCount));
}

void LoadingView::OnGameAssetLoadComplete(const Game::Scripts::Game::EventArgs::GameAssetLoadCompleteEventArgs&) {
  Framework::Utilities::Logger::Info("加载完成－－－－－－");
  Framework::Manager::CloseView(Key);
}

// Reached both from the error event and from Show. The bar keeps its fill, and without a label the
// reason isn't displayed.
void LoadingView::ShowError(const std::string& text) {
  if (auto* label = loadLabel.get()) {
    label->SetText(text);
    label->SetColor(engine::Color(1.0f, 0.35f, 0.3f, 1.0f));
  }
}
