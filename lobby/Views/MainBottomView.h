#pragma once
// The lobby's bottom bar (the feature buttons). Its behaviour joins with the lobby; for now it only
// knows whether it is shown.
#include "framework/Views/BaseView.h"

class MainBottomView : public BaseView {
 public:
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool IsShow() override { return shown_; }

 private:
  bool shown_ = false;
};
