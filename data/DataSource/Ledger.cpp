/*
 * Groups the writes of one player action so that they reach the preference store in one save.
 * Action scopes raise and lower a depth count, and while the ledger is open Set stages values, a
 * later value for a key replacing the earlier one. When the outermost scope closes and no hold
 * waits, Commit saves through UnitEntityManger if it exists and otherwise writes the staged values
 * as one batch. A hold delays that commit beyond the scope until it is released or settled.
 */
#include "data/DataSource/Ledger.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "data/DataSource/SettingManager.h"
#include "data/DataSource/UnitEntityManger.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Utilities/Logger.h"

namespace Framework::DataSource {

namespace {

using Utilities::Logger;

// Picks the setter by the type the value holds; a value that is neither text, integer nor float
// means the key is to be deleted.
bool WriteValue(engine::PreferenceStore& store, const std::string& key, const Ledger::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return store.SetString(key, *text);
  if (const auto* number = std::get_if<int32_t>(&value)) return store.SetInt(key, *number);
  if (const auto* real = std::get_if<float>(&value)) return store.SetFloat(key, *real);
  return store.DeleteKey(key);
}

// A decimal integer text, the whole of it; nothing for anything else.
std::optional<int64_t> Moment(const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so the comparison with `end` refuses a
  // text like "12a"; a number too large for 64 bits is reported in `ec`.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

// ---- scopes ----

Ledger::Action::Action(std::string_view name) : ledger_(Ledger::Current()) {
  if (ledger_) ledger_->Open(name);
}

Ledger::Action::~Action() { Close(); }

bool Ledger::Action::Close() {
  // Makes a second close do nothing: a caller may close early to learn the save result, and the
  // destructor then does not lower the depth again.
  if (closed_ || !ledger_) return true;
  closed_ = true;
  return ledger_->CloseScope();
}

Ledger* Ledger::Existing() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->Get<Ledger>() : nullptr;
}

void Ledger::Open(std::string_view name) {
  // The outermost name is the one kept for the failure message; a nested scope, or one opened
  // while a hold waits, joins the action already under way.
  if (depth_ == 0 && holds_.empty()) name_ = std::string(name);
  ++depth_;
}

bool Ledger::CloseScope() {
  if (depth_ <= 0) return true;
  if (--depth_ > 0) return true;
  // The outermost scope: its changes are applied; they land now unless a hold waits for more.
  const bool ok = holds_.empty() ? Commit() : true;
  // Comes after the commit, so listeners run once the save has been tried; the events go out even
  // if it failed or a hold postponed it.
  FlushAnnouncements();
  return ok;
}

void Ledger::FlushAnnouncements() {
  if (announcements_.empty()) return;
  std::vector<Manager::EventBase> out;
  // Swapped out first: a listener may run an action of its own, whose closing would otherwise send
  // these events again and change the list during the walk.
  out.swap(announcements_);
  if (auto* bus = Manager::EventManager::Instance())
    for (auto& event : out) bus->DispatchEvent(std::move(event));
}

bool Ledger::Commit() {
  const bool ok = SaveEverything();
  ++commits_;
  if (!ok) {
    ++failedCommits_;
    Logger::Error("Player action \"" + name_ +
                  "\" could not be saved; the store kept its state before it, and the next save writes it again");
  }
  name_.clear();
  return ok;
}

bool Ledger::SaveNow() { return IsOpen() ? true : SaveEverything(); }

bool Ledger::SaveEverything() {
  if (UnitEntityManger* saver = UnitEntityManger::Existing()) return saver->SaveEverything().ok;
  // No entity was ever loaded: only the staged values are left to write.
  if (pending_.empty()) return true;
  SettingManager* settings = SettingManager::Instance();
  if (!settings) return false;
  if (!settings->Batch([this](engine::PreferenceStore& store) { return WritePending(store); })) return false;
  // Reached only after the batch succeeded; a failed one leaves the staged values in `pending_`
  // for the next save.
  PendingLanded();
  return true;
}

// ---- staging ----

bool Ledger::Set(const std::string& key, Value value) {
  // While the ledger is open, true means staged, not yet stored.
  if (IsOpen()) {
    pending_[key] = std::move(value);
    return true;
  }
  SettingManager* settings = SettingManager::Instance();
  if (!settings) return false;
  // A value left over from a failed commit must not land after the one written now.
  pending_.erase(key);
  return WriteValue(settings->Store(), key, value);
}

// A staged deletion is found here too, so null means that nothing is staged for the key, not that
// the key has no value.
const Ledger::Value* Ledger::Pending(const std::string& key) const {
  auto it = pending_.find(key);
  return it == pending_.end() ? nullptr : &it->second;
}

std::string Ledger::Text(const Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<int32_t>(&value)) return std::to_string(*number);
  if (const auto* real = std::get_if<float>(&value)) return fmt::format("{}", *real);
  return {};
}

// Moves the moment forward only: with 500 held, 400 changes nothing and still answers true, while
// 600 is written. A staged value is consulted before the stored one, and a held text that is not a
// whole number counts as none.
bool Ledger::Stamp(const std::string& key, int64_t moment) {
  std::optional<int64_t> held;
  if (const Value* staged = Pending(key)) {
    if (const auto* text = std::get_if<std::string>(staged)) held = Moment(*text);
  } else if (SettingManager* settings = SettingManager::Instance(); settings && settings->HasKey(key)) {
    held = Moment(settings->GetString(key, ""));
  }
  if (held && *held >= moment) return true;
  return Set(key, std::to_string(moment));
}

int64_t Ledger::Stamp(int64_t& field, int64_t moment) {
  field = std::max(field, moment);
  return field;
}

bool Ledger::Count(const std::string& key, int32_t delta) {
  SettingManager* settings = SettingManager::Instance();
  const int64_t now = settings ? settings->GetInt(key, 0) : 0;
  // Added in 64 bits and then clamped: a count of 2147483647 plus 1 stays at 2147483647 instead of
  // overflowing.
  const int64_t next = std::clamp<int64_t>(now + delta, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max());
  return Set(key, static_cast<int32_t>(next));
}

bool Ledger::WritePending(engine::PreferenceStore& store) const {
  for (const auto& [key, value] : pending_)
    if (!WriteValue(store, key, value)) return false;
  return true;
}

// ---- holds ----

void Ledger::Hold(const std::string& name, std::string awaitedView) {
  if (depth_ == 0 && holds_.empty()) name_ = name;
  // A repeated hold of the same name only changes the view it waits for, so one Release is enough
  // to end it.
  auto it = std::find_if(holds_.begin(), holds_.end(), [&](const HoldEntry& h) { return h.name == name; });
  if (it != holds_.end()) {
    it->awaitedView = std::move(awaitedView);
  } else {
    holds_.push_back({name, std::move(awaitedView)});
  }
}

void Ledger::Release(std::string_view name) {
  auto it = std::find_if(holds_.begin(), holds_.end(), [&](const HoldEntry& h) { return h.name == name; });
  if (it == holds_.end()) return;
  holds_.erase(it);
  // Inside an open scope the commit is left to the closing of the outermost scope.
  if (holds_.empty() && depth_ == 0) Commit();
}

bool Ledger::Holds(std::string_view name) const {
  return std::any_of(holds_.begin(), holds_.end(), [&](const HoldEntry& h) { return h.name == name; });
}

void Ledger::SetSettler(const std::string& name, Settler settler) {
  if (settler)
    settlers_[name] = std::move(settler);
  else
    settlers_.erase(name);
}

void Ledger::Settle(std::string_view name, SettleReason why) {
  if (!Holds(name)) return;
  // Copied because Release erases the entry, whose text `name` may point into.
  const std::string held(name);
  // Keeps the depth above 0, so that Release does not commit yet and what the settler changes
  // lands together with what was held.
  Action settle("settling " + held);
  // Dropped before the settler runs, so a hold the settler opens under the same name survives.
  Release(held);
  auto it = settlers_.find(held);
  if (it == settlers_.end()) {
    Logger::Warning("Nobody settles the waiting \"" + held + "\"; what it holds lands as it is");
    return;
  }
  // The settler may replace itself while it runs.
  Settler settler = it->second;
  settler(why);
}

void Ledger::SettleAll(SettleReason why) {
  // A settler may open a new hold (a claim handed on); each hold is settled once here.
  std::vector<std::string> names;
  for (const HoldEntry& h : holds_) names.push_back(h.name);
  for (const std::string& name : names) Settle(name, why);
  // What is still held now waits for nobody: it lands as it is.
  if (!holds_.empty()) {
    Logger::Warning("Player action \"" + name_ + "\" was still waiting; it is saved as it is");
    holds_.clear();
    if (depth_ == 0) Commit();
  }
}

void Ledger::ViewCannotOpen(const std::string& viewName) {
  // Names are collected first because settling removes entries from `holds_`. A hold with an empty
  // view name waits for no view and is passed over.
  std::vector<std::string> waiting;
  for (const HoldEntry& h : holds_)
    if (!h.awaitedView.empty() && h.awaitedView == viewName) waiting.push_back(h.name);
  for (const std::string& name : waiting) {
    Logger::Error("\"" + viewName + "\" cannot open; the waiting \"" + name + "\" is settled without it");
    Settle(name, SettleReason::ViewCannotOpen);
  }
}

}  // namespace Framework::DataSource
