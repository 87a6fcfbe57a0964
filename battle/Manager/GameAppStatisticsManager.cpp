/*
 * Keeps two running damage totals and carries them between the preference store and memory. Init
 * adds the stored values to the totals in memory, subscribes to wizard hits and hands three
 * callbacks to the entity saver. Each hit changes only memory; the callbacks then compare, write
 * and confirm the totals when a save runs. They share one block of state, in which a difference
 * between the current and the stored pair means there is something to write.
 */
#include "battle/Manager/GameAppStatisticsManager.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "battle/Events.h"
#include "data/DataSource/SettingManager.h"
#include "data/DataSource/UnitEntityManger.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Manager {

namespace {

using Framework::Utilities::Logger;

// Marks a typed read that found no value of that type.
constexpr const char* kNoText = "\x01";

// Drops the fraction towards zero: 12.9 gives 12 and -12.9 gives -12. NaN and out-of-range values
// are handled first, because casting them to an integer is undefined behaviour.
int64_t Truncate(float value) {
  if (std::isnan(value)) return 0;
  // 2^63 is exact as a float; anything at or beyond it saturates.
  constexpr float kLimit = 9223372036854775808.0f;
  if (value >= kLimit) return std::numeric_limits<int64_t>::max();
  if (value <= -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  // Two numbers overflow only when their signs agree, so the sign of b alone tells which limit was
  // passed.
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return sum;
}

}  // namespace

int64_t GameAppStatisticsManager::ReadTotal(const Framework::DataSource::ISetting& store, const std::string& key, bool& isText,
                                            bool& damaged) {
  isText = false;
  damaged = false;
  if (!store.HasKey(key)) return 0;
  const std::string text = store.GetString(key, kNoText);
  if (text != kNoText) {
    isText = true;
    // Empty text counts as a valid text form worth 0, so it is not reported as damaged.
    if (text.empty()) return 0;
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be one number: "12x" stops before the end and a value beyond 64 bits
    // sets an error, so both are rejected.
    if (ec == std::errc() && ptr == end) return value;
    Logger::Error("The damage total under \"" + key + "\" is no integer (\"" + text + "\"); it starts again from 0");
    isText = false;
    damaged = true;
    return 0;
  }
  // NaN as the default marks that no float was found; the integer read is the last resort.
  const float asFloat = store.GetFloat(key, std::numeric_limits<float>::quiet_NaN());
  if (!std::isnan(asFloat)) return Truncate(asFloat);
  return store.GetInt(key, 0);
}

void GameAppStatisticsManager::Init() {
  // A second run would add the stored totals to themselves and register the listener and save
  // callbacks again.
  if (_isInit) return;
  auto* bus = Framework::Manager::EventManager::Instance();
  if (bus) bus->AddListener(Framework::Events::OnWizardHurt, this, &GameAppStatisticsManager::OnWizardHurt);

  if (auto* settings = Framework::DataSource::SettingManager::Instance()) {
    const Framework::DataSource::ISetting* store = settings;
    bool enemyText = false, leadText = false, enemyDamaged = false, leadDamaged = false;
    // A total read here adds to whatever was counted before Init (nothing, in the game).
    totals_->current.enemy =
        SaturatingAdd(totals_->current.enemy, ReadTotal(*store, kEnemyTotalKey, enemyText, enemyDamaged));
    totals_->current.lead = SaturatingAdd(totals_->current.lead, ReadTotal(*store, kLeadTotalKey, leadText, leadDamaged));
    // Damaged text is kept aside before the next save overwrites it.
    for (const auto& [key, damaged] : {std::pair{kEnemyTotalKey, enemyDamaged}, std::pair{kLeadTotalKey, leadDamaged}}) {
      if (damaged) settings->SetString(std::string(key) + ".corrupt", settings->GetString(key));
    }
    // A missing key needs no conversion, so it passes as text. If either total is in another form
    // or damaged, the stored pair stays empty.
    const bool bothText = (enemyText || !store->HasKey(kEnemyTotalKey)) && (leadText || !store->HasKey(kLeadTotalKey));
    if (bothText) totals_->stored = totals_->current;
  }

  if (auto* saver = Framework::DataSource::UnitEntityManger::Instance()) {
    std::weak_ptr<Totals> weak = totals_;
    saver->AddExtraSave({
        [weak] {
          auto t = weak.lock();
          // An empty stored pair differs from every current pair, so older or damaged values get
          // rewritten even without a new hit.
          return t && t->stored != t->current;
        },
        [weak](engine::PreferenceStore& s) {
          auto t = weak.lock();
          if (!t) return true;
          // The snapshot is what the last callback confirms. If a total changes after this point,
          // it still differs from the stored pair and is written by a later save.
          t->writing = t->current;
          // Keys made once: the periodic save of a battle's totals allocates nothing.
          static const std::string enemyKey(kEnemyTotalKey), leadKey(kLeadTotalKey);
          return s.SetString(enemyKey, std::to_string(t->writing.enemy)) &&
                 s.SetString(leadKey, std::to_string(t->writing.lead));
        },
        [weak] {
          if (auto t = weak.lock()) t->stored = t->writing;
        },
    });
  } else {
    Logger::Error("GameAppStatisticsManager::Init without the entity saver; the damage totals are not saved");
  }
  _isInit = true;
}

// The hit's target picks the total: damage on the lead goes to the enemy total, anything else to
// the lead total.
void GameAppStatisticsManager::OnWizardHurt(const EventArgs::WizardHurtEventArgs& e) {
  if (!e.HurtEventArgs) return;
  const int64_t number = e.HurtEventArgs->Number;
  if (e.IsLead)
    totals_->current.enemy = SaturatingAdd(totals_->current.enemy, number);
  else
    totals_->current.lead = SaturatingAdd(totals_->current.lead, number);
}

}  // namespace Game::Scripts::Game::Manager
