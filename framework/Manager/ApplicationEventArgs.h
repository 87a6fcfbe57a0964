/*
 * Two event payloads with the same pair of times, kept as separate classes because the bus tells
 * payloads apart by their type.
 */
#pragma once
// Payloads of the focus notices.
#include "framework/Manager/BaseEventArgs.h"

namespace Framework::Manager {

class ApplicationFrontEventArgs : public BaseEventArgs {
 public:
  ApplicationFrontEventArgs(float deltaTime, float fixedTime) : DeltaTime(deltaTime), FixedTime(fixedTime) {}
  float DeltaTime;
  float FixedTime;
  // The ordered JSON type keeps the fields as listed, so values 0.5 and 0.25 print as
  // {"DeltaTime":0.5,"FixedTime":0.25}.
  nlohmann::ordered_json ToJson() const override { return {{"DeltaTime", DeltaTime}, {"FixedTime", FixedTime}}; }
};

class ApplicationBackgroundEventArgs : public BaseEventArgs {
 public:
  ApplicationBackgroundEventArgs(float deltaTime, float fixedTime) : DeltaTime(deltaTime), FixedTime(fixedTime) {}
  float DeltaTime;
  float FixedTime;
  nlohmann::ordered_json ToJson() const override { return {{"DeltaTime", DeltaTime}, {"FixedTime", FixedTime}}; }
};

}  // namespace Framework::Manager
