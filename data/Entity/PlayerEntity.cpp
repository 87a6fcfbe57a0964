/*
 * Creates, loads and changes the player's saved record. registerByLocal fills a new record and
 * initByLocal prepares a stored one; the fight unit is not stored, so UpdateSkillWizardId rebuilds
 * it from wizardIdForLv. The currency methods test the amount first, then move the balance and,
 * for magic and jade, a lifetime total, and announce last. LevelUp does the same inside one ledger
 * action, together with the new level and unit.
 */
#include "data/Entity/PlayerEntity.h"

#include <algorithm>
#include <limits>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/StoreDamage.h"
#include "framework/Utilities/Utilities.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/UnlockTest.h"
#include "data/Events.h"
#include "engine/core/Engine.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/GameStatisticsManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Entity {
namespace {

using Framework::DataConfig::DataManager;
using Framework::Utilities::Logger;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// a + b for b >= 0, stopping at the 32-bit maximum.
int32_t SaturatingAdd(int32_t a, int32_t b) {
  // Added in 64 bits because signed 32-bit overflow is undefined: 2147483000 + 1000 gives
  // 2147484000 here, which is then cut to 2147483647.
  const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
  return sum > kMax ? kMax : static_cast<int32_t>(sum);
}

// Without a running engine the text is empty, so a stamp taken then is blank.
std::string NowText() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->clock().NowText() : std::string();
}

}  // namespace

const Framework::DataSource::Persist<PlayerEntity>& PlayerEntity::Schema() {
  // Built once, on the first call; later calls return the same object.
  static const auto schema = [] {
    Framework::DataSource::Persist<PlayerEntity> p;
    using P = PlayerEntity;
    // wizardEntity has no entry: it is derived from wizardIdForLv, which has one.
    p.Add("playerId", &P::playerId)
        .Add("lvPlayer", &P::lvPlayer)
        .Add("lvExp", &P::lvExp)
        .Add("coinMagic", &P::coinMagic)
        .Add("coinJade", &P::coinJade)
        .Add("coinPower", &P::coinPower)
        .Add("coinSkill", &P::coinSkill)
        .Add("lvTowerMain", &P::lvTowerMain)
        .Add("dailyCheck", &P::dailyCheck)
        .Add("dailyMagic", &P::dailyMagic)
        .Add("chestKey", &P::chestKey)
        .Add("wizardIdForLv", &P::wizardIdForLv)
        .Add("timeCreate", &P::timeCreate)
        .Add("timeDownLine", &P::timeDownLine)
        .Add("timeOnLine", &P::timeOnLine)
        .Add("maxCutCoinMagic", &P::maxCutCoinMagic)
        .Add("maxCutCoinJade", &P::maxCutCoinJade)
        .Add("maxGetCoinMagic", &P::maxGetCoinMagic)
        .Add("maxGetCoinJade", &P::maxGetCoinJade)
        .Add("playerName", &P::playerName)
        .Add("isShock", &P::isShock)
        .Add("redTip_player", &P::redTip_player)
        .Add("needVitality", &P::needVitality)
        .Add("leveId", &P::leveId)
        .Add("YinDaoNum", &P::YinDaoNum)
        .Add("CanTip_js", &P::CanTip_js)
        .Add("isVct", &P::isVct)
        .Add("vct_list", &P::vct_list)
        .Add("vct_signIn", &P::vct_signIn)
        .Add("vct_quest", &P::vct_quest)
        .Add("MusicVolume", &P::MusicVolume)
        .Add("SoundVolume", &P::SoundVolume);
    return p;
  }();
  return schema;
}

// Sets the saved fields only; wizardEntity is left untouched until UpdateSkillWizardId runs. The
// unit id 1001 follows the form LevelUp uses, level + school * 1000, here level 1 of school 1.
void PlayerEntity::registerByLocal() {
  playerId = std::to_string(Framework::Utilities::Utilities::GenerateRandomCode(6));
  lvPlayer = 1;
  lvExp = 0;
  coinMagic = 0;
  coinJade = 0;
  coinPower = 100;
  coinSkill = 0;
  lvTowerMain = 20000;
  dailyCheck = "0|0|0|0|0|0|0";
  dailyMagic = 20000;
  chestKey = 20000;
  wizardIdForLv = 1001;
  // Read once, so the three stamps of a new record are identical.
  const std::string now = NowText();
  timeCreate = now;
  timeDownLine = now;
  timeOnLine = now;
  maxCutCoinMagic = maxCutCoinJade = maxGetCoinMagic = maxGetCoinJade = 0;
  playerName = "Yumerin001";
  isShock = true;
  redTip_player = false;
  needVitality = 0;
  leveId = 0;
  YinDaoNum = 0;
  CanTip_js.clear();
  isVct = true;
  vct_list.clear();
  vct_signIn = vct_quest = engine::Vector3{0, 0, 0};
  MusicVolume = 0.8f;
  SoundVolume = 1.0f;
}

