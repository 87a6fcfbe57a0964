#pragma once
// Base of the persisted entities. Each keeps its state as one compact JSON text under its key:
// "unitName", "saveAuto", then the entity's own fields in declaration order. It loads from the
// key (first-run defaults when the key is empty) and writes back only when its text changed.
#include <map>
#include <string>

#include "data/DataSource/Persist.h"
#include "data/Entity/Entity.h"

namespace Framework::DataSource {

class UnitEntity {
 public:
  UnitEntity() = default;
  UnitEntity(const UnitEntity&) = delete;
  UnitEntity& operator=(const UnitEntity&) = delete;
  // Leaves the registry, so a save never reaches an entity that has gone.
  virtual ~UnitEntity();

  // First-run defaults; each entity fills its own.
  virtual void registerByLocal() {}
  // Loads the entity from `key`; the text read counts as the last one written. An empty key gets
  // the first-run defaults, written at once (or by the loader holding first writes, Hold below).
  // A text that does not parse or has fields of the wrong shape, or a value of another type under
  // the key, is kept under key + ".corrupt" (as text), logged, and the entity starts from its
  // first-run defaults.
  virtual void initByLocal(const std::string& key);

  // Writes the text when it differs from the last one written; true when it wrote. Inside a
  // player action it writes nothing: the action's commit saves the entity.
  bool saveToLocal();
  // The entity's JSON text as it would be saved.
  std::string getJsonS() const;
  // The same text, written into `out` (cleared first; its storage is reused).
  void WriteJson(std::string& out) const;

  // Fight blocks by source key.
  void addEntityForFightByS(const std::string& key, const std::string& text);
  Game::Scripts::Entity::Entity countEntityForFight() const;

  // The two halves of a save, for savers that write many entities in one transaction: the text
  // to write (false when there is nothing to write; `text` is set only when true), and the note
  // that it was written. The comparison writes into a buffer the entity keeps, so an unchanged
  // entity costs one streaming write and no allocation.
  bool PrepareSave(std::string& text) const;
  void MarkSaved(std::string text);
  // How a save finds out whether the entity changed. Text: it prints the entity and compares the
  // text with the one last written. Copies: it first compares the saved fields with copies of
  // them taken when the entity last printed to that text (bit for bit, so equal copies mean an
  // equal text) and prints only when they differ or there are none; the periodic save's way.
  enum class Compare { Text, Copies };
  // The same halves without a copy: the text to write, held by the entity until its next
  // comparison (null when there is nothing to write), and the note that exactly that text landed.
  const std::string* ChangedText(Compare how = Compare::Text) const;
  void MarkChangedTextSaved();
  // False once a damaged text could not be backed up: the entity then never overwrites it.
  bool CanSave() const { return !saveBlocked_; }

  std::string unitName;
  bool saveAuto = true;
  bool yesInitComplete = false;
  std::string dataS;  // the text last written (or read); set by the entity alone
  std::map<std::string, Game::Scripts::Entity::Entity> dicEntity;

 protected:
  // The entity's own saved fields, after the base's two.
  virtual void WriteFields(engine::JsonWriter& /*out*/) const {}
  virtual bool ReadFields(const Json& /*in*/, std::string& /*error*/) { return true; }
  // Copies of the entity's own saved fields (false: it keeps none, and every comparison prints
  // it), and whether they still match. Both must cover exactly what WriteFields writes.
  virtual bool CopyFields(FieldCopies& /*copies*/) const { return false; }
  virtual bool FieldsMatch(const FieldCopies& /*copies*/) const { return false; }

 private:
  bool LoadText(const std::string& text, std::string& error);
  void RecoverFromDamagedText(const std::string& text, const std::string& error);
  void WriteDefaults();

  // What the copies of the saved fields stand for: nothing yet (or a change they missed), the
  // text last written (dataS), or the text the last comparison printed (scratch_), which becomes
  // the written one when that text lands.
  enum class CopiesOf { None, Saved, Printed };
  void TakeCopies(CopiesOf what) const;
  bool MatchesCopies() const;

  bool saveBlocked_ = false;
  mutable std::string scratch_;               // the last text PrepareSave wrote, its storage reused
  mutable FieldCopies copies_;
  mutable std::string copiedName_;
  mutable bool copiedAuto_ = false;
  mutable CopiesOf copiesOf_ = CopiesOf::None;
  mutable bool reportedInvalidText_ = false;  // invalid UTF-8 is logged once per entity
};

}  // namespace Framework::DataSource

// Declares an entity's descriptor table and routes the base's field hooks through it; the table
// itself (`T::Schema()`) is defined once in the entity's source. The writer and the copies are
// final: a subclass saving more fields than the table names would go unseen by the copies.
#define GAME_PERSISTED_ENTITY(T)                                                                   \
 public:                                                                                           \
  static const ::Framework::DataSource::Persist<T>& Schema();                                      \
                                                                                                   \
 protected:                                                                                        \
  void WriteFields(::engine::JsonWriter& out) const final { Schema().Write(*this, out); }          \
  bool ReadFields(const ::Framework::DataSource::Json& in, std::string& error) override {         \
    return Schema().Read(*this, in, error);                                                        \
  }                                                                                                \
  bool CopyFields(::Framework::DataSource::FieldCopies& copies) const final {                     \
    Schema().Copy(*this, copies);                                                                  \
    return true;                                                                                   \
  }                                                                                                \
  bool FieldsMatch(const ::Framework::DataSource::FieldCopies& copies) const final {              \
    return Schema().Matches(*this, copies);                                                        \
  }                                                                                                \
                                                                                                   \
 public:
