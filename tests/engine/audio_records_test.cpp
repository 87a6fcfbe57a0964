// The audio system's record of plays: the newest ones, oldest first, however long the run.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace {

TEST(AudioRecords, PastTheLimitTheNewestPlaysAreKeptOldestFirst) {
  engine::Engine eng;
  auto& audio = eng.GetOrAdd<engine::AudioSystem>(eng);
  const size_t kept = engine::AudioSystem::kKeptRecords;
  const auto path = [](size_t i) { return "assets/game/audio/sound_" + std::to_string(i); };
  for (size_t i = 0; i < kept + 5; ++i) audio.NotePlay(path(i));
  ASSERT_EQ(audio.plays().size(), kept);
  EXPECT_EQ(audio.playCount(), kept + 5);
  for (size_t i = 0; i < kept; i += kept / 4) EXPECT_EQ(audio.plays()[i].path, path(i + 5));
  EXPECT_EQ(audio.plays().back().path, path(kept + 4));
  audio.NotePlay("short");  // a shorter text written over a longer one
  EXPECT_EQ(audio.plays().back().path, "short");
  EXPECT_EQ(audio.plays().front().path, path(6));
}

}  // namespace