void PlayerEntity::initByLocal(const std::string& key) {
  // The base step comes first: the balance checks and the unit rebuild work on the fields as it
  // leaves them.
  UnitEntity::initByLocal(key);
  // No operation makes a balance negative; a saved one is damage and must not be played on.
  using Framework::DataSource::StoreDamage;
  StoreDamage::NotNegative(coinMagic, unitName, "coinMagic");
  StoreDamage::NotNegative(coinJade, unitName, "coinJade");
  StoreDamage::NotNegative(coinPower, unitName, "coinPower");
  timeOnLine = NowText();
  UpdateSkillWizardId(wizardIdForLv);
  Logger::Info("PlayerEntity initByLocal complete");
}

void PlayerEntity::disEventSyncMainPlayerUnit() const {
  // Inside a player action the event waits for its commit.
  Framework::DataSource::Ledger::Announce(Framework::Events::SyncMainPlayer);
}

// False means nothing changed and nothing was announced. Zero is accepted and does announce.
// Balance and total saturate separately, so one can stand at the maximum while the other still
// grows.
bool PlayerEntity::AddCoinMagic(int32_t value) {
  if (value < 0) return false;
  coinMagic = SaturatingAdd(coinMagic, value);
  maxGetCoinMagic = SaturatingAdd(maxGetCoinMagic, value);
  disEventSyncMainPlayerUnit();
  return true;
}

// The whole balance may be spent: with 50, a cut of 50 leaves 0 and a cut of 51 is refused. The
// test before the subtraction is what keeps the balance from going negative.
bool PlayerEntity::CutCoinMagic(int32_t value) {
  if (value < 0 || value > coinMagic) return false;
  coinMagic -= value;
  maxCutCoinMagic = SaturatingAdd(maxCutCoinMagic, value);
  disEventSyncMainPlayerUnit();
  return true;
}

bool PlayerEntity::AddCoinJade(int32_t value) {
  if (value < 0) return false;
  coinJade = SaturatingAdd(coinJade, value);
  maxGetCoinJade = SaturatingAdd(maxGetCoinJade, value);
  disEventSyncMainPlayerUnit();
  return true;
}

bool PlayerEntity::CutCoinJade(int32_t value) {
  if (value < 0 || value > coinJade) return false;
  coinJade -= value;
  maxCutCoinJade = SaturatingAdd(maxCutCoinJade, value);
  disEventSyncMainPlayerUnit();
  return true;
}

// Stamina keeps no lifetime total. The "Role_Strength" cap is not applied here, so this call can
// lift the balance above it; AddOfflinePower limits its amount beforehand.
bool PlayerEntity::AddCoinPower(int32_t value) {
  if (value < 0) return false;
  coinPower = SaturatingAdd(coinPower, value);
  disEventSyncMainPlayerUnit();
  Logger::Info("－－－－－－－－－－－－〉新增加体力" + std::to_string(value));
  return true;
}

bool PlayerEntity::CutCoinPower(int32_t value) {
  if (value < 0 || value > coinPower) return false;
  coinPower -= value;
  disEventSyncMainPlayerUnit();
  return true;
}

// With param1 2, param2 60000 and param4 100, 150000 ms make 2 whole periods and 4 stamina; the
// odd 30000 ms are dropped. A balance of 98 would receive only 2.
void PlayerEntity::AddOfflinePower(int64_t milliseconds) {
  const auto* row = DataManager::Instance()->GetCoefById("Role_Strength");
  if (!row) {
    Logger::Error("Tuning row \"Role_Strength\" is missing; no stamina for time away");
    return;
  }
  // Also guards the division below against a zero period.
  if (row->param2 <= 0) {
    Logger::Error("Tuning row \"Role_Strength\" has no stamina period (param2 " + std::to_string(row->param2) +
                  "); no stamina for time away");
    return;
  }
  const int64_t periods = milliseconds / row->param2;
  if (periods <= 0) return;
  int64_t amount = periods * static_cast<int64_t>(row->param1);
  if (coinPower + amount > row->param4) amount = static_cast<int64_t>(row->param4) - coinPower;
  // Clamped before the cast, which could otherwise turn an out-of-range amount into one of the
  // wrong sign.
  amount = std::clamp<int64_t>(amount, std::numeric_limits<int32_t>::min(), kMax);
  // Stamina already above the cap makes the amount negative, which is refused: it stays as it is.
  AddCoinPower(static_cast<int32_t>(amount));
}

