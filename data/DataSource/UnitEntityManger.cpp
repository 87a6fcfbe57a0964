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
                                                    const std::function<bool(engine::PreferenceStore&)>& alsoWrite,
                                                    Commit how) {
  // The changed entities and their texts, which each entity holds until its next comparison; the
  // list's storage is reused, so the periodic save of a few changes allocates nothing here.
  static std::vector<std::pair<UnitEntity*, const std::string*>> shared;
  static int depth = 0;
  std::vector<std::pair<UnitEntity*, const std::string*>> own;  // a save made inside another's writes
  auto& pending = depth == 0 ? shared : own;
  struct Depth {
    Depth() { ++depth; }
    ~Depth() { --depth; }
  } inSave;
  pending.clear();
  // The periodic save trusts the copies of each entity's fields: an unchanged entity costs a
  // comparison of values, not a print. The saves that must not miss anything (actions, focus
  // loss, quit) print every entity.
  const UnitEntity::Compare compare = how == Commit::Behind ? UnitEntity::Compare::Copies : UnitEntity::Compare::Text;
  for (UnitEntity* e : units) {
    const std::string* text = e ? e->ChangedText(compare) : nullptr;
    if (text && std::none_of(pending.begin(), pending.end(), [e](const auto& p) { return p.first == e; }))
      pending.emplace_back(e, text);
  }
  if (pending.empty() && !alsoWrite) return {};
  auto writes = [&alsoWrite, &pending](engine::PreferenceStore& store) {
    if (alsoWrite && !alsoWrite(store)) return false;
    for (const auto& [e, text] : pending) {
      if (!store.SetString(e->unitName, *text)) return false;
    }
    return true;
  };
  SettingManager* settings = SettingManager::Instance();
  const bool ok = how == Commit::Behind ? settings->HandOver(writes) : settings->Batch(writes);
  if (!ok) {
    Utilities::Logger::Error("Saving the player data failed; nothing was changed, it will be tried again");
    return {0, false};
  }
  for (const auto& [e, text] : pending) e->MarkChangedTextSaved();
  const size_t written = pending.size();
  pending.clear();
  return {written, true};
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

UnitEntityManger::SaveResult UnitEntityManger::SaveEverything(Commit how) {
  due_.clear();
  for (const ExtraSave& extra : extraSaves_) {
    if (extra.due()) due_.push_back(&extra);
  }
  Ledger* ledger = Ledger::Existing();
  const bool pending = ledger && ledger->HasPending();
  if (due_.empty() && !pending) return Save(_mUnitEntityList, {}, how);
  // One reference in the function, so handing it over needs no storage of its own.
  struct Extras {
    UnitEntityManger* self;
    Ledger* ledger;
    bool pending;
  } extras{this, ledger, pending};
  const SaveResult result = Save(
      _mUnitEntityList,
      [&extras](engine::PreferenceStore& store) {
        // The values first: an entity text written in the same transaction wins over a stale one.
        if (extras.pending && !extras.ledger->WritePending(store)) return false;
        for (const ExtraSave* extra : extras.self->due_) {
          if (!extra->write(store)) return false;
        }
        return true;
      },
      how);
  if (result.ok) {
    if (pending) ledger->PendingLanded();
    for (const ExtraSave* extra : due_) {
      if (extra->landed) extra->landed();
    }
  }
  return result;
}

size_t UnitEntityManger::SaveAll(Commit how) {
  if (Ledger* ledger = Ledger::Existing(); ledger && ledger->IsOpen()) return 0;
  return SaveEverything(how).written;
}

void UnitEntityManger::AutoSaveTick(float deltaTime) {
  _elapseTime += deltaTime;
  if (_elapseTime > kAutoSaveSeconds) {
    if (!_mUnitEntityList.empty() || !extraSaves_.empty()) SaveAll(Commit::Behind);
    _elapseTime = 0;
  }
}

void UnitEntityManger::SaveOnFocusLoss(bool focus) {
  if (!focus) SaveAll();
}

void UnitEntityManger::Update() { AutoSaveTick(engine::Time::deltaTime()); }
void UnitEntityManger::OnApplicationFocus(bool focus) { SaveOnFocusLoss(focus); }
// The application root saves at quit too; a second save finds nothing changed. An action still
// waiting (a claim not made) is settled first, so what it holds lands whole. The quit save
// commits before it returns, after whatever the writer still held.
void UnitEntityManger::OnApplicationQuit() {
  if (Ledger* ledger = Ledger::Existing()) ledger->SettleAll(Ledger::SettleReason::Quit);
  SaveAll();
  if (SettingManager* settings = SettingManager::Instance()) settings->Store().Drain();
}

}  // namespace Framework::DataSource
