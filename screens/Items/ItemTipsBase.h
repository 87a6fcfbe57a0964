#pragma once
// The base of an item tip view: what the tips broker drives (IItemTips) without knowing the
// panels. A request must carry an item cell's payload (TipsItemInfo) naming an item row; any other
// is logged and leaves the view as it is. The view shows by scale 1 and hides by scale 0 (kept,
// never destroyed), and its close button hides it.
#include "data/DataConfig/CsvRows.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "framework/IInterface/IItemTips.h"

namespace engine {
class FieldTable;
}

namespace Game::Scripts::Game::UIViews {

class TipsItemInfo;

class ItemTipsBase : public engine::Component, public Framework::IInterface::IItemTips {
 public:
  using CsvItem = Framework::DataConfig::CsvItem;

  engine::Ref<engine::Button> m_closeBtn;  // the dimmed screen around the panels

  void Awake() override;
  void ShowTips(const Framework::Manager::TipsItemArgs& info) final;
  void OnHideTips() override;
  bool showing() const { return showing_; }

  static const engine::FieldTable& Schema();

 protected:
  // Fills the panels with the request's item (never null here).
  virtual void Fill(const TipsItemInfo& tip) = 0;
 private:
  bool showing_ = false;
};

}  // namespace Game::Scripts::Game::UIViews
