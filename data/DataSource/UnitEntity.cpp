#include "data/DataSource/UnitEntity.h"

#include <utility>

#include "data/DataSource/DsKey.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/SettingManager.h"
#include "data/DataSource/StoreDamage.h"
#include "data/DataSource/UnitEntityManger.h"
#include "framework/Utilities/Logger.h"

namespace Framework::DataSource {

UnitEntity::~UnitEntity() {
  if (UnitEntityManger* manager = UnitEntityManger::Existing()) manager->Forget(this);
}

void UnitEntity::initByLocal(const std::string& key) {
  unitName = key;
  copiesOf_ = CopiesOf::None;
  if (UnitEntityManger* manager = UnitEntityManger::Instance()) manager->AddUnit(this);
  SettingManager* settings = SettingManager::Instance();
  std::string text = settings->GetString(key, "");
  std::string other;
  if (text.empty() && !(other = settings->ValueText(key)).empty()) {
    // A number where the text should be reads as no text; it is damage, not a first run.
    RecoverFromDamagedText(other, "the stored value is a number, not a text");
  } else if (text.empty()) {
    registerByLocal();
    WriteDefaults();
  } else if (std::string error; !LoadText(text, error)) {
    RecoverFromDamagedText(text, error);
  } else {
    // What was read is what is stored: a save finds it changed only when the state differs from
    // it (or the text is in an older or foreign form), so an unchanged first save writes nothing.
    dataS = std::move(text);
  }
  yesInitComplete = true;
}

void UnitEntity::WriteDefaults() {
  // Inside a player-data load the loader writes every new entity in one transaction.
  if (UnitEntityManger* manager = UnitEntityManger::Existing(); manager && manager->HoldsFirstWrites()) return;
  saveToLocal();
}

bool UnitEntity::LoadText(const std::string& text, std::string& error) {
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "the text is not JSON";
    return false;
  }
  if (!j.is_object()) {
    error = "the text is not a JSON object";
    return false;
  }
  // "unitName" is not read: the key the entity was loaded under is the key it saves under.
  bool autoFlag = saveAuto;
  if (auto it = j.find("saveAuto"); it != j.end() && !it->is_null() && !Codec<bool>::Read(*it, autoFlag)) {
    error = "field \"saveAuto\" has the wrong type or range";
    return false;
  }
  if (!ReadFields(j, error)) return false;
  saveAuto = autoFlag;
  return true;
}

void UnitEntity::RecoverFromDamagedText(const std::string& text, const std::string& error) {
  const std::string backupKey = unitName + DsKey::CorruptSuffix;
  // Found first: the store's copy is taken before the backup below writes into it.
  StoreDamage::Report("Saved data \"" + unitName + "\" cannot be read (" + error +
                      "); starting it from defaults, the old text is kept under \"" + backupKey + "\"");
  // Committed on its own before anything may overwrite the original, even a held first write.
  if (!SettingManager::Instance()->SetString(backupKey, text)) {
    Utilities::Logger::Error("Saved data \"" + unitName +
                             "\": the backup could not be written; the old text is left in place untouched");
    saveBlocked_ = true;
  }
  registerByLocal();
  WriteDefaults();
}

std::string UnitEntity::getJsonS() const {
  std::string text;
  WriteJson(text);
  return text;
}

void UnitEntity::WriteJson(std::string& out) const {
  out.clear();
  engine::JsonWriter w(out);
  w.BeginObject();
  w.Key("unitName");
  w.String(unitName);
  w.Key("saveAuto");
  w.Bool(saveAuto);
  WriteFields(w);
  w.EndObject();
  if (w.invalidTexts() > 0 && !reportedInvalidText_) {
    reportedInvalidText_ = true;
    Utilities::Logger::Error("Saved data \"" + unitName +
                             "\" holds text that is not valid UTF-8; it is saved with replacement characters");
  }
}

bool UnitEntity::PrepareSave(std::string& text) const {
  const std::string* changed = ChangedText();
  if (!changed) return false;
  text = *changed;
  return true;
}

void UnitEntity::MarkSaved(std::string text) {
  dataS = std::move(text);
  copiesOf_ = copiesOf_ == CopiesOf::Printed && dataS == scratch_ ? CopiesOf::Saved : CopiesOf::None;
}

void UnitEntity::TakeCopies(CopiesOf what) const {
  copiedName_ = unitName;
  copiedAuto_ = saveAuto;
  copiesOf_ = CopyFields(copies_) ? what : CopiesOf::None;
}

bool UnitEntity::MatchesCopies() const {
  return copiesOf_ == CopiesOf::Saved && saveAuto == copiedAuto_ && unitName == copiedName_ && FieldsMatch(copies_);
}

const std::string* UnitEntity::ChangedText(Compare how) const {
  if (saveBlocked_ || unitName.empty()) return nullptr;
  if (how == Compare::Copies && MatchesCopies()) return nullptr;
  WriteJson(scratch_);
  if (scratch_ == dataS) {
    // Copies that still stand for the written text are kept: a state matching them prints to it.
    // Only the periodic save takes new ones, so the other saves cost what they did.
    if (copiesOf_ != CopiesOf::Saved) {
      if (how == Compare::Copies)
        TakeCopies(CopiesOf::Saved);
      else
        copiesOf_ = CopiesOf::None;
    }
    return nullptr;
  }
  TakeCopies(CopiesOf::Printed);
  return &scratch_;
}

void UnitEntity::MarkChangedTextSaved() {
  // Room to grow, so a text a few characters longer next time is copied without allocating.
  if (dataS.capacity() < scratch_.size()) dataS.reserve(scratch_.size() + scratch_.size() / 4);
  dataS.assign(scratch_);
  copiesOf_ = copiesOf_ == CopiesOf::Printed ? CopiesOf::Saved : CopiesOf::None;
}

bool UnitEntity::saveToLocal() {
  // Inside a player action its commit writes every changed entity together with the rest of it.
  if (Ledger* ledger = Ledger::Existing(); ledger && ledger->IsOpen()) return false;
  std::string text;
  if (!PrepareSave(text)) return false;
  // The last text is noted only once it is stored, so a failed write is tried again next time.
  if (!SettingManager::Instance()->SetString(unitName, text)) {
    Utilities::Logger::Error("Saving \"" + unitName + "\" failed; it will be tried again at the next save");
    return false;
  }
  MarkSaved(std::move(text));
  return true;
}

void UnitEntity::addEntityForFightByS(const std::string& key, const std::string& text) {
  Game::Scripts::Entity::Entity block;
  block.InitFromJSON(text);
  dicEntity[key] = std::move(block);
}

Game::Scripts::Entity::Entity UnitEntity::countEntityForFight() const {
  Game::Scripts::Entity::Entity sum;
  for (const auto& [key, block] : dicEntity) Game::Scripts::Entity::Entity::AddEntityToAnother(&block, &sum);
  return sum;
}

}  // namespace Framework::DataSource
