#pragma once
// A reward tally that credits what it holds to the player: the tips broker keeps the one of a
// battle being left without knowing the reward lists.
namespace Framework::IInterface {

class IAwardTally {
 public:
  virtual ~IAwardTally() = default;
  virtual void AddAwardItem() = 0;
};

}  // namespace Framework::IInterface
