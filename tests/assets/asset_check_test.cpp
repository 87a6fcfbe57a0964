// The asset check: clean on the shipped assets; each broken copy is caught with the broken asset
// named; `game --check-assets` exits by the result.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/CheckAssets.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The shipped asset folder, copied to a fresh folder.
fs::path CopyOfShippedAssets(const std::string& tag) {
  // The process id keeps test processes that run side by side out of each other's folders. Within
  // one process the same tag gives the same path, so the old folder is removed first: a recursive
  // copy without an overwrite option fails on files that already exist.
  const fs::path dir = fs::temp_directory_path() / ("battle_assets_" + tag + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::copy(GAME_ASSET_DIR, dir, fs::copy_options::recursive);
  return dir;
}

// Parsing throws on a missing or malformed file, so a case whose asset has moved ends with an
// error instead of passing quietly.
json Read(const fs::path& p) {
  std::ifstream in(p);
  return json::parse(in);
}
// The temporary stream closes at the end of the statement, so the file is complete before the
// check reads it. The library's default object type sorts its keys, so a rewritten file can differ
// from the shipped one in key order as well as in the planted change.
void Write(const fs::path& p, const json& doc) { std::ofstream(p) << doc.dump(1); }

// Searches direct children only and returns a pointer into the node's own array, which holds until
// that array changes. The result is null when the name is absent; callers dereference it at once,
// so they must name a child that exists. Indexing a node without "children" adds a null entry to
// it.
json* Child(json& node, const std::string& name) {
  for (auto& c : node["children"])
    if (c["name"] == name) return &c;
  return nullptr;
}

// Hands one area of map 203 to the edit by reference and writes the whole map back, so the edit
// only has to change the JSON it is given.
void EditTombArea(const fs::path& d, const std::string& area, const std::function<void(json&)>& edit) {
  const fs::path p = d / "maps/203/203.prefab";
  json map = Read(p);
  edit(*Child(map, area));
  Write(p, map);
}

// Returns the report and passes the exit code out through rc, so an assertion on either can print
// the full report when it fails.
std::string Check(const fs::path& dir, int& rc) {
  std::ostringstream out;
  rc = RunCheckAssets(dir.string(), out);
  return out.str();
}

TEST(AssetCheck, TheShippedAssetsAreClean) {
  std::ostringstream out;
  // Runs on the shipped folder itself, which is enough because nothing is planted here. Both the
  // exit code and the closing message must say so.
  EXPECT_EQ(RunCheckAssets(GAME_ASSET_DIR, out), 0) << out.str();
  EXPECT_NE(out.str().find("assets are clean"), std::string::npos) << out.str();
}

// The name serves twice, as the tag of the temporary folder and as the test's name, so it must be
// unique and made of letters, digits and underscores. The expected text is searched for anywhere
// in the report, which lets some cases leave out the beginning of the line.
struct BrokenCopy {
  const char* name;
  std::function<void(const fs::path&)> breakIt;
  const char* expected;  // the problem line, asset first
};

// Each broken copy is a test of its own: every case copies and checks the whole asset folder.
std::vector<BrokenCopy> BrokenCopies() {
  return {
      {"no_lead_birth",
       [](const fs::path& d) {
         const fs::path p = d / "maps/101/101.prefab";
         json map = Read(p);
         auto& kids = map["children"];
         // Removes the whole object, and with it the tag component that the expected line reports
         // as missing.
         kids.erase(
             std::remove_if(kids.begin(), kids.end(), [](const json& c) { return c["name"] == "LeadBirthPoint"; }),
             kids.end());
         Write(p, map);
       },
       "assets/maps/101/101: has no LeadBirthPointTag"},
      {"few_birth_points",
       [](const fs::path& d) {
         const fs::path p = d / "maps/104/104.prefab";
         json map = Read(p);
         json* points = Child(map, "EnemyBirthPoint");
         // Keeps the first two points and erases the rest, which gives the 2 in the expected line.
         points->at("children").erase(points->at("children").begin() + 2, points->at("children").end());
         Write(p, map);
       },
       "assets/maps/104/104: has 2 enemy birth points for 8 enemies"},
      {"birth_points_marked_used",
       [](const fs::path& d) {
         const fs::path p = d / "maps/104/104.prefab";
         json map = Read(p);
         json* points = Child(map, "EnemyBirthPoint");
         // Points already marked as used do not count. Three are marked and the report speaks of
         // 5, so the shipped map has 8 usable points for its 8 enemies.
         for (int i = 0; i < 3; ++i) points->at("children")[i]["components"][0]["IsUsed"] = true;
         Write(p, map);
       },
       "assets/maps/104/104: has 5 enemy birth points for 8 enemies"},
      {"zero_batch",
       [](const fs::path& d) {
         json csv = Read(d / "Csv/csv.json");
         // Gives the level two batches, 4 and then 0. The empty one has to be reported even though
         // the batch before it is sound.
         for (auto& row : csv["towerList"])
           if (row["towerId"] == 10111) row["batchList"] = json::array({4, 0});
         Write(d / "Csv/csv.json", csv);
       },
       "Csv/csv: level 10111 has a batch of 0 enemies, so later batches never come"},
      {"no_enemies",
       [](const fs::path& d) {
         json csv = Read(d / "Csv/csv.json");
         for (auto& row : csv["towerList"])
           if (row["towerId"] == 10112) {
             // Both lists have to go: a level with only a boss would still have an enemy to clear.
             // One is left as an empty array and the other is erased.
             row["mosterList"] = json::array();
             row.erase("bossList");
           }
         Write(d / "Csv/csv.json", csv);
       },
       "Csv/csv: level 10112 lists no enemy, so it is never cleared"},
      {"no_birth_clip",
       [](const fs::path& d) {
         const fs::path p = d / "game/anim/enemy_01.anim";
         json set = Read(p);
         auto& clips = set["clips"];
         clips.erase(std::remove_if(clips.begin(), clips.end(), [](const json& c) { return c["name"] == "birth"; }),
                     clips.end());
         Write(p, set);
       },
       "assets/game/anim/enemy_01: has no clip \"birth\""},
      {"looping_portal",
       [](const fs::path& d) {
         const fs::path p = d / "game/vfx/NextTowerPoint.prefab";
         json fx = Read(p);
         // The portal waits for this effect to finish, so an effect that loops would keep it shut.
         fx["components"][0]["loop"] = true;
         Write(p, fx);
       },
       "assets/game/vfx/NextTowerPoint: loops, so the portal never opens"},
      // The tomb's map: its areas chain exit to landing, the lead touches triggers, and each
      // area's navigation bounds cover its markers; the lead carries its path follower.
      {"tomb_exit_skips_an_area",
       [](const fs::path& d) { EditTombArea(d, "30101", [](json& area) {
           // Sends the first area past 30102 to the landing of 30103. The target has the same form
           // as a proper one, so only the rule that each exit leads to the next area can catch it.
           Child(*Child(area, "Points"), "JumpToNext")->at("components")[0]["Target"] = "30103/Points/JumpDown";
         }); },
       "assets/maps/203/203: area 30101: its exit does not lead to the next area's landing"},
      {"tomb_landing_without_trigger",
       [](const fs::path& d) { EditTombArea(d, "30102", [](json& area) {
           // Leaves the collider in place and only turns its trigger flag off, so the check has to
           // look at the flag and not merely for a collider.
           Child(*Child(area, "Points"), "JumpDown")->at("components")[1]["isTrigger"] = false;
         }); },
       "assets/maps/203/203: area 30102: its landing point has no trigger collider"},
      {"tomb_bounds_off_the_area",
       [](const fs::path& d) { EditTombArea(d, "30104", [](json& area) {
           // Shrinks the bounds to 4 units a side while the markers stay where they are, which
           // puts the exit outside.
           area["components"][0]["Size"] = json::array({4, 4, 4});
         }); },
       "assets/maps/203/203: area 30104: its exit lies outside its navigation bounds"},
      {"lead_without_path_follower",
       [](const fs::path& d) {
         const fs::path p = d / "game/prefab/lead_2/lead_2.prefab";
         json lead = Read(p);
         auto& cs = lead["components"];
         // Selects the component by type and not by position, so the case does not depend on the
         // order of the lead's components.
         cs.erase(std::remove_if(cs.begin(), cs.end(), [](const json& c) { return c["type"] == "PathFollower"; }),
                  cs.end());
         Write(p, lead);
       },
       "assets/game/prefab/lead_2/lead_2: has no path follower"},
      {"no_goods", [](const fs::path& d) { fs::remove(d / "game/vfx/drop_key.prefab"); },
       "assets/game/vfx/drop_key: the goods template is missing"},
      {"early_dead_complete",
       [](const fs::path& d) {
         const fs::path p = d / "game/anim/boss_01.anim";
         json set = Read(p);
         // Moves the clip's second event to 0.4 s. The report calls the gap to PlayDead less than
         // 0.25 s, so PlayDead itself must come later than 0.15 s; retiming that clip can make
         // this case stop failing as expected.
         for (auto& c : set["clips"])
           if (c["name"] == "dead") c["events"][1]["time"] = 0.4;
         Write(p, set);
       },
       "assets/game/anim/boss_01: clip \"dead\" ends less than 0.25 s after its PlayDead"},
      {"lead_off_master",
       [](const fs::path& d) {
         const fs::path p = d / "game/prefab/lead_3/lead_3.prefab";
         json lead = Read(p);
         // Changes only the layer name and leaves the lead's components and children as shipped.
         lead["layer"] = "Default";
         Write(p, lead);
       },
       "assets/game/prefab/lead_3/lead_3: is not on layer \"Master\""},
      {"lead_clip_without_blow",
       [](const fs::path& d) {
         const fs::path p = d / "game/anim/lead_2.anim";
         json set = Read(p);
         for (auto& c : set["clips"]) {
           if (c["name"] != "attack1") continue;
           auto& events = c["events"];
           // Strips the blow events from "attack1" alone. The other clips keep theirs, so the
           // report has to name the clip and the skill that plays it.
           events.erase(std::remove_if(events.begin(), events.end(),
                                       [](const json& e) { return e["function"] == "PlayAttackBoom"; }),
                        events.end());
         }
         Write(p, set);
       },
       "assets/game/anim/lead_2: school 2: clip \"attack1\" of skill 20001 lands no blow"},
      {"no_sound", [](const fs::path& d) { fs::remove(d / "game/audio/skill_1_1.wav"); },
       "names the missing sound \"skill_1_1\""},
      // Sprite names: one the configuration plants, one a template plants, one the code names
      // that its atlas lost.
      {"icon_in_no_atlas",
       [](const fs::path& d) {
         const fs::path p = d / "Csv/csv.json";
         json doc = Read(p);
         for (auto& item : doc["itemList"])
           if (item["itemId"] == 1003) item["iconName"] = "planted_icon";
         Write(p, doc);
       },
       "Csv/csv itemList 1003 iconName: names the sprite \"planted_icon\" that no atlas holds"},
      {"template_sprite_in_no_atlas",
       [](const fs::path& d) {
         const fs::path p = d / "game/ui/MoveJoyView.prefab";
         json view = Read(p);
         // Plants the name in a template's image component, so the report names the component and
         // field along with the view.
         Child(view, "mBg")->at("components")[0]["sprite"] = "planted_pad";
         Write(p, view);
       },
       "assets/game/ui/MoveJoyView Image.sprite: names the sprite \"planted_pad\" that no atlas holds"},
      {"code_sprite_gone",
       [](const fs::path& d) {
         const fs::path p = d / "AtlasIcon/ui_common.atlas";
         json atlas = Read(p);
         auto& sprites = atlas["sprites"];
         // Drops the sprite's entry from the atlas list and leaves the picture alone. The name is
         // requested by code, so the report begins with the place that uses it and not with an
         // asset path.
         sprites.erase(std::remove_if(sprites.begin(), sprites.end(),
                                      [](const json& s) { return s["name"] == "skillpoint"; }),
                       sprites.end());
         Write(p, atlas);
       },
       "the item cells' missing icon: names the sprite \"skillpoint\" that no atlas holds"},
      // The reward screens' templates and effects, and the chest opening's own sprite list.
      {"no_sign_in_effect", [](const fs::path& d) { fs::remove(d / "main/vfx/fx_signIn.prefab"); },
       "assets/main/vfx/fx_signIn: the template is missing or unreadable"},
      {"no_chest_page", [](const fs::path& d) { fs::remove(d / "main/ui/Main_BaoxiangView.prefab"); },
       "assets/main/ui/Main_BaoxiangView: the template is missing or unreadable"},
      {"chest_sprite_in_no_atlas",
       [](const fs::path& d) {
         const fs::path p = d / "main/ui/BaoxiangAwardView.prefab";
         json view = Read(p);
         // Replaces the sixth name in the list. The list must have at least that many entries, as
         // writing past its end would fill the gap with nulls.
         view["components"][0]["m_imgSpr"][5] = "planted_chest";
         Write(p, view);
       },
       "names the sprite \"planted_chest\" that no atlas holds"},
      // The tutorial: a closing strip renamed (the second part would never end), the battle tip's
      // gesture anchor gone, a gesture effect gone.
      {"closing_strip_renamed",
       [](const fs::path& d) {
         const fs::path p = d / "main/ui/PianTou2View.prefab";
         std::string text = Read(p).dump();
         // Works on the dumped text so that each occurrence changes, at whatever depth it stands.
         // The quotes belong to the search, which spares longer names that merely contain this
         // one. 14 is the 12 characters of the name plus its two quotes, and the loop ends because
         // the replacement no longer matches.
         for (size_t at = 0; (at = text.find("\"pinatouItem3\"", at)) != std::string::npos;) text.replace(at, 14, "\"pinatouItemX\"");
         Write(p, json::parse(text));
       },
       "assets/main/ui/PianTou2View names its second strip \"pinatouItemX\" where the end of the part expects \"pinatouItem3\""},
      {"no_gesture_anchor",
       [](const fs::path& d) {
         const fs::path p = d / "main/ui/ShouShiTipView.prefab";
         json view = Read(p);
         // Held in a std::function because a plain lambda cannot call itself by name. It walks the
         // whole tree, so the anchor is found at any depth.
         std::function<void(json&)> drop = [&](json& node) {
           // Leaves stop here; indexing "children" on them would add a null entry to the written
           // file.
           if (!node.contains("children")) return;
           auto& kids = node["children"];
           // Erases before descending, so the loop below visits only the children that remain.
           kids.erase(std::remove_if(kids.begin(), kids.end(), [](const json& c) { return c["name"] == "baquan"; }), kids.end());
           for (auto& c : kids) drop(c);
         };
         drop(view);
         Write(p, view);
       },
       "assets/main/ui/ShouShiTipView has no gesture anchor \"baquan\" under its battle tip"},
      {"no_gesture_effect", [](const fs::path& d) { fs::remove(d / "main/vfx/fx_yindao_dong2.prefab"); },
       "assets/main/vfx/fx_yindao_dong2 the template is missing or unreadable"},
  };
}

class BrokenAssetCopy : public testing::TestWithParam<BrokenCopy> {};

// Copies, breaks, checks and removes the folder. The checks are EXPECTs so that a failed one still
// lets the copy be removed at the end.
TEST_P(BrokenAssetCopy, IsCaughtWithItsAssetNamed) {
  const BrokenCopy& c = GetParam();
  const fs::path dir = CopyOfShippedAssets(c.name);
  c.breakIt(dir);
  int rc = 0;
  const std::string out = Check(dir, rc);
  EXPECT_EQ(rc, 1) << out;
  EXPECT_NE(out.find(c.expected), std::string::npos) << out;
  fs::remove_all(dir);
}

// Puts the case's own name in the test name in place of an index, for example
// AssetCheck/BrokenAssetCopy.IsCaughtWithItsAssetNamed/no_sound, so a single case can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(AssetCheck, BrokenAssetCopy, testing::ValuesIn(BrokenCopies()),
                         [](const testing::TestParamInfo<BrokenCopy>& info) { return std::string(info.param.name); });

