/*
 * Answers whether a lobby feature is unlocked and whether three of them should show a dot. IsOpen
 * accepts either of two sources, the entity's own unlock test or the stored flag, and hands back
 * the lock text when both say no. The dots use the unlock test alone and then ask the entity for
 * its own reminder state. Missing data counts as closed.
 */
#include "lobby/Views/LobbyFeatures.h"

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/FunctionOpenEntity.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SignInEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/UnlockTest.h"

namespace Game::Scripts::Game::UIViews::LobbyFeatures {

namespace {
Framework::DataSource::LobbyDS* Ds() { return Framework::DataSource::LobbyDS::Instance(); }

// Reads the stored flag of the feature; without the flag entity it counts as unset.
bool FlagOpen(Feature feature) {
  auto* ds = Ds();
  auto* flags = ds ? ds->functionOpenEntity() : nullptr;
  if (!flags) return false;
  switch (feature) {
    case Feature::ShenFa: return flags->Function_ShenFa;
    case Feature::Role: return flags->Function_Role;
    case Feature::JiangHu: return flags->Function_JiangHu;
    case Feature::Shop: return flags->Function_Shop;
    case Feature::LoginGame: return flags->Function_LoginGame;
    case Feature::Missions: return flags->Function_Missions;
  }
  return false;
}

// The entity's own unlock test; it leaves the lock text in the entity's tip field, and a copy in
// `tip` when one is asked for (the dots, checked every second, ask for none).
bool EntityOpen(Feature feature, std::string* tip) {
  auto* ds = Ds();
  if (!ds) return false;
  using Entity::UnlockTest;
  switch (feature) {
    case Feature::ShenFa: {
      auto* skills = ds->skillData();
      // The tip field is copied after the test because the test is what fills it; the other cases
      // keep the same order.
      if (!skills) return false;
      const bool open = skills->GetIsCanUse_sf();
      if (tip) *tip = skills->CanTip_sf;
      return open;
    }
    case Feature::Role: {
      auto* player = ds->mainPlayer();
      if (!player) return false;
      const bool open = player->GetIsCanUse_js();
      if (tip) *tip = player->CanTip_js;
      return open;
    }
    case Feature::JiangHu: {
      auto* sundry = ds->mainSundry();
      if (!sundry) return false;
      const bool open = sundry->GetIsCanUse_JH();
      if (tip) *tip = sundry->CanTip_jh;
      return open;
    }
    case Feature::Shop: {
      auto* sundry = ds->mainSundry();
      if (!sundry) return false;
      const bool open = sundry->GetIsCanUse_bx();
      if (tip) *tip = sundry->CanTip_bx;
      return open;
    }
    case Feature::LoginGame: {
      auto* signIn = ds->SignInData();
      if (!signIn) return false;
      const bool open = signIn->GetIsCanUse_signIn();
      if (tip) *tip = signIn->CanTip_qd;
      return open;
    }
    case Feature::Missions: {
      auto* quests = ds->mainQuest();
      if (!quests) return false;
      // This case calls the shared unlock test by the feature's name and gives it the quest
      // entity's tip field.
      const bool open = UnlockTest::CheckForPlayer("Function_Missions", quests->CanTip_rw);
      if (tip) *tip = quests->CanTip_rw;
      return open;
    }
  }
  return false;
}
}  // namespace

bool IsOpen(Feature feature, std::string* tip) {
  std::string text;
  // The unlock test stands first so that `text` is filled before the flag is consulted. The flag
  // can open what the test refuses, and the text is then dropped; if the entity is missing and the
  // flag unset, the result is closed with an empty tip.
  const bool open = EntityOpen(feature, &text) || FlagOpen(feature);
  if (tip) *tip = open ? std::string() : text;
  return open;
}

bool SkillDot() {
  auto* ds = Ds();
  auto* skills = ds ? ds->skillData() : nullptr;
  // The lock is tested first, so a locked feature shows no dot whatever its reminder state; the
  // other two dots follow the same order.
  if (!skills || !EntityOpen(Feature::ShenFa, nullptr)) return false;
  return skills->GetReTip_skill();
}

bool PlayerDot() {
  auto* ds = Ds();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  if (!player || !EntityOpen(Feature::Role, nullptr)) return false;
  return player->GetReTip_player();
}

bool ChestDot() {
  auto* ds = Ds();
  auto* sundry = ds ? ds->mainSundry() : nullptr;
  if (!sundry || !EntityOpen(Feature::Shop, nullptr)) return false;
  return sundry->GetReTip_bx();
}

}  // namespace Game::Scripts::Game::UIViews::LobbyFeatures
