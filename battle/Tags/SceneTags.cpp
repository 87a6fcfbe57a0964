/*
 * Ties the tag classes to the engine: Schema functions bind members to field names, and
 * RegisterSceneTags enters the classes in the engine's component registry. Each table is a
 * function-local static, built on the first call and shared by later ones. The warning fill's
 * behaviour is here too: Awake hides the full mark, SetScale puts the progress mark back to its
 * smallest size, and UpdateProgress grows it until the full mark takes over.
 */
#include "battle/Tags/SceneTags.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"

namespace Game::Scripts::Game::Tags {

using engine::FieldTable;

#define GAME_EMPTY_SCHEMA(T)                             \
  const FieldTable& T::Schema() {                        \
    static const FieldTable table = FieldTable::Of<T>(); \
    return table;                                        \
  }

// NextTowerPointTag has members but binds none of them: its collider and flags are filled at run
// time by its own methods.
GAME_EMPTY_SCHEMA(LeadBirthPointTag)
GAME_EMPTY_SCHEMA(NextTowerPointTag)
GAME_EMPTY_SCHEMA(SupplyStationTag)
GAME_EMPTY_SCHEMA(MainCameraAttackTag)
GAME_EMPTY_SCHEMA(AttackCameraListTag)

#undef GAME_EMPTY_SCHEMA

const FieldTable& EnemyBirthPointTag::Schema() {
  static const FieldTable table = FieldTable::Of<EnemyBirthPointTag>().Field("IsUsed", &EnemyBirthPointTag::IsUsed);
  return table;
}

const FieldTable& GuardPointTag::Schema() {
  static const FieldTable table =
      FieldTable::Of<GuardPointTag>().Field("HpTop", &GuardPointTag::HpTop).Field("Hp", &GuardPointTag::Hp);
  return table;
}

const FieldTable& MapInfoTag::Schema() {
  static const FieldTable table =
      FieldTable::Of<MapInfoTag>()
          .Field("NextPointTag", &MapInfoTag::NextPointTag)
          .Field("DownPointTag", &MapInfoTag::DownPointTag)
          .Field("WallAllMark", &MapInfoTag::WallAllMark)
          .Field("JumpToNextLevelInteractionMark", &MapInfoTag::JumpToNextLevelInteractionMark)
          .Field("EnemyBirthPoint", &MapInfoTag::EnemyBirthPoint)
          .Field("EnterDoorMark", &MapInfoTag::EnterDoorMark)
          .Field("NextDoorMark", &MapInfoTag::NextDoorMark)
          .Field("Center", &MapInfoTag::Center)
          .Field("Size", &MapInfoTag::Size);
  return table;
}

void WarningTipTag::Awake() {
  if (auto* full = Full.get()) full->SetActive(false);
}

void WarningTipTag::SetScale(const engine::Vector3& scale) {
  _scale = scale;
  // The fill restarts at 0.01 rather than 0; a line keeps its full width and shrinks only along z.
  if (auto* p = Progress.get())
    p->transform()->SetLocalScale(IsLine ? engine::Vector3(1, 1, 0.01f) : engine::Vector3(0.01f));
}

void WarningTipTag::UpdateProgress(float current, float total) {
  auto* p = Progress.get();
  // The last 0.02 counts as done, so a final step that falls just short, such as 1.49 of 1.5,
  // still shows the full mark. A current beyond total ends here as well.
  if (total - current < 0.02f) {
    if (auto* full = Full.get()) full->SetActive(true);
    if (p) p->transform()->SetLocalScale(engine::Vector3(1.0f));
    return;
  }
  // Tested only now, because a tip without a progress object must still get its full mark above.
  if (!p) return;
  // At 0.5 of 2 the factor is 0.25, on z alone for a line and on all axes otherwise. The test on
  // total keeps a zero total with a negative current from dividing by zero.
  const float f = total > 0 ? current / total : 1.0f;
  p->transform()->SetLocalScale(IsLine ? engine::Vector3(1, 1, f) : engine::Vector3(f));
}

const FieldTable& WarningTipTag::Schema() {
  static const FieldTable table = FieldTable::Of<WarningTipTag>()
                                      .Field("Full", &WarningTipTag::Full)
                                      .Field("Progress", &WarningTipTag::Progress)
                                      .Field("IsLine", &WarningTipTag::IsLine);
  return table;
}

const FieldTable& GoodsDataTag::Schema() {
  static const FieldTable table = FieldTable::Of<GoodsDataTag>()
                                      .Field("ItemId", &GoodsDataTag::ItemId)
                                      .Field("ItemRenderer", &GoodsDataTag::ItemRenderer);
  return table;
}

// A tag class added to the header needs its own line here, with the string spelled exactly like
// the class.
void RegisterSceneTags(engine::Engine& engine) {
  auto& r = engine::ComponentRegistry::Of(engine);
  r.Register<LeadBirthPointTag>("LeadBirthPointTag");
  r.Register<EnemyBirthPointTag>("EnemyBirthPointTag");
  r.Register<GuardPointTag>("GuardPointTag");
  r.Register<NextTowerPointTag>("NextTowerPointTag");
  r.Register<WallAllTag>("WallAllTag");
  r.Register<JumpToNextPointTag>("JumpToNextPointTag");
  r.Register<JumpDownPointTag>("JumpDownPointTag");
  r.Register<NextDoorTag>("NextDoorTag");
  r.Register<EnterDoorTag>("EnterDoorTag");
  r.Register<JumpToNextLevelInteractionTag>("JumpToNextLevelInteractionTag");
  r.Register<SupplyStationTag>("SupplyStationTag");
  r.Register<MapInfoTag>("MapInfoTag");
  r.Register<WarningTipTag>("WarningTipTag");
  r.Register<GoodsDataTag>("GoodsDataTag");
  r.Register<MainCameraAttackTag>("MainCameraAttackTag");
  r.Register<AttackCameraListTag>("AttackCameraListTag");
}

}  // namespace Game::Scripts::Game::Tags
