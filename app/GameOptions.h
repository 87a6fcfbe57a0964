#pragma once
// The `game` command line. Tests, scripted runs and bug reports rely on these names.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GameOptions {
  bool headless = false;
  bool window = false;
  int width = 720, height = 1280;  // the portrait phone screen the lobby is laid out for
  int64_t frames = -1;
  double seconds = -1;
  std::string dataDir;    // empty: the default data folder
  std::string assetsDir;  // empty: the shipped assets
  uint64_t seed = 1;
  std::string now;  // "YYYY-MM-DDTHH:MM:SS", local time
  std::string tracePath;
  std::string screenshotPath;
  int64_t screenshotFrame = -1;
  bool checkConfig = false;
  std::string checkConfigFile;  // empty: the shipped configuration
  bool dumpSave = false;
  bool checkAssets = false;
  std::string checkAssetsDir;  // empty: the shipped assets (or --assets)
  bool help = false;
  // --ads: the local advertising service's settings over the settings asset's (outcome=..., ...).
  std::string ads;
  // --press PATH@FRAME (repeatable): a scripted tap on the control at a scene path in that frame.
  struct Press {
    std::string path;
    int64_t frame = 0;
  };
  std::vector<Press> presses;
  // --battle LEVEL_ID: once start-up is done, the level starts as the lobby's level screens start
  // it; --battle-mode skip enters it without moving the player's progress.
  int battleLevel = 0;  // 0: no battle from the command line
  bool battleSkip = false;
  // --autoplay: a scripted player through the real input path (from the lobby without --battle).
  bool autoplay = false;
  // --prototype TOWER_ID|runner|chain: once start-up is done, the lobby bars hide and the map
  // prototype's scene is placed (and entered with the tower), or the runner's scene, or a chain.
  std::string prototype;  // empty: no prototype
  // --script FILE: steps of scripted input (app/Launch/InputScript.h), read when the run starts.
  std::string scriptPath;
};

// Parses argv (without the program name). On a bad argument returns nullopt and sets `error`.
std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args, std::string& error);
const char* GameUsage();
