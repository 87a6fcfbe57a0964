/*
 * Runs a dialog that shows a different panel at each opening, with `s` remembering which comes
 * next. Init picks the panel and its Init_ method fills it, then ShowOnly makes it the one
 * visible. SubscribeEvents ties the buttons to their handlers and keeps the connections until
 * UnSubscribeEvents. Every way out, whether a manual's button, a close button or the fourth
 * number, hides the panel and then asks for the view to be closed.
 */
#include "battle/Views/GameChangeMiJi.h"

#include <algorithm>
#include <memory>
#include <string>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/SkillEntity.h"
#include "data/Manager/ItemManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/IconSourceManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/Logger.h"

using Framework::Utilities::Logger;

namespace {
constexpr float kCloseDelay = 0.3f;

void CloseDialog() { Framework::Manager::CloseView(GameChangeMiJi::Key); }

void SetActive(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

// --- the manual cell ------------------------------------------------------------------------------

const engine::FieldTable& GameChangeMiJiItem::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<GameChangeMiJiItem>()
                                              .Field("miJi_name", &GameChangeMiJiItem::miJi_name)
                                              .Field("miJi_icon", &GameChangeMiJiItem::miJi_icon)
                                              .Field("miJi_lv", &GameChangeMiJiItem::miJi_lv)
                                              .Field("miJi_tip", &GameChangeMiJiItem::miJi_tip)
                                              .Field("getBtn", &GameChangeMiJiItem::getBtn);
  return table;
}

void GameChangeMiJiItem::Start() {
  // The connection is kept so that OnDestroy can disconnect it.
  if (auto* btn = getBtn.get()) click_ = btn->onClick.AddListener(this, &GameChangeMiJiItem::GetMiJi);
}

void GameChangeMiJiItem::OnDestroy() { click_.Disconnect(); }

// Fills a cell that comes from a pool and may still show an earlier manual. Without a skill row
// the name and level are therefore blanked, not left alone. Without an icon the sprite stays as it
// was and a warning is logged.
void GameChangeMiJiItem::UpInfo(const Game::Scripts::Entity::SkillInfo& info) {
  const auto* row = info.mCsvSkill();
  if (!row) Logger::Error("GameChangeMiJiItem: slot " + std::to_string(info.mSkillIndex) + " has no skill row");
  if (auto* t = miJi_name.get()) t->SetText(row ? row->nameSkill : "");
  if (auto* t = miJi_lv.get()) t->SetText(row ? "Lv" + std::to_string(row->lv) : "");
  if (auto* img = miJi_icon.get()) {
    auto* icons = Framework::Manager::IconSourceManager::Existing();
    if (icons && icons->GetIconSprite(info.mSkillIconName)) img->SetSprite(info.mSkillIconName);
    else Logger::Warning("GameChangeMiJiItem: no icon " + info.mSkillIconName);
  }
}

void GameChangeMiJiItem::GetMiJi() {
  // Both parents are checked, and the dialog closes even when the panel is not found.
  engine::GameObject* up = gameObject()->parent();
  SetActive(up ? up->parent() : nullptr, false);
  CloseDialog();
}

// --- the dialog -----------------------------------------------------------------------------------

const engine::FieldTable& GameChangeMiJi::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<GameChangeMiJi>()
                                              .Field("m_MijiObj", &GameChangeMiJi::m_MijiObj)
                                              .Field("m_objPool", &GameChangeMiJi::m_objPool)
                                              .Field("m_poolTransform", &GameChangeMiJi::m_poolTransform)
                                              .Field("adUpBtn", &GameChangeMiJi::adUpBtn)
                                              .Field("closeBtn", &GameChangeMiJi::closeBtn)
                                              .Field("m_NumObj", &GameChangeMiJi::m_NumObj)
                                              .Field("numBtn_list", &GameChangeMiJi::numBtn_list)
                                              .Field("m_QiYuObj", &GameChangeMiJi::m_QiYuObj)
                                              .Field("getBtn_qy", &GameChangeMiJi::getBtn_qy);
  return table;
}

void GameChangeMiJi::Init() {
  BaseView::Init();
  // `s` moves on before the panel is filled, so the next opening advances however this one ends.
  // The default branch takes kFortune and leads back to kManuals.
  switch (s) {
    case kManuals:
      s = kNumbers;
      Init_MiJiInfo();
      break;
    case kNumbers:
      s = kFortune;
      Init_NumInfo();
      break;
    default:
      s = kManuals;
      Init_QiYuInfo();
      break;
  }
}

void GameChangeMiJi::SubscribeEvents() {
  BaseView::SubscribeEvents();
  // Old connections are dropped first, so the list holds just those of the current subscription.
  clicks_.clear();
  auto bind = [this](engine::Button* btn, void (GameChangeMiJi::*fn)()) {
    if (btn) clicks_.push_back(btn->onClick.AddListener(this, fn));
  };
  bind(adUpBtn.get(), &GameChangeMiJi::AdUpMiJi);
  bind(closeBtn.get(), &GameChangeMiJi::CloseView);
  void (GameChangeMiJi::*numbers[])() = {&GameChangeMiJi::NumBtn_1, &GameChangeMiJi::NumBtn_2,
                                         &GameChangeMiJi::NumBtn_3, &GameChangeMiJi::NumBtn_4};
  // At most four buttons are bound, fewer if the template lists fewer; the position in the list
  // decides the number.
  for (size_t i = 0; i < 4 && i < numBtn_list.size(); ++i) bind(numBtn_list[i].get(), numbers[i]);
  bind(getBtn_qy.get(), &GameChangeMiJi::CloseView);
}

