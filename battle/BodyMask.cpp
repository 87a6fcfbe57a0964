/*
 * Pairs each attachment point of an actor model with a field name in one table, so that code
 * holding the table can reach the references by name.
 */
#include "battle/BodyMask.h"

#include "engine/template/FieldTable.h"

namespace Game::Scripts::Game {

const engine::FieldTable& BodyMask::Schema() {
  // Built on the first call and shared by later ones; C++ runs such an initialisation once even
  // when threads race for it. All fourteen references the header declares are listed under their
  // own member names, so a member that is added or renamed needs its line here changed as well.
  static const engine::FieldTable table = engine::FieldTable::Of<BodyMask>()
                                              .Field("Root", &BodyMask::Root)
                                              .Field("AttackTarget", &BodyMask::AttackTarget)
                                              .Field("MoveTarget", &BodyMask::MoveTarget)
                                              .Field("LeftWeapon", &BodyMask::LeftWeapon)
                                              .Field("RightWeapon", &BodyMask::RightWeapon)
                                              .Field("LeftBullet", &BodyMask::LeftBullet)
                                              .Field("RightBullet", &BodyMask::RightBullet)
                                              .Field("HitEffectMask", &BodyMask::HitEffectMask)
                                              .Field("Body", &BodyMask::Body)
                                              .Field("EffectMask", &BodyMask::EffectMask)
                                              .Field("HPMask", &BodyMask::HPMask)
                                              .Field("FootMask", &BodyMask::FootMask)
                                              .Field("HurtUIMask", &BodyMask::HurtUIMask)
                                              .Field("AnimationMask", &BodyMask::AnimationMask);
  return table;
}

}  // namespace Game::Scripts::Game
