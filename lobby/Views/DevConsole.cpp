/*
 * Turns a typed word and number into direct changes of the player's data. WordOfTitle, present in
 * all builds, maps a row title to its word; the rest exists only with the developer tools. Run
 * parses the number first and stops if it does not read, then opens one ledger action, passes the
 * trimmed, lower-cased word to Command and announces the sync. Command picks the branch by the
 * word and writes straight into the entities, which it reaches through the lobby data source.
 */
#include "lobby/Views/DevConsole.h"

#include <utility>

#include "framework/Common/DevTools.h"

namespace Game::Scripts::Game::UIViews::DevConsole {

namespace {
// Titles exist for part of the words only: the slot, skill, clearing and item words have none and
// must be typed.
constexpr std::pair<std::string_view, std::string_view> kTitles[] = {
    {"修改修为数量", "xw"},    {"修改灵玉数量", "ly"},    {"修改体力数量", "tl"},    {"修改角色等级", "xgdj"},
    {"修改通关章节", "xgzj"},  {"修改章节ID", "xgid"},    {"开放所有功能", "kfgn"},  {"无限刷副本", "wxfb"},
    {"添加同等级白装", "bai"}, {"添加同等级绿装", "lu"}, {"添加同等级蓝装", "lan"}, {"添加同等级紫装", "zi"},
    {"添加同等级橙装", "cheng"},
};
}  // namespace

// The title must match exactly; unlike the word given to Run, it is not trimmed.
std::string WordOfTitle(std::string_view title) {
  for (const auto& [t, word] : kTitles)
    if (t == title) return std::string(word);
  return {};
}

}  // namespace Game::Scripts::Game::UIViews::DevConsole

// Only builds with the developer tools carry the console.
#if GAME_DEV_TOOLS

#include <charconv>

#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataConfig/DataManager.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/FunctionOpenEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/MainWarEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Events.h"
#include "data/Manager/ItemManager.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Utilities/Logger.h"
#include "lobby/Events.h"

namespace Game::Scripts::Game::UIViews::DevConsole {

namespace {
using Framework::DataSource::Ledger;
using Framework::DataSource::LobbyDS;
using Framework::Manager::TipsManager;
using Framework::Utilities::Logger;
using Scripts::Entity::EquipmentComponentEntity;

// Strips spaces and tabs, not line breaks. The result is a view into the caller's text and must
// not outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Folds the ASCII letters A to Z and leaves other bytes alone, so UTF-8 text passes through
// unchanged.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The slots by their abbreviations, with the enhance and refine level fields.
struct SlotLevels {
  std::string_view abbreviation;
  uint32_t EquipmentComponentEntity::*enhance;
  uint32_t EquipmentComponentEntity::*refine;
};
// Pointers to members let one loop serve all slots: "qhtk" with 20 finds "tk" and sets
// qianghuaTouKui to 20, while "jltk" sets jinglianTouKui.
constexpr SlotLevels kSlots[] = {
    {"wq", &EquipmentComponentEntity::qianghuaWuQi, &EquipmentComponentEntity::jinglianWuQi},
    {"tk", &EquipmentComponentEntity::qianghuaTouKui, &EquipmentComponentEntity::jinglianTouKui},
    {"xj", &EquipmentComponentEntity::qianghuaXiongJia, &EquipmentComponentEntity::jinglianXiongJia},
    {"hw", &EquipmentComponentEntity::qianghuaYaoDai, &EquipmentComponentEntity::jinglianYaoDai},
    {"jz", &EquipmentComponentEntity::qianghuaHuShou, &EquipmentComponentEntity::jinglianHuShou},
    {"xz", &EquipmentComponentEntity::qianghuaXueZi, &EquipmentComponentEntity::jinglianXueZi},
};

constexpr std::pair<std::string_view, int> kQualities[] = {{"bai", 1}, {"lu", 2}, {"lan", 3}, {"zi", 4}, {"cheng", 5}};


// Writes the level to both the player and the level manager before the event goes out, so
// listeners find the two in agreement. The caller checks that the id is usable.
void MoveProgressTo(Scripts::Entity::PlayerEntity& player, int towerId) {
  player.leveId = towerId;
  if (auto* levels = Manager::GameLevelDataManager::Instance()) levels->SetCurrentLevelValue(towerId);
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(Framework::Events::Skill_Return);
}

void Command(const std::string& word, int32_t n) {
  auto* ds = LobbyDS::Instance();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  if (!player) {
    Logger::Error("developer console: no player data; \"" + word + "\" does nothing");
    return;
  }
  // The value for slot and skill levels. A number below 1 stands for the player's own level: at
  // level 35, "qhwq" with 0 gives 35 and with 12 gives 12. The other branches read n itself.
  const int32_t v = n >= 1 ? n : player->lvPlayer;
  if (word == "xw") {
    player->coinMagic = n;
  } else if (word == "ly") {
    player->coinJade = n;
  } else if (word == "tl") {
    player->coinPower = n;
  } else if (word == "xgdj") {
    // Levels outside 1 to 200 are dropped without a tip. A valid one is stored before the skill
    // refresh and the announcement that follow from it.
    if (n < 1 || n > 200) return;
    player->lvPlayer = n;
    player->ChangePlayerSkillType();
    Ledger::Announce(Framework::Events::RefreshMainPlayerForFight);
  } else if (word == "xgzj") {
    if (n < 1 || n > 10) {
      TipsManager::ShowSystemTips(kChapterRangeTip);
      return;
    }
    // The section number is turned into a tower row; a missing row or an id of 0 or less leaves
    // progress alone and shows the tip.
    const auto* next = Scripts::Entity::MainWarEntity::GetCsvTowerByEndOfSection(n);
    if (next && next->towerId > 0)
      MoveProgressTo(*player, next->towerId);
    else
      TipsManager::ShowSystemTips(kLastChapterTip);
  } else if (word == "xgid") {
    auto* data = Framework::DataConfig::DataManager::Instance();
    // The id is looked up before progress moves, so an unknown one cannot become the player's
    // level.
    const auto* row = data ? data->GetTowerById(n) : nullptr;
    if (row && row->towerId > 0)
      MoveProgressTo(*player, n);
    else
      TipsManager::ShowSystemTips(kBadLevelIdTip);
  } else if (word.size() == 4 && (word.starts_with("qh") || word.starts_with("jl"))) {
    // Two letters choose the field group and two the slot. A pair that is not in the table, as in
    // "qhab", changes nothing.
    auto* slots = ds->MainEquipmentComponent();
    for (const SlotLevels& slot : kSlots)
      if (slots && word.substr(2) == slot.abbreviation)
        slots->*(word.starts_with("qh") ? slot.enhance : slot.refine) = static_cast<uint32_t>(v);
  } else if (word.size() == 5 && word.starts_with("jnmj") && word[4] >= '1' && word[4] <= '4') {
    // The last character, checked to be 1 to 4, becomes the index: "jnmj3" gives 2, which is
    // skill_3.
    if (auto* skills = ds->skillData()) {
      int32_t* fields[] = {&skills->skill_1, &skills->skill_2, &skills->skill_3, &skills->skill_4};
      *fields[word[4] - '1'] = v;
    }
  } else if (word == "qkbb") {
    if (auto* bag = ds->mainBag()) bag->m_allItemList.clear();
  } else if (word == "qkzb") {
    if (auto* worn = ds->MainEquipment()) worn->ClearPlayerEquitpList();
  } else if (word == "wxfb") {
    if (auto* sundry = ds->mainSundry()) {
      sundry->canUseTimeShouWei = 100;
      sundry->canUseTimeShiLian = 100;
      sundry->canUseTimeZhenMoTa = 100;
      sundry->canUseTimeGuMu = 100;
    }
  } else if (word == "kfgn") {
    if (auto* features = ds->functionOpenEntity()) features->OpenAllFunction();
  } else if (word == "tjwp" || word == "tjzy") {
    // Here the number is an item id, not an amount: "tjwp" with 5 adds 1 of id 5, "tjzy" adds
    // 1000.
    if (auto* items = Manager::ItemManager::Instance()) items->AddPlayerCoinByID(n, word == "tjwp" ? 1 : 1000);
  } else {
    // The last branch takes the quality words; "lan" passes 3. A word that matches none falls
    // through without effect.
    for (const auto& [name, quality] : kQualities)
      if (word == name)
        if (auto* worn = ds->MainEquipment()) worn->SetPlayerEquitpList(quality);
  }
}

}  // namespace

std::optional<int32_t> ParseNumber(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return 0;
  if (text.front() == '+') {
    text.remove_prefix(1);
    // from_chars takes no leading plus, so it is removed above; without this test "+-5" would then
    // read as -5.
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be used up: "12a" stops early, a lone "+" has no digits and 2147483648
  // does not fit, so all three give none.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

bool Run(std::string_view word, std::string_view numberText) {
  const auto n = ParseNumber(numberText);
  if (!n) {
    Logger::Warning("developer console: \"" + std::string(numberText) + "\" is not a whole number; nothing done");
    return false;
  }
  {
    // The scope holds the command and the sync announcement together as one action; it opens after
    // the number has been accepted, so a refused one opens none.
    Ledger::Action action("developer console");
    Command(Lower(Trim(word)), *n);
    Ledger::Announce(Framework::Events::SyncMainPlayer);
  }
  return true;
}

}  // namespace Game::Scripts::Game::UIViews::DevConsole

#endif  // GAME_DEV_TOOLS
