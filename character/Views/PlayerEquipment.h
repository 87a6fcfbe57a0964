#pragma once
// The paper doll: the six worn slots around the lead's model, the player's level, a level badge
// on every worn item (enhance or refine levels, by the tab that carries it), a pop-in of the
// slots and a level-up burst. Every tab of the character screen carries one; all of them redraw
// when the worn equipment changes.
#include <memory>
#include <string>
#include <vector>

#include "character/Items/EquiptIcon.h"
#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Game::Scripts::Game::UIViews {

// Which level the badges show: enhance (QiangHua) or refine (JingLian); any other value shows
// enhance levels.
enum class EquiptType : int { None = 0, QiangHua = 1, XiLian = 2, JingLian = 3 };

class PlayerEquipment : public engine::Component {
 public:
  static constexpr const char* kUpgradeEffect = "fx_23_UI_jueseshengji";
  static constexpr float kHideDelay = 1.5f;
  // The pop-in: the cells grow from nothing after a short wait.
  static constexpr float kPopDelay = 0.3f;
  static constexpr float kPopSeconds = 0.2f;

  std::vector<engine::Ref<EquiptIcon>> m_equiptList;  // slot cells, weapon to boots
  engine::Ref<engine::Text> m_playerLeave;
  // Where the lead stands. The interface draws no camera's picture, so the lobby model is shown
  // by the school's figure, turned as the model is: its width follows the model's facing.
  engine::Ref<engine::GameObject> m_playerImg;
  engine::Ref<engine::GameObject> m_palyEffectTransform;

  // Draws the six slots; badges of the given kind.
  void InitEquipt(EquiptType et);
  void PlayShowEffect();
  void ShowPlayerLevel();
  // Selection frames on the cells that show exactly this item.
  void SetSelectBg(const Framework::DataConfig::CsvItem* item);
  // The level-up burst, hidden again 1.5 s later; a second burst while one shows restarts it.
  void PlayUpgradeEffect();
  // The figure sprite of a school (LeadSkillType 1 to 4).
  static std::string FigureSprite(int school);

  engine::GameObject* upgradeEffect() const { return _upgradeTx.get(); }
  bool hideRunning() const { return static_cast<bool>(_hideRoutine); }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void LateUpdate() override;
  // The figure's horizontal scale for a model turned by `rotation` in its slot: 1 facing the
  // viewer, -1 (mirrored) facing away, never thinner than a sliver.
  static float FigureWidth(const engine::Quaternion& rotation);

  static const engine::FieldTable& Schema();

 private:
  engine::Routine HideEffect();
  void OnChangeEquipt();
  void ShowLeadFigure();

  engine::Ref<engine::GameObject> _upgradeTx;
  std::shared_ptr<engine::Asset> _upgradeDefaultTx;
  engine::RoutineHandle _hideRoutine;
  engine::Vector3 _defaultV3{1.0f, 1.0f, 1.0f};
  bool listening_ = false;
};

}  // namespace Game::Scripts::Game::UIViews
