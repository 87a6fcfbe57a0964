/*
 * Carries one camera showing from BeginShowing to Hide. Each frame Update passes the delta time to
 * TickCamera, which picks the end condition by rig type: dolly rigs watch the cart and ignore the
 * clock, virtual and blend-list rigs compare _currentSecond with maxSecond. Both ways end in Hide,
 * which resets cart and clock for the next showing.
 */
#include "battle/Tags/AttackCameraTag.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraRig.h"
#include "engine/camera/SmoothPath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"

namespace Game::Scripts::Game::Tags {

using ::Game::Scripts::Define::CameraRigType;

bool AttackCameraTag::showing() const { return gameObject()->activeInHierarchy(); }

void AttackCameraTag::RewindCart() {
  if (auto* cart = DollyCart.get()) cart->SetPosition(0.0f);
}

void AttackCameraTag::Hide() {
  gameObject()->SetActive(false);
  RewindCart();
  _currentSecond = 0.0f;
}

void AttackCameraTag::BeginShowing(float seconds) {
  maxSecond = seconds;
  _currentSecond = 0.0f;
  gameObject()->SetActive(true);
  if (auto* rig = VirtualCamera.get()) rig->SetEnabled(true);
}

bool AttackCameraTag::CartAtEnd() const {
  auto* cart = DollyCart.get();
  // Without a cart a dolly showing has no end of its own and lasts until Hide is called from
  // outside.
  if (!cart) return false;
  // A track shorter than the run would hold the cart at its end for good: its end ends the run too.
  return std::fabs(cart->position() - kDollyEnd) <= kDollyEndTolerance || cart->AtEnd();
}

void AttackCameraTag::TickCamera(float dt) {
  switch (m_CameraRigType) {
    case CameraRigType::DollyCamera:
    case CameraRigType::DollyTrack:
      if (CartAtEnd()) Hide();
      break;
    case CameraRigType::Virtual:
      // The clock is tested before it grows: with maxSecond 1 and steps of 0.25, four frames bring
      // it to 1 and the fifth hides the camera.
      if (_currentSecond >= maxSecond)
        Hide();
      else
        _currentSecond += dt;
      break;
    case CameraRigType::BlendList: {
      engine::TimeState& time = engine()->time();
      if (_currentSecond >= maxSecond) {
        Hide();
        time.timeScale = 1.0f;
        break;
      }
      // From a scale of 0.1 the frames give 0.3, 0.5, 0.7 and 0.9, and min then stops the fifth
      // step at 1.
      if (_currentSecond > kSlowHold && isDie) time.timeScale = std::min(1.0f, time.timeScale + kRecoverStep);
      _currentSecond += dt;
      break;
    }
    default:
      break;
  }
}

void AttackCameraTag::Update() { TickCamera(static_cast<float>(engine()->time().deltaTime)); }

const engine::FieldTable& AttackCameraTag::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<AttackCameraTag>()
                                              .Field("VirtualCamera", &AttackCameraTag::VirtualCamera)
                                              .Field("DollyPath", &AttackCameraTag::DollyPath)
                                              .Field("DollyCart", &AttackCameraTag::DollyCart)
                                              .Field("m_CameraRigType", &AttackCameraTag::m_CameraRigType)
                                              .Field("maxSecond", &AttackCameraTag::maxSecond)
                                              .Field("isDie", &AttackCameraTag::isDie);
  return table;
}

}  // namespace Game::Scripts::Game::Tags
