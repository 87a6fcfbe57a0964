#include "data/DataSource/UnitEntityManger.h"

#include <algorithm>
#include <utility>

#include "data/DataSource/Ledger.h"
#include "data/DataSource/SettingManager.h"
#include "data/DataSource/UnitEntity.h"
#include "engine/time/Time.h"
#include "framework/Utilities/Logger.h"

namespace Framework::DataSource {

void UnitEntityManger::OnCreated() {
  MonoSingleton::OnCreated();
  _mUnitEntityList.clear();
  extraSaves_.clear();
  _elapseTime = 0;
}

void UnitEntityManger::AddUnit(UnitEntity* entity) {
  if (!entity || GetUnitEntity(entity->unitName)) return;
  _mUnitEntityList.push_back(entity);
}

UnitEntity* UnitEntityManger::GetUnitEntity(const std::string& key) const {
  for (UnitEntity* e : _mUnitEntityList) {
    if (e->unitName == key) return e;
  }
  return nullptr;
}

void UnitEntityManger::DeleteUnit(const std::string& key) {
  auto it = std::find_if(_mUnitEntityList.begin(), _mUnitEntityList.end(),
                         [&](const UnitEntity* e) { return e->unitName == key; });
  if (it != _mUnitEntityList.end()) _mUnitEntityList.erase(it);
}

void UnitEntityManger::Forget(const UnitEntity* entity) {
  std::erase(_mUnitEntityList, entity);
}

UnitEntityManger::SaveResult UnitEntityManger::Save(const std::vector<UnitEntity*>& units,
                                                    const std::function<bool(engine::PreferenceStore&)>& alsoWrite) {
  std::vector<std::pair<UnitEntity*, std::string>> pending;
  for (UnitEntity* e : units) {
    std::string text;
    if (e && e->PrepareSave(text)) pending.emplace_back(e, std::move(text));
  }
  if (pending.empty() && !alsoWrite) return {};
  const bool ok = SettingManager::Instance()->Batch([&](engine::PreferenceStore& store) {
    if (alsoWrite && !alsoWrite(store)) return false;
    for (const auto& [e, text] : pending) {
      if (!store.SetString(e->unitName, text)) return false;
    }
    return true;
  });
  if (!ok) {
    Utilities::Logger::Error("Saving the player data failed; nothing was changed, it will be tried again");
    return {0, false};
  }
  for (auto& [e, text] : pending) e->MarkSaved(std::move(text));
  return {pending.size(), true};
}

size_t UnitEntityManger::SaveUnits(const std::vector<UnitEntity*>& units) { return Save(units).written; }

UnitEntityManger::FirstWriteHold::FirstWriteHold() {
  if (UnitEntityManger* manager = Instance()) ++manager->firstWriteHolds_;
}

UnitEntityManger::FirstWriteHold::~FirstWriteHold() {
  if (UnitEntityManger* manager = Existing(); manager && manager->firstWriteHolds_ > 0) --manager->firstWriteHolds_;
}

void UnitEntityManger::AddExtraSave(ExtraSave save) {
  if (save.due && save.write) extraSaves_.push_back(std::move(save));
}

UnitEntityManger::SaveResult UnitEntityManger::SaveEverything() {
  std::vector<const ExtraSave*> due;
  for (const ExtraSave& extra : extraSaves_) {
    if (extra.due()) due.push_back(&extra);
  }
  Ledger* ledger = Ledger::Existing();
  const bool pending = ledger && ledger->HasPending();
  if (due.empty() && !pending) return Save(_mUnitEntityList);
  const SaveResult result = Save(_mUnitEntityList, [&](engine::PreferenceStore& store) {
    // The values first: an entity text written in the same transaction wins over a stale one.
    if (pending && !ledger->WritePending(store)) return false;
    for (const ExtraSave* extra : due) {
      if (!extra->write(store)) return false;
    }
    return true;
  });
  if (result.ok) {
    if (pending) ledger->PendingLanded();
    for (const ExtraSave* extra : due) {
      if (extra->landed) extra->landed();
    }
  }
  return result;
}

size_t UnitEntityManger::SaveAll() {
  if (Ledger* ledger = Ledger::Existing(); ledger && ledger->IsOpen()) return 0;
  return SaveEverything().written;
}

void UnitEntityManger::AutoSaveTick(float deltaTime) {
  _elapseTime += deltaTime;
  if (_elapseTime > kAutoSaveSeconds) {
    if (!_mUnitEntityList.empty() || !extraSaves_.empty()) SaveAll();
    _elapseTime = 0;
  }
}

void UnitEntityManger::SaveOnFocusLoss(bool focus) {
  if (!focus) SaveAll();
}

void UnitEntityManger::Update() { AutoSaveTick(engine::Time::deltaTime()); }
void UnitEntityManger::OnApplicationFocus(bool focus) { SaveOnFocusLoss(focus); }
// The application root saves at quit too; a second save finds nothing changed. An action still
// waiting (a claim not made) is settled first, so what it holds lands whole.
void UnitEntityManger::OnApplicationQuit() {
  if (Ledger* ledger = Ledger::Existing()) ledger->SettleAll(Ledger::SettleReason::Quit);
  SaveAll();
}

}  // namespace Framework::DataSource
