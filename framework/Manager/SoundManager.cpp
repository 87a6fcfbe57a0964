/*
 * Plays music through one dedicated source and effects through a pool built once in OnCreated. An
 * effect request resolves its path to a clip through the cache, borrows an idle source, records
 * the path on it and starts it; that recorded path is how IsPlaying and StopSound find the sound
 * again. Volumes come from the engine's ISoundVolumes service at each start, while the Change
 * methods write to both the service and the live sources.
 */
#include "framework/Manager/SoundManager.h"

#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "framework/IInterface/ISoundVolumes.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"

namespace Framework::Manager {

using Utilities::Logger;

namespace {

// True for the empty string as well, where the search also yields npos; " \t" is blank, " a" is
// not.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

}  // namespace

void SoundManager::OnCreated() { BuildSourcePool(); }

// The children are named audioClipSource0 to audioClipSource29. GetSoundSource hands out pointers
// into this vector, so it must not grow or be rebuilt while a caller holds one.
void SoundManager::BuildSourcePool() {
  musicSoundSource = gameObject()->AddComponent<engine::AudioSource>();
  soundSourceList.clear();
  _audioClipDict.clear();
  soundSourceList.reserve(AudioPoolCount);
  for (int i = 0; i < AudioPoolCount; ++i) {
    engine::GameObject* child = engine::GameObject::Create("audioClipSource" + std::to_string(i), gameObject());
    auto* source = child->GetOrAddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    soundSourceList.push_back(SoundModel{source, {}});
  }
}

float SoundManager::MusicVolume() const {
  // Before the player record has loaded there is nothing to read: the sound plays at full volume.
  const auto* volumes = engine()->Get<IInterface::ISoundVolumes>();
  // Falls back to 1 in two cases: no volume service, or a service that has no value yet.
  return volumes ? volumes->MusicVolume().value_or(1.0f) : 1.0f;
}

float SoundManager::SoundVolume() const {
  const auto* volumes = engine()->Get<IInterface::ISoundVolumes>();
  return volumes ? volumes->SoundVolume().value_or(1.0f) : 1.0f;
}

std::shared_ptr<engine::AudioClipAsset> SoundManager::GetSoundClip(const std::string& path) {
  if (auto it = _audioClipDict.find(path); it != _audioClipDict.end()) return it->second;
  engine::AssetStore* store = engine()->Get<engine::AssetStore>();
  // Existence is asked first, so a missing path is not passed to Load. A failure leaves no cache
  // entry, and the next request tries again.
  std::shared_ptr<engine::AudioClipAsset> clip = store && store->Exists(path) ? store->Load<engine::AudioClipAsset>(path) : nullptr;
  if (!clip) {
    Logger::Error("音频在Resource中不存在,请检查音频资源--path=>" + path);
    return nullptr;
  }
  _audioClipDict.emplace(path, clip);
  return clip;
}

void SoundManager::PlayMusic(const std::string& path, bool isLoop) {
  auto clip = GetSoundClip(path);
  // Returns before touching the source, so a missing clip leaves the current music playing.
  if (!clip || !musicSoundSource) return;
  musicSoundSource->SetClip(clip);
  musicSoundSource->loop = isLoop;
  musicSoundSource->SetVolume(MusicVolume());
  musicSoundSource->Play();
}

void SoundManager::StopMusic() {
  if (musicSoundSource) musicSoundSource->Stop();
}

void SoundManager::PlaySound(const std::string& path, bool isLoop) {
  if (Blank(path)) {
    Logger::Info("无效的音效路径" + path);
    return;
  }
  // The clip is resolved before a source is chosen, so a missing one leaves the pool unchanged.
  auto clip = GetSoundClip(path);
  if (!clip) return;
  SoundModel* model = GetSoundSource();
  if (!model) return;  // every source plays: the sound is dropped
  model->Path = path;
  model->Source->SetClip(clip);
  model->Source->SetVolume(SoundVolume());
  model->Source->loop = isLoop;
  model->Source->Play();
}

// Unlike PlaySound, ignores a blank path without logging and picks the source before looking up
// the clip.
void SoundManager::PlayClickSound(const std::string& path) {
  if (Blank(path)) return;
  SoundModel* model = GetSoundSource();
  if (!model) return;
  model->Path = path;
  auto clip = GetSoundClip(path);
  model->Source->SetClip(clip);
  if (!clip) return;  // the source keeps the path and no clip
  model->Source->SetVolume(SoundVolume());
  model->Source->loop = false;
  model->Source->Play();
}

void SoundManager::PlayClickSound() { PlayClickSound(Utilities::AssetUtility::GetSoundPath("main", "click")); }

bool SoundManager::IsPlaying(const std::string& path) {
  if (Blank(path)) {
    Logger::Info("无效的音效路径" + path);
    return false;
  }
  // A source keeps its path after the sound ends, so a match counts only together with isPlaying.
  // Several sources may carry the same path; one playing is enough.
  for (const SoundModel& m : soundSourceList)
    if (m.Path == path && m.Source->isPlaying()) return true;
  return false;
}

void SoundManager::StopSound(const std::string& path) {
  if (Blank(path)) return;
  // Stops all overlapping copies of the sound, not just the first match.
  for (SoundModel& m : soundSourceList)
    if (m.Path == path) m.Source->Stop();
}

void SoundManager::StopAll() {
  for (SoundModel& m : soundSourceList) m.Source->Stop();
}

// StopAll and ChangeSoundVolume walk the pool, so they do not reach a sound started here.
void SoundManager::Play3dSound(const std::string& path, const engine::Vector3& position) {
  auto clip = GetSoundClip(path);
  if (!clip) return;
  engine()->GetOrAdd<engine::AudioSystem>(*engine()).PlayClipAtPoint(*clip, position, 1.0f);
}

void SoundManager::SetVolume(float music, float sound) {
  ChangeMusicVolume(music);
  ChangeSoundVolume(sound);
}

// Without a volume service the change reaches just the current source, and the next PlayMusic
// starts at 1 again.
void SoundManager::ChangeMusicVolume(float volume) {
  if (auto* volumes = engine()->Get<IInterface::ISoundVolumes>()) volumes->SetMusicVolume(volume);
  if (musicSoundSource) musicSoundSource->SetVolume(volume);
}

void SoundManager::ChangeSoundVolume(float volume) {
  if (auto* volumes = engine()->Get<IInterface::ISoundVolumes>()) volumes->SetSoundVolume(volume);
  for (SoundModel& m : soundSourceList) m.Source->SetVolume(volume);
}

// Does not reserve the source: until Play is called on it, a second call returns the same one.
SoundManager::SoundModel* SoundManager::GetSoundSource() {
  for (SoundModel& m : soundSourceList)
    if (!m.Source->isPlaying()) return &m;
  return nullptr;
}

void SoundManager::Click() {
  if (auto* sound = Existing()) sound->PlayClickSound();
}

}  // namespace Framework::Manager
