// The sound manager's volumes come from the player record: full volume before the record has
// loaded, the record's values after, and a change goes into the record and the preference store.
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/PlayerSoundVolumes.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/audio/Audio.h"
#include "framework/Manager/SoundManager.h"
#include "tests/data/PlayerDataFixture.h"

namespace {

using Framework::DataSource::LobbyDS;
using Framework::DataSource::PlayerSoundVolumes;
using Framework::Manager::SoundManager;

using SoundVolumesTest = pdtest::PlayerDataTest;

TEST_F(SoundVolumesTest, VolumesAreFullBeforeThePlayerRecordLoadsAndTheRecordsAfter) {
  PlayerSoundVolumes::Install(*engine_);
  SoundManager* sound = SoundManager::Instance();
  EXPECT_EQ(sound->MusicVolume(), 1.0f);
  EXPECT_EQ(sound->SoundVolume(), 1.0f);
  EXPECT_EQ(LobbyDS::Existing(), nullptr) << "reading a volume does not create the data store";

  LobbyDS::Instance()->InIt();
  EXPECT_FLOAT_EQ(sound->MusicVolume(), 0.8f);
  EXPECT_FLOAT_EQ(sound->SoundVolume(), 1.0f);

  sound->SetVolume(0.3f, 0.6f);
  EXPECT_FLOAT_EQ(LobbyDS::Instance()->mainPlayer()->MusicVolume, 0.3f);
  EXPECT_FLOAT_EQ(LobbyDS::Instance()->mainPlayer()->SoundVolume, 0.6f);
  EXPECT_FLOAT_EQ(store->GetFloat("MusicVolume", -1), 0.3f);
  EXPECT_FLOAT_EQ(store->GetFloat("SoundVolume", -1), 0.6f);
  EXPECT_FLOAT_EQ(sound->musicSource()->volume(), 0.3f);
}

}  // namespace
