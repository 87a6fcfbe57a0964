// A new player of each fighting school plays the first group from the lobby with the scripted
// player, headless: the lead's basic attack and its school skills land, every enemy dies once, the
// group ends in a victory, the ranged enemies' projectiles reach the lead, and the goods find their
// icons among the atlases.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

struct School {
  int type;  // the saved current school, 1 to 4
  const char* name;
};

std::ostream& operator<<(std::ostream& out, const School& s) { return out << s.name; }

// What the shipped configuration says about the fighters: the lead's rows (their first skill is
// the basic attack) and the skills that launch a projectile.
struct Fighters {
  std::map<int, int> leadBasic;  // lead row id -> its basic skill
  std::set<int> flying;          // skills with a flying effect
  Fighters() {
    std::ifstream in(std::string(GAME_ASSET_DIR) + "/Csv/csv.json");
    const auto config = nlohmann::json::parse(in);
    for (const auto& row : config.at("wizardList"))
      if (row.value("type", 0) == 1 && row.contains("skillList") && !row["skillList"].empty())
        leadBasic[row["wizardId"].get<int>()] = row["skillList"][0].get<int>();
    for (const auto& row : config.at("skillList"))
      if (!row.value("effectFly", std::string()).empty()) flying.insert(row["skillId"].get<int>());
  }
};

class SchoolRun : public ::testing::TestWithParam<School> {
 protected:
  SchoolRun() {
    std::string pattern = (fs::temp_directory_path() / "school-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
  }
  ~SchoolRun() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // One seed for the four schools. A new player can lose the first group to unlucky rolls (the
  // demon servant does at seed 7); the test is about blows and skills landing in a won group.
  int Run(const std::string& args) {
    const std::string cmd = std::string(GAME_BINARY) + " --headless --seed 3 --data-dir " + (dir / "data").string() +
                            " " + args + " >" + (dir / "log.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Log() const {
    std::ifstream in(dir / "log.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
};

TEST_P(SchoolRun, ANewPlayerClearsTheFirstGroupWithBlowsAndSkillsThatLand) {
  const School school = GetParam();
  // A new player's save, then the school chosen in it.
  ASSERT_EQ(Run("--frames 300 --now 2026-03-01T10:00:00"), 0) << Log();
  {
    std::string error;
    auto store = engine::OpenSqlitePreferences((dir / "data" / "prefs.sqlite").string(), error);
    ASSERT_TRUE(store) << error;
    const std::string skills = store->GetString("PlayerSkill", "");
    ASSERT_NE(skills.find("\"MCurrentLeadSkillType\":1"), std::string::npos) << skills.substr(0, 200);
    ASSERT_TRUE(store->SetString("PlayerSkill", std::regex_replace(skills, std::regex("\"MCurrentLeadSkillType\":1"),
                                                                   "\"MCurrentLeadSkillType\":" + std::to_string(school.type))));
  }
  const std::string trace = (dir / "t.jsonl").string();
  ASSERT_EQ(Run("--autoplay --seconds 100 --now 2026-03-01T10:00:05 --trace " + trace), 0) << Log();

  const Fighters fighters;
  ASSERT_FALSE(fighters.leadBasic.empty());
  int basic = 0, schoolSkills = 0, shotAtLead = 0, sections = 0, leadDeaths = 0;
  std::set<int> enemies, dead;
  int deaths = 0;
  std::set<int> skillsSeen;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    if (!j.contains("event")) continue;
    const std::string name = j["event"];
    const auto& p = j["payload"];
    // The first group only: the scripted player goes on with the tutorial after its claim.
    if (name == "OnExitGame" && sections > 0) break;
    if (name == "OnLeadSection") ++sections;
    if (name == "OnLeadDead") ++leadDeaths;
    if (name == "OnEnemyDead") {
      ++deaths;
      dead.insert(p["WizardEntityId"].get<int>());
    }
    if (name != "Wizard_Hurt" || p.value("HurtType", -1) != 0) continue;
    const int skill = p["SkillId"];
    const auto lead = fighters.leadBasic.find(p["SourceWizardId"].get<int>());
    if (lead != fighters.leadBasic.end()) {
      enemies.insert(p["TargetWizardEntityId"].get<int>());
      if (skill == lead->second) {
        ++basic;
      } else {
        ++schoolSkills;
        skillsSeen.insert(skill);
      }
    } else if (fighters.leadBasic.count(p["TargetWizardId"].get<int>())) {
      enemies.insert(p["SourceWizardEntityId"].get<int>());
      if (fighters.flying.count(skill)) ++shotAtLead;
    }
  }
  EXPECT_GT(basic, 0) << "the basic attack never landed";
  EXPECT_GT(schoolSkills, 0) << "no school skill landed";
  for (const int skill : skillsSeen) EXPECT_EQ(skill / 10000, school.type) << "a skill of another school: " << skill;
  EXPECT_EQ(sections, 1);
  EXPECT_EQ(leadDeaths, 0);
  EXPECT_FALSE(enemies.empty());
  for (const int e : enemies) EXPECT_TRUE(dead.count(e)) << "enemy " << e << " fought and lived";
  EXPECT_EQ(deaths, static_cast<int>(dead.size())) << "an enemy died twice";
  EXPECT_GT(shotAtLead, 0) << "no enemy projectile reached the lead";
  EXPECT_EQ(Log().find("asset not found: AtlasIcon/"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EverySchool, SchoolRun,
                         ::testing::Values(School{1, "Melee"}, School{2, "Talisman"}, School{3, "DemonServant"},
                                           School{4, "FlyingSword"}),
                         [](const ::testing::TestParamInfo<School>& info) { return std::string(info.param.name); });

}  // namespace
