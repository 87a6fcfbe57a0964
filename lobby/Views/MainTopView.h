#pragma once
// The lobby's top bar (player, currencies). Its behaviour joins with the lobby; for now it only
// knows whether it is shown.
#include "framework/Views/BaseView.h"

class MainTopView : public BaseView {
 public:
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

 private:
  bool shown_ = false;
};
