#pragma once
// A confirm button acts once per showing: the close it asks for is only queued, so a second press
// in the same frame (or before the close is delivered) must not act again. Armed when the view is
// shown, spent by the first press.
namespace Framework::Common {

class ConfirmLatch {
 public:
  void Arm() { armed_ = true; }
  // True for the first press after Arm, false for every later one.
  bool Take() {
    const bool was = armed_;
    armed_ = false;
    return was;
  }
  bool armed() const { return armed_; }

 private:
  bool armed_ = false;
};

}  // namespace Framework::Common
