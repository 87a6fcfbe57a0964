#pragma once
// The kind of an attack camera's rig; it decides how the camera's showing ends
// (AttackCameraTag). Only Virtual, BlendList, DollyCamera and DollyTrack have behaviour.
#include "engine/template/EnumNames.h"

namespace Game::Scripts::Define {

enum class CameraRigType {
  None = 0,
  Virtual = 1,
  FreeLook = 2,
  BlendList = 3,
  StateDriven = 4,
  ClearShot = 5,
  DollyCamera = 6,
  DollyTrack = 7,
  TargetGroup = 8,
  Mixing = 9,
  Camera2d = 10,
};

}  // namespace Game::Scripts::Define

template <>
struct engine::EnumNames<Game::Scripts::Define::CameraRigType> {
  static constexpr const char* names[] = {"None",       "Virtual",   "FreeLook",    "BlendList",
                                          "StateDriven", "ClearShot", "DollyCamera", "DollyTrack",
                                          "TargetGroup", "Mixing",    "Camera2d"};
};