void GameChangeMiJi::UnSubscribeEvents() {
  BaseView::UnSubscribeEvents();
  for (auto& c : clicks_) c.Disconnect();
  clicks_.clear();
}

void GameChangeMiJi::ShowOnly(engine::GameObject* panel) {
  // A dialog closed from outside may have left another panel up.
  for (engine::GameObject* p : {m_MijiObj.get(), m_NumObj.get(), m_QiYuObj.get()})
    if (p && p != panel) p->SetActive(false);
  // A null panel is allowed and leaves all three hidden.
  SetActive(panel, true);
}

// Draws until enough different values are found, discarding repeats. The values run from 0 to
// `dataCount` inclusive, so there are dataCount + 1 of them: RandomNum(3, 3) picks three of 0, 1,
// 2 and 3.
std::vector<int> GameChangeMiJi::RandomNum(int wantNum, int dataCount) {
  std::vector<int> out;
  if (dataCount < 0 || wantNum <= 0) return out;
  if (wantNum > dataCount + 1) {
    Logger::Error("GameChangeMiJi: " + std::to_string(wantNum) + " distinct values asked from " +
                  std::to_string(dataCount + 1) + "; the whole range is given");
    // This cap is what lets the loop below end; it could never collect more distinct values than
    // the range holds.
    wantNum = dataCount + 1;
  }
  auto& random = gameObject()->engine().random();
  while (static_cast<int>(out.size()) < wantNum) {
    const int v = random.Range(0, dataCount + 1);
    if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  }
  return out;
}

void GameChangeMiJi::Init_MiJiInfo() {
  // The cells of the last draw are cleared first, because AdUpMiJi draws again while the panel is
  // open.
  Game::Scripts::Game::Manager::ItemManager::ClearPoolChildCount(m_objPool.get(), m_poolTransform.get());
  drawn_.clear();
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* school = ds && ds->skillData() ? ds->skillData()->GetCurrentSkillTypeInfo() : nullptr;
  // The draw is among the school's first four slots; a school with fewer offers what it has.
  const int slots = school ? static_cast<int>(std::min<size_t>(school->mActiveSkillLists.size(), 4)) : 0;
  if (slots == 0) Logger::Error("GameChangeMiJi: the current school has no skill slots; no manuals offered");
  // With four slots this asks for three values from 0 to 3, with two slots for both 0 and 1. With
  // none it asks for 0 values up to -1 and gets an empty list, so the loop below never touches a
  // null school.
  drawn_ = RandomNum(std::min(3, slots), slots - 1);
  for (int index : drawn_) {
    engine::GameObject* cell = m_objPool ? m_objPool->GetObject(m_poolTransform.get()) : nullptr;
    auto* item = cell ? cell->GetComponent<GameChangeMiJiItem>() : nullptr;
    if (item) item->UpInfo(school->mActiveSkillLists[static_cast<size_t>(index)]);
    Logger::Info("value=" + std::to_string(index));
  }
  ShowOnly(m_MijiObj.get());
}

void GameChangeMiJi::SetNumGrey(size_t index, bool grey, bool children) {
  auto* btn = index < numBtn_list.size() ? numBtn_list[index].get() : nullptr;
  if (!btn) return;
  if (auto* img = btn->gameObject()->GetComponent<engine::Image>()) img->grey = grey;
  if (!children) return;
  engine::GameObject* go = btn->gameObject();
  for (size_t i = 0; i < go->childCount(); ++i) {
    engine::GameObject* child = go->GetChild(i);
    // Children with other names, such as a label, keep their look.
    if (child->name() != "Image") continue;
    if (auto* img = child->GetComponent<engine::Image>()) img->grey = grey;
  }
}

void GameChangeMiJi::Init_NumInfo() {
  // Each opening starts the order afresh, with no number pressed and all buttons grey.
  endNum = 0;
  for (size_t i = 0; i < numBtn_list.size(); ++i) SetNumGrey(i, true, true);
  ShowOnly(m_NumObj.get());
}

void GameChangeMiJi::NumBtn_1() {
  SetNumGrey(0, false, false);
  // endNum holds the last number accepted; 1 is what NumBtn_2 waits for.
  endNum = 1;
}

// Accepts button `n` only straight after n - 1. After button 1, button 3 finds endNum at 1 instead
// of 2 and is ignored, while button 2 moves it to 2. A second press of the same button fails the
// same test, so repeated presses of button 4 do not start more delays.
void GameChangeMiJi::NumBtnAt(int n) {
  if (endNum != n - 1) return;
  endNum = n;
  SetNumGrey(static_cast<size_t>(n - 1), false, true);
  if (n != 4) return;
  // The short delay lets the fourth button be seen lit before the dialog goes. The view may
  // disappear in the meantime, so the callback goes through a Ref.
  engine::Ref<GameChangeMiJi> self(this);
  engine::tw::Delay(kCloseDelay, [self] {
    if (auto* view = self.get()) view->CloseView_Time();
  }).SetTarget(this);
}

void GameChangeMiJi::Init_QiYuInfo() { ShowOnly(m_QiYuObj.get()); }

void GameChangeMiJi::CloseView() {
  // All three are hidden, whichever was open, so that the next opening starts with no panel
  // showing.
  SetActive(m_MijiObj.get(), false);
  SetActive(m_NumObj.get(), false);
  SetActive(m_QiYuObj.get(), false);
  CloseDialog();
}
