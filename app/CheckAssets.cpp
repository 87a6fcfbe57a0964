/*
 * Runs the asset checks over one folder, prints the problems they find and turns the outcome into
 * an exit code. The run builds a temporary engine with an asset store over the folder and the
 * game's components, and each check then adds its lines to one shared list. Sprite, template,
 * effect and sound names that are fixed in code are gathered here, because a check of
 * configuration alone would not meet them.
 */
#include "app/CheckAssets.h"

#include <filesystem>

#include "app/AssetFileCheck.h"
#include "app/Launch/Startup.h"
#include "battle/Check/AssetChecker.h"
#include "battle/Check/SpriteNameCheck.h"
#include "battle/Views/StoryDialogView.h"
#include "economy/Views/GongXiHuoDeiView.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/Common/World.h"
#include "framework/Utilities/AssetUtility.h"
#include "screens/Items/ItemIcon.h"
#include "lobby/Dungeon/TowerView.h"
#include "lobby/Tutorial/TutorialAssetCheck.h"
#include "lobby/Views/WarView.h"

namespace {

// The sprite names the code shows by itself, whatever the configuration says.
std::vector<Game::Scripts::Game::Check::CodeSprite> CodeSprites() {
  using Game::Scripts::Game::UIViews::IconBase;
  std::vector<Game::Scripts::Game::Check::CodeSprite> out;
  out.push_back({IconBase::kMissingIcon, "the item cells' missing icon"});
  // An empty entry names no sprite, so it is left out rather than looked up.
  for (const char* frame : IconBase::kQualitySprites)
    if (*frame) out.push_back({frame, "the item cells' quality frames"});
  for (const char* icon : GongXiHuoDeiView::kAmountIcons) out.push_back({icon, "the reward pop-up's amounts"});
  for (int chapter = 0; chapter < 10; ++chapter)
    out.push_back({ChangeLevelItemView::PictureOf(chapter), "the chapter page's level pictures"});
  out.push_back({Game::Scripts::Game::UIViews::StoryDialog::StoryDialogView::kDefaultPortrait, "the story's default portrait"});
  using Game::Scripts::Game::UIViews::TowerItem;
  // Each type yields two names: type 2 gives "section_2" and "section_2_title".
  for (int type : {2, 3, 4, 5}) {
    out.push_back({"section_" + std::to_string(type), "the dungeon hub's cards"});
    out.push_back({"section_" + std::to_string(type) + "_title", "the dungeon hub's card titles"});
  }
  // The floor picker's pages: the last one by its line's type (guard, trial, tomb), the others in turn.
  for (int type : {2, 3, 5}) out.push_back({TowerItem::PictureOf(type, 0, 1), "the floor picker's last page"});
  // With 11 as the page count, indexes 0 to 9 all stay short of the last page, so the type passed
  // as 0 does not choose the picture.
  for (int page = 0; page < 10; ++page) out.push_back({TowerItem::PictureOf(0, page, 11), "the floor picker's pages"});
  return out;
}

// The templates and effects the lobby's reward screens load by name.
constexpr const char* kScreenAssets[] = {
    "assets/main/ui/Main_BaoxiangView", "assets/main/ui/BaoxiangAwardView", "assets/main/ui/QuestView",
    "assets/main/ui/MyTargetView",      "assets/main/ui/SignInView",        "assets/main/vfx/fx_kaibaoxiang",
    "assets/main/vfx/fx_signIn",        "assets/main/ui/Main_JianghuView",  "assets/main/ui/EctypeSaoDangView",
    "assets/game/ui/EctypeGameLostView", "assets/main/vfx/xidong",          "assets/main/vfx/xidong_huo"};

// Existence is asked first, so a load is tried only for a path the store knows. A missing file, a
// failed load and an asset without a document all give the same message.
void CheckScreenAssets(engine::AssetStore& store, std::vector<std::string>& problems) {
  for (const char* path : kScreenAssets) {
    auto doc = store.Exists(path) ? store.Load<engine::TemplateAsset>(path) : nullptr;
    if (!doc || !doc->doc) problems.push_back(std::string(path) + ": the template is missing or unreadable");
  }
}

// The lobby effects and sounds the skill page and the idle-income pop-ups name by themselves (module
// "main"): a missing one would only log when the control is pressed.
std::vector<std::string> CheckLobbyEffectsAndSounds(engine::Engine& engine) {
  static constexpr const char* kEffects[] = {"fx_skillsf", "fx_skilljingdu", "fx_anniu", "fx_tiaoxi",
                                             "fx_skill_jinzhan", "fx_skill_fuzhou", "fx_skill_yaonu", "fx_skill_feijian"};
  static constexpr const char* kSounds[] = {"role_jinengshengji"};
  std::vector<std::string> problems;
  // Without a store there is nothing to ask, and the empty list adds no problem.
  auto* store = engine.Get<engine::AssetStore>();
  if (!store) return problems;
  // Only the presence of the effect is tested here; unlike the screen templates above, it is not
  // loaded.
  for (const char* name : kEffects) {
    const std::string path = Framework::Utilities::AssetUtility::GetVFXPath("main", name);
    if (!store->Exists(path)) problems.push_back(path + ": the effect \"" + std::string(name) + "\" is missing");
  }
  for (const char* name : kSounds) {
    const std::string path = Framework::Utilities::AssetUtility::GetSoundPath("main", name);
    if (!store->Exists(path)) problems.push_back(path + ": the sound \"" + std::string(name) + "\" is missing");
  }
  return problems;
}

}  // namespace

int RunCheckAssets(const std::string& assetsDir, std::ostream& out) {
  // Tested before an engine is built, so a wrong path ends with 2 and a single line instead of a
  // problem for every asset.
  if (!std::filesystem::is_directory(assetsDir)) {
    out << assetsDir << ": asset folder not found\n";
    return 2;
  }
  std::vector<std::string> problems;
  {
    // The inner scope ends the engine before the report is printed. The problem list is declared
    // outside it and holds plain strings, so it outlives the engine.
    engine::Engine engine;
    engine::AssetStore* store = engine::InstallAssetStore(engine, assetsDir);
    // Every library's components: the battle's templates carry the actors' view components, and
    // the lobby's views are built too.
    Framework::InstallGame(engine);
    // This first check assigns the list and the later ones append to it. A check placed ahead of
    // this line would lose its results.
    problems = Game::Scripts::Game::Check::CheckBattleAssets(engine);
    for (std::string& p : Game::Scripts::Game::UIViews::CheckTutorialAssets(engine)) problems.push_back(std::move(p));
    for (std::string& p : Game::Scripts::Game::Check::CheckSpriteNames(engine, CodeSprites()))
      problems.push_back(std::move(p));
    for (std::string& p : Framework::CheckAssetFiles(engine, assetsDir)) problems.push_back(std::move(p));
    if (store) CheckScreenAssets(*store, problems);
    for (std::string& p : CheckLobbyEffectsAndSounds(engine)) problems.push_back(std::move(p));
    // Runs while the engine still exists, since the engine is destroyed only at the closing brace
    // below.
    Framework::ResetWorld();
  }
  for (const std::string& p : problems) out << p << "\n";
  // The exit code depends on the list alone: one line from one check is enough to return 1.
  if (problems.empty()) {
    out << assetsDir << ": assets are clean\n";
    return 0;
  }
  out << assetsDir << ": " << problems.size() << " problem(s)\n";
  return 1;
}