// Damage to the files the game reads by name: each damaged file is named on a line of its own.
TEST(AssetCheck, EachUnreadableFileIsNamed) {
  // Overwrites every file with the given extension and returns the start of the line expected for
  // each, such as "assets/game/mat/lead_2.mat: ". Files are rewritten in place, so the folder's
  // entries stay the same while it is being walked.
  const auto garbage = [](const fs::path& d, const std::string& ext) {
    std::vector<std::string> named;
    for (const auto& e : fs::recursive_directory_iterator(d))
      if (e.is_regular_file() && e.path().extension() == ext) {
        std::ofstream(e.path(), std::ios::binary | std::ios::trunc) << "garbage\n";
        named.push_back("assets/" + e.path().lexically_relative(d).generic_string() + ": ");
      }
    return named;
  };
  // Keeps the first bytes of a file and drops the rest. A file no longer than the limit would come
  // back unchanged, so the limit has to be below the asset's size.
  const auto cut = [](const fs::path& p, size_t keep) {
    std::ifstream in(p, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the same path is opened again for truncation; the bytes are already in memory.
    in.close();
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes.substr(0, keep);
  };
  const struct {
    const char* name;
    // Does the damage and also returns what the report must say about it, which lets one case
    // expect many lines.
    std::function<std::vector<std::string>(const fs::path&)> plant;  // the lines expected, by their start
  } cases[] = {
      {"every material garbage", [&](const fs::path& d) { return garbage(d, ".mat"); }},
      {"every sound garbage", [&](const fs::path& d) { return garbage(d, ".wav"); }},
      {"a truncated view",
       [&](const fs::path& d) {
         // Cuts the JSON off in the middle, so it fails at reading. The next case stays valid JSON
         // and fails only when the view is built, hence the different message.
         cut(d / "game/ui/GameOverView.prefab", 200);
         return std::vector<std::string>{"assets/game/ui/GameOverView.prefab: the view template cannot be read"};
       }},
      {"a view naming an unknown component",
       [](const fs::path& d) {
         json view = Read(d / "main/ui/CommonHintView.prefab");
         view["components"].push_back({{"type", "NoSuchView"}});
         Write(d / "main/ui/CommonHintView.prefab", view);
         return std::vector<std::string>{"assets/main/ui/CommonHintView.prefab: the view template does not build"};
       }},
      {"a broken icon name list",
       [](const fs::path& d) {
         std::ofstream(d / "config/iconnames.json") << "[\"buff_103\", ";
         return std::vector<std::string>{"assets/config/iconnames.json: the icon name list is not a JSON array"};
       }},
      {"an icon atlas list with a blank name",
       [](const fs::path& d) {
         // The list itself is well formed; the fault is in its second entry, which the report
         // counts from zero as entry 1.
         std::ofstream(d / "config/atlasicon.json") << R"(["icon_buff", ""])";
         return std::vector<std::string>{"assets/config/atlasicon.json: the icon-atlas list entry 1 is not a name"};
       }},
      {"an atlas image cut short",
       [&](const fs::path& d) {
         // The picture is cut, but the line expected names the .atlas file that goes with it.
         cut(d / "AtlasIcon/icon_item.png", 100);
         return std::vector<std::string>{"assets/AtlasIcon/icon_item.atlas: the icon atlas cannot be read"};
       }},
      {"a sprite outside its atlas",
       [](const fs::path& d) {
         json atlas = Read(d / "AtlasIcon/icon_chest.atlas");
         // The file still parses; the sprite's position now lies far outside the picture.
         atlas["sprites"][0]["x"] = 100000;
         Write(d / "AtlasIcon/icon_chest.atlas", atlas);
         return std::vector<std::string>{"assets/AtlasIcon/icon_chest.atlas: the icon atlas is damaged"};
       }},
      {"a sound shorter than its header",
       [&](const fs::path& d) {
         // Leaves the header in place, which now promises more sound than the remaining bytes
         // hold.
         cut(d / "main/audio/click.wav", 60);
         return std::vector<std::string>{"assets/main/audio/click.wav: the sound is damaged"};
       }},
      {"a material of an unknown shader",
       [](const fs::path& d) {
         json mat = Read(d / "game/mat/lead_2.mat");
         mat["shader"] = "GameApp/Nothing";
         Write(d / "game/mat/lead_2.mat", mat);
         return std::vector<std::string>{"assets/game/mat/lead_2.mat: the material does not apply"};
       }},
      {"settings with an unknown video outcome",
       [](const fs::path& d) {
         json settings = Read(d / "config/settings.json");
         settings["advertisementService"]["outcome"] = "maybe";
         Write(d / "config/settings.json", settings);
         // Only the file name is pinned here, so the wording of the message may change freely.
         return std::vector<std::string>{"assets/config/settings.json: "};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The tag is the same for each case, and the folder is made anew every time, so damage from
    // one case cannot reach the next.
    const fs::path dir = CopyOfShippedAssets("files");
    const std::vector<std::string> expected = c.plant(dir);
    // An empty list would make the loop below pass without checking anything, for example if no
    // file with the extension existed.
    ASSERT_FALSE(expected.empty());
    int rc = 0;
    const std::string out = Check(dir, rc);
    EXPECT_EQ(rc, 1) << out;
    // A newline is put before both texts, so a match must begin a line, and the report's very
    // first line can match too. A file merely mentioned inside another file's line does not count.
    for (const std::string& line : expected) EXPECT_NE(("\n" + out).find("\n" + line), std::string::npos) << line << "\n" << out;
    fs::remove_all(dir);
  }
}

// Runs the real binary through the shell with its output discarded, so only the exit code counts.
// The arguments are not quoted, so paths must contain no spaces. A run ended by a signal gives -1,
// which cannot be confused with a real exit code.
int RunGame(const std::string& args) {
  const std::string cmd = std::string(GAME_BINARY) + " " + args + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Covers three exit codes: 0 for complete assets, 1 for a folder with a problem and 2 for a folder
// that does not exist. The first run names no folder, so the game falls back on its own.
TEST(AssetCheck, TheGameExitsCleanOnlyOnCompleteAssets) {
  EXPECT_EQ(RunGame("--check-assets"), 0);
  const fs::path dir = CopyOfShippedAssets("game_run");
  fs::remove(dir / "game/prefab/boss_02/boss_02.prefab");
  EXPECT_EQ(RunGame("--check-assets " + dir.string()), 1);
  EXPECT_EQ(RunGame("--check-assets " + (dir / "nowhere").string()), 2);
  fs::remove_all(dir);
}

}  // namespace

#include "app/GameOptions.h"

namespace {

// The word after the option is taken as the folder, but a following option is not swallowed: with
// "copy" and "--headless", the first becomes the folder and the second still takes effect.
TEST(AssetCheck, TheOptionTakesAnOptionalFolder) {
  std::string error;
  auto bare = ParseGameOptions({"--check-assets"}, error);
  ASSERT_TRUE(bare) << error;
  EXPECT_TRUE(bare->checkAssets);
  EXPECT_TRUE(bare->checkAssetsDir.empty());
  auto withDir = ParseGameOptions({"--check-assets", "copy", "--headless"}, error);
  ASSERT_TRUE(withDir) << error;
  EXPECT_EQ(withDir->checkAssetsDir, "copy");
  EXPECT_TRUE(withDir->headless);
}

}  // namespace