// The result supplies the thousands of a unit row id. Before the lobby or its skill data exists,
// JinZhan stands in.
int32_t PlayerEntity::CurrentSchool() const {
  if (auto* lobby = Framework::DataSource::LobbyDS::Existing(); lobby && lobby->skillData()) {
    return static_cast<int32_t>(lobby->skillData()->MCurrentLeadSkillType);
  }
  return static_cast<int32_t>(LeadSkillType::JinZhan);
}

// The price is in the row of the level being bought: at level 5, row "6" is read, and in school 2
// the new unit is row 2006.
bool PlayerEntity::LevelUp() {
  const auto* row = DataManager::Instance()->GetLevelById(std::to_string(static_cast<int64_t>(lvPlayer) + 1));
  if (!row) return false;
  const int32_t cost = row->needXiuWei;
  // A negative price would add coins when subtracted. Both refusals come before the action opens,
  // so they leave nothing to undo.
  if (cost < 0 || coinMagic < cost) return false;
  // The price and the level land together.
  Framework::DataSource::Ledger::Action levelUp("level-up");
  coinMagic -= cost;
  maxCutCoinMagic = SaturatingAdd(maxCutCoinMagic, cost);
  // Raised before lvPlayer changes, but the open action holds the event until the commit, so
  // receivers find price and level both applied.
  disEventSyncMainPlayerUnit();
  lvPlayer += 1;
  // Needs the level already raised, since the unit id is built from it.
  UpdateSkillWizardId(lvPlayer + CurrentSchool() * 1000);
  levelUp.Close();
  if (auto* stats = Framework::Manager::GameStatisticsManager::Instance()) stats->UpdateInLineInfo();
  return true;
}

void PlayerEntity::UpdateSkillWizardId(int32_t id) {
  wizardIdForLv = id;
  const auto* row = DataManager::Instance()->GetWizardById(id);
  if (!row) Logger::Error("Unit row " + std::to_string(id) + " is missing; the lead fights with an empty unit");
  // Starts from a fresh unit so that no attribute of the previous one carries over.
  wizardEntity = WizardEntity();
  wizardEntity.InitFromCsv(row);
}

// Reads the school from the skill data, so the new school must be set there first. Only the id is
// changed and saved; wizardEntity is not rebuilt here.
void PlayerEntity::ChangePlayerSkillType() {
  wizardIdForLv = lvPlayer + CurrentSchool() * 1000;
  saveToLocal();
}

int32_t PlayerEntity::GetMainPlayerPower() const {
  const auto* weights = DataManager::Instance()->GetItemById(1000);
  if (!weights) {
    Logger::Error("Item 1000 (the combat-power weights) is missing; power counts as 0");
    return 0;
  }
  Entity block;
  block.InitFromJSON(weights->ToString());
  return Entity::GetEntityPower(&wizardEntity, &block);
}

// Refreshes redTip_player as well as returning it. The tip is on when the balance covers the next
// level's price, equality included; from level 200, or without a next row, it is off.
bool PlayerEntity::GetReTip_player() {
  bool on = false;
  if (lvPlayer < 200) {
    if (const auto* row = DataManager::Instance()->GetLevelById(std::to_string(lvPlayer + 1))) {
      on = coinMagic >= row->needXiuWei;
    }
  }
  redTip_player = on;
  return on;
}

bool PlayerEntity::GetIsCanUse_js() {
  return UnlockTest::Check("Function_Role", lvPlayer, UnlockTest::CurrentMainLine(), CanTip_js);
}

// This and playerDownLine change the stamp in memory only; neither saves the record.
void PlayerEntity::playerOnLine() { timeOnLine = NowText(); }
void PlayerEntity::playerDownLine() { timeDownLine = NowText(); }

}  // namespace Game::Scripts::Entity
