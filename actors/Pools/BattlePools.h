#pragma once
// Sizes what a fight takes and gives back many times a second (tween drivers and records, hit
// payloads, damage numbers, life bars) from the level's crowd at load, so the steady frames of a
// fight allocate nothing, however large the crowd. Sizes only grow: a smaller level after a
// larger one keeps the room.
#include <cstddef>

namespace engine {
class Engine;
}

namespace Game::Scripts::Game::Manager {

struct BattlePools {
  // A level holds at most its enemy total at once; beyond this, pools grow on demand as before.
  static constexpr int kLargestCrowd = 600;
  // Per enemy: a blow on the whole crowd sends a hurt report, a hit report, a life-bar move and
  // combo counts for each, and the next blow lands while they are still held.
  static constexpr std::size_t kPayloadsPerEnemy = 4;
  // Per enemy: its damage numbers in flight (a path and a scale each), its hit flash and bar.
  static constexpr std::size_t kTweensPerEnemy = 6;
  // Damage numbers in flight: each lives about 0.6 s, and a crowd fighting the lead keeps about
  // 1.35 per enemy in the air; a few more for the lead's own.
  static constexpr std::size_t kNumbersPerTwoEnemies = 3;
  static constexpr std::size_t kNumbersOverCrowd = 8;

  // The crowd the pools are sized for: the level's enemy total, within kLargestCrowd.
  static int CrowdOf(int enemyTotal);
  // Sizes the running engine's pools for a level of `enemyTotal` enemies: payloads and tweens, and
  // damage numbers and life bars (one per enemy and the lead's) built ahead.
  static void SizeFor(engine::Engine& engine, int enemyTotal);
};

}  // namespace Game::Scripts::Game::Manager
