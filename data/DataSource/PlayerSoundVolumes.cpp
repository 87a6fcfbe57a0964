/*
 * Answers the sound manager's volume reads from the loaded player record alone, with no value when
 * there is none. A volume change updates that record if it exists and goes to the preferences
 * either way.
 */
#include "data/DataSource/PlayerSoundVolumes.h"

#include <memory>

#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/SettingManager.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/core/Engine.h"
#include "framework/Manager/SoundManager.h"

namespace Framework::DataSource {

namespace {
// The loaded player record, or null: a read must not create the data store on its way.
Game::Scripts::Entity::PlayerEntity* Player() {
  LobbyDS* ds = LobbyDS::Existing();
  // A store whose InIt has not run yet holds a null player, so that case reads as no record too.
  return ds ? ds->mainPlayer() : nullptr;
}
}  // namespace

std::optional<float> PlayerSoundVolumes::MusicVolume() const {
  if (auto* p = Player()) return p->MusicVolume;
  return std::nullopt;
}

std::optional<float> PlayerSoundVolumes::SoundVolume() const {
  if (auto* p = Player()) return p->SoundVolume;
  return std::nullopt;
}

void PlayerSoundVolumes::SetMusicVolume(float volume) {
  if (auto* p = Player()) p->MusicVolume = volume;
  // Written even without a player record; during an open ledger action the value is staged with
  // it.
  SettingManager::Instance()->SetFloat(Manager::SoundManager::musicVolumePrefs, volume);
}

void PlayerSoundVolumes::SetSoundVolume(float volume) {
  if (auto* p = Player()) p->SoundVolume = volume;
  SettingManager::Instance()->SetFloat(Manager::SoundManager::soundVolumePrefs, volume);
}

void PlayerSoundVolumes::Install(engine::Engine& engine) {
  engine.Set<IInterface::ISoundVolumes>(std::make_shared<PlayerSoundVolumes>());
}

}  // namespace Framework::DataSource
