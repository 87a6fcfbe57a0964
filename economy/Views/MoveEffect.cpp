/*
 * Pays out a reward record and shows it as icons flying to their counters, then closes itself from
 * Update. Show credits the record if it is still owed and starts a run; StartRun resets the
 * counts, launches the icons and arms a two-step timer that Update counts down. Landings come back
 * through ReturnObject, which hides the icon for reuse. run_ ties a landing to its run, so
 * completions left over from a replaced run are ignored.
 */
#include "economy/Views/MoveEffect.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/DataSource/Ledger.h"
#include "data/Entity/SkillEarnings.h"
#include "data/Events.h"
#include "data/Manager/ItemManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "screens/Views/RewardPopUp.h"

using Game::Scripts::Entity::SkillEarnings;
using Game::Scripts::Game::UIViews::RewardPopUp;
using Framework::Utilities::Logger;

const engine::FieldTable& MoveEffect::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<MoveEffect>()
                                              .Field("m_magic", &MoveEffect::m_magic)
                                              .Field("m_jade", &MoveEffect::m_jade)
                                              .Field("m_power", &MoveEffect::m_power)
                                              .Field("m_magicIcon", &MoveEffect::m_magicIcon)
                                              .Field("m_jadeIcon", &MoveEffect::m_jadeIcon)
                                              .Field("m_powerIcon", &MoveEffect::m_powerIcon)
                                              .Field("m_magicPoolTransform", &MoveEffect::m_magicPoolTransform)
                                              .Field("m_jadePoolTransform", &MoveEffect::m_jadePoolTransform)
                                              .Field("m_powerPoolTransform", &MoveEffect::m_powerPoolTransform);
  return table;
}

void MoveEffect::Show() {
  BaseView::Show();
  shown_ = true;
  gameObject()->SetAsLastSibling();
  static const SkillEarnings kNothing;
  const SkillEarnings* shown = RewardPopUp::Record();
  // Credited at most once: a record shown a second time, or one its payer has already credited
  // with its own save, only flies.
  if (auto record = RewardPopUp::TakeForCredit()) Credit(*record);
  // With no record the run uses a default-constructed one, so the timer still starts and the view
  // still closes itself.
  StartRun(shown ? *shown : kNothing);
}

void MoveEffect::Credit(const SkillEarnings& record) {
  // One action: a kill lands the whole record or none of it.
  Framework::DataSource::Ledger::Action credit("reward fly-in");
  if (auto* items = Game::Scripts::Game::Manager::ItemManager::Instance()) items->CreditEarnings(record);
}

// spare_ holds clones both in flight and idle, told apart by the active flag: an inactive one
// under the same parent is reused, and a new clone is made when none is found. Null means the icon
// or parent is missing or the clone failed.
engine::GameObject* MoveEffect::TakeIcon(engine::GameObject* icon, engine::GameObject* parent) {
  if (!icon || !parent) return nullptr;
  icon->SetActive(false);
  for (auto& ref : spare_)
    if (auto* go = ref.get(); go && !go->activeSelf() && go->parent() == parent) {
      go->SetActive(true);
      return go;
    }
  engine::GameObject* go = engine::Templates::Clone(icon, parent);
  if (!go) return nullptr;
  go->SetActive(true);
  spare_.emplace_back(go);
  return go;
}

void MoveEffect::StartRun(const SkillEarnings& shown) {
  // Raised before old icons are hidden and reused: a late completion from the previous run then
  // fails the run check and cannot hide an icon this run has taken.
  ++run_;
  flying_ = landed_ = 0;
  // Icons still flying from a run this one replaces go back to their pools.
  for (auto& ref : spare_)
    if (auto* go = ref.get()) go->SetActive(false);
  if (auto* sound = Framework::Manager::SoundManager::Existing())
    sound->PlayClickSound(Framework::Utilities::AssetUtility::GetSoundPath("main", "item_fly"));
  struct Lane {
    int amount;
    const char* name;
    engine::GameObject* icon;
    engine::GameObject* parent;
    engine::GameObject* target;
  };
  const Lane lanes[] = {
      {shown.magicNum, "magic", m_magicIcon.get(), m_magicPoolTransform.get(), m_magic.get()},
      {shown.jadeNum, "jade", m_jadeIcon.get(), m_jadePoolTransform.get(), m_jade.get()},
      {shown.powerNum, "power", m_powerIcon.get(), m_powerPoolTransform.get(), m_power.get()},
  };
  // The amount decides whether a currency flies, not how many icons it gets: magic 50, jade 0 and
  // power 3 give 4 waves of 2, so 8 icons. The waves start together, each from its own point in
  // path1.
  for (int r = 0; r < 4; ++r) {
    for (const Lane& lane : lanes) {
      if (lane.amount <= 0 || !lane.target) continue;
      engine::GameObject* go = TakeIcon(lane.icon, lane.parent);
      if (!go) continue;
      go->SetName(lane.name);
      go->transform()->SetPosition(path1[static_cast<size_t>(r)]);
      ++flying_;
      const uint64_t run = run_;
      engine::tw::Move(go->transform(), lane.target->transform()->position(), kFlight)
          .SetEase(engine::Ease::OutQuad)
          .OnComplete([self = engine::Ref<MoveEffect>(this), icon = engine::Ref<engine::GameObject>(go), r, run] {
            if (auto* view = self.get(); view && view->run_ == run) view->ReturnObject(icon.get(), r);
          });
    }
  }
  step_ = 1;
  wait_ = kWaitForSeconds;
}

void MoveEffect::Update() {
  if (step_ == 0) return;
  wait_ -= engine::Time::deltaTime();
  if (wait_ > 0) return;
  if (step_ == 1) {
    if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(Framework::Events::SyncMainPlayer);
    step_ = 2;
    // Adding instead of assigning carries the overshoot over: with wait_ at -0.02 the next wait is
    // 0.78 s, so late frames do not add up.
    wait_ += kWaitFor;
    return;
  }
  // Back to idle first, so a further Update does not ask for the close again.
  step_ = 0;
  Framework::Manager::CloseView(Key);
}

// Accepts just the three names StartRun gives its icons; a null or otherwise named object leaves
// the counts alone. A landing moves one from flying_ to landed_, so within a run their sum stays
// the number launched.
void MoveEffect::ReturnObject(engine::GameObject* icon, int wave) {
  if (!icon) return;
  const std::string& name = icon->name();
  if (name != "magic" && name != "jade" && name != "power") return;
  icon->SetActive(false);
  --flying_;
  ++landed_;
  Logger::Info(name + " landed (wave " + std::to_string(wave) + ")");
}
