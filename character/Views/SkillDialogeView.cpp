/*
 * Lets the player browse the schools by dragging and switch to one with a button. When a drag
 * ends, EndDragItem records the school in m_clickID, fills the skill icons and texts and
 * highlights its label; OnClickChange then writes that school to the player's data. Pages, labels
 * and indices count from 0 while schools count from 1, so the code converts by one between them.
 * Init sets up the scroll at each showing, but Build binds the listeners and makes the previews
 * once.
 */
#include "character/Views/SkillDialogeView.h"

#include <string>

#include "character/Events.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Screen.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Utilities/Logger.h"

using Game::Scripts::Entity::LeadSkillType;

namespace {

Framework::DataSource::LobbyDS* Lobby() { return Framework::DataSource::LobbyDS::Existing(); }
Game::Scripts::Entity::SkillEntity* Skills() { return Lobby() ? Lobby()->skillData() : nullptr; }

// Falls back to school 1 when there is no skill data, so the index derived from it stays at 0 or
// above.
int CurrentSchool() {
  auto* skill = Skills();
  return skill ? static_cast<int>(skill->MCurrentLeadSkillType) : 1;
}

const char* SwitchTip(int school) {
  switch (school) {
    case 1: return "流派切换成功，当前为近战";
    case 2: return "流派切换成功，当前为符咒";
    case 3: return "流派切换成功，当前为妖奴";
    case 4: return "流派切换成功，当前为飞剑";
    default: return "";
  }
}

constexpr engine::Color kHighlighted{1.0f, 240 / 255.0f, 0.0f, 1.0f};
constexpr engine::Color kNormal{162 / 255.0f, 216 / 255.0f, 242 / 255.0f, 1.0f};

}  // namespace

const engine::FieldTable& SkillDialogeView::Schema() {
  using V = SkillDialogeView;
  static const engine::FieldTable table = engine::FieldTable::Of<V>()
                                              .Field("m_objPool", &V::m_objPool)
                                              .Field("m_poolTransform", &V::m_poolTransform)
                                              .Field("m_content", &V::m_content)
                                              .Field("m_clickBtn", &V::m_clickBtn)
                                              .Field("m_btnTxt", &V::m_btnTxt)
                                              .Field("m_skillName", &V::m_skillName)
                                              .Field("m_skillInfo", &V::m_skillInfo)
                                              .Field("m_scrollRect", &V::m_scrollRect)
                                              .Field("m_toggleLists", &V::m_toggleLists)
                                              .Field("m_toggleImgLists", &V::m_toggleImgLists)
                                              .Field("m_rtfList", &V::m_rtfList);
  return table;
}

// Labels stand kLabelStep apart and slide left as the scroll advances: at x = 0 label 2 sits at 2
// * kLabelStep, and at x = 0.5 it has moved left by half of kLabelTravel. The height is fixed.
engine::Vector3 SkillDialogeView::LabelPosition(int i, float x) {
  return {static_cast<float>(i) * kLabelStep - x * kLabelTravel, -100.0f, 0.0f};
}

void SkillDialogeView::OnDestroy() {
  for (auto& c : connections_) c.Disconnect();
  connections_.clear();
}

// The two scroll callbacks are assigned, not added, so showing the view again replaces them and
// they do not pile up. The page size comes from the content's grid; without one an error is logged
// and the rest still runs.
void SkillDialogeView::Init() {
  gameObject()->SetActive(true);
  if (auto* scroll = m_scrollRect.get()) {
    const auto* content = scroll->content.get();
    const auto* grid = content ? content->GetComponent<engine::GridLayoutGroup>() : nullptr;
    if (grid)
      scroll->SetWhole(grid, kPages);
    else
      Framework::Utilities::Logger::Error("SkillDialogeView: the previews' content has no grid; the pages are unset");
    scroll->EndDragItem = [this](int id) { EndDragItem(id); };
    scroll->ValueChanged = [this](engine::Vector2 p) { OnValueChanged(p); };
  }
  if (!built_) Build();
}

void SkillDialogeView::Build() {
  built_ = true;
  for (auto& ref : m_toggleLists)
    if (auto* t = ref.get()) connections_.push_back(t->onValueChanged.AddListener(this, &SkillDialogeView::OnChangeValue));
  if (auto* btn = m_clickBtn.get()) connections_.push_back(btn->onClick.AddListener(this, &SkillDialogeView::OnClickChange));
  if (auto* go = m_content.get(); go && go->rectTransform()) {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // Offsets are measured from a 1080 by 1920 screen, which gives (1620, 0). At 1080 by 2340 the
    // extra 420 of height gives y = 420 * -0.38 = -159.6, and extra width raises y by 0.7 per
    // unit.
    go->rectTransform()->SetAnchoredPosition({1620.0f, (h - 1920.0f) * -0.38f + (w - 1080.0f) * 0.7f});
  }
  ResetSkillInfo();
}

// Takes one pooled cell per school that has a page, then opens on the school in use. EndDragItem
// is called as if a drag had ended there, which sets m_clickID and the label highlight along with
// the texts.
void SkillDialogeView::ResetSkillInfo() {
  auto* skill = Skills();
  if (!skill) return;
  auto* pool = m_objPool.get();
  for (const auto& school : skill->mSkillTypeInfo) {
    const int type = static_cast<int>(school.mLeadSkillType);
    // Previews are made for the pages the scroll has: melee and talisman.
    if (type == 3 || type == 4) continue;
    engine::GameObject* cell = pool ? pool->GetObject(m_poolTransform.get()) : nullptr;
    if (auto* item = cell ? cell->GetComponent<SkillDialogeItem>() : nullptr) item->ShowSkillInfo(school.mLeadSkillType);
  }
  const int index = CurrentSchool() - 1;
  ShowSkillInfo(index);
  EndDragItem(index);
}

// `index` is the school number less one. An unknown school gives an empty list, and icons beyond
// the number of skills keep their earlier sprite.
void SkillDialogeView::ShowSkillInfo(int index) {
  auto* skill = Skills();
  auto* school = skill ? skill->GetInfoByLeadSkillType(static_cast<LeadSkillType>(index + 1)) : nullptr;
  m_skillInfoList = school ? school->mActiveSkillLists : std::vector<Game::Scripts::Entity::SkillInfo>{};
  for (size_t i = 0; i < m_toggleImgLists.size() && i < m_skillInfoList.size(); ++i)
    if (auto* img = m_toggleImgLists[i].get()) img->SetSprite(m_skillInfoList[i].mSkillIconName);
  // The first skill is selected without notifying, as OnChangeValue would play the click sound.
  // That is why ShowSkill(0) has to be called directly afterwards.
  if (!m_toggleLists.empty())
    if (auto* t = m_toggleLists.front().get()) t->SetIsOnWithoutNotify(true);
  for (size_t i = 1; i < m_toggleLists.size(); ++i)
    if (auto* t = m_toggleLists[i].get()) t->SetIsOnWithoutNotify(false);
  ShowSkill(0);
  // A school chosen before a level (demon servant, flying sword) has no page of its own: the
  // scroll stays on its last page rather than being sent past it.
  if (auto* scroll = m_scrollRect.get()) scroll->SetPage(std::clamp(index, 0, kPages - 1), true);
  if (auto* t = m_btnTxt.get()) t->SetText(CurrentSchool() == index + 1 ? "使用中" : "切换");
}

// An index past the list leaves the texts as they are, while a skill without a table row clears
// them.
void SkillDialogeView::ShowSkill(size_t i) {
  if (i >= m_skillInfoList.size()) return;
  const auto* row = m_skillInfoList[i].mCsvSkill();
  if (auto* t = m_skillName.get()) t->SetText(row ? row->nameSkill : "");
  if (auto* t = m_skillInfo.get()) t->SetText(row ? row->escSkill : "");
}

// Selecting a page changes nothing in the player's data; it only sets the school that the button
// would switch to. Page 0 stands for school 1.
void SkillDialogeView::EndDragItem(int id) {
  m_clickID = id + 1;
  ShowSkillInfo(id);
  highlighted_ = HighlightedLabel(id);
  for (size_t i = 0; i < m_rtfList.size(); ++i) {
    auto* label = m_rtfList[i].get();
    if (!label) continue;
    const bool on = static_cast<int>(i) == highlighted_;
    // A running scale tween is stopped first, so that quick drags do not leave two tweens pulling
    // the same label to different sizes.
    engine::tw::KillTweensOf(label->transform());
    engine::tw::Scale(label->transform(), engine::Vector3(on ? 1.4f : 1.0f), 0.4f);
    if (auto* text = label->Find("Text"))
      if (auto* t = text->GetComponent<engine::Text>()) t->SetColor(on ? kHighlighted : kNormal);
  }
}

void SkillDialogeView::OnValueChanged(engine::Vector2 position) {
  for (size_t i = 0; i < m_rtfList.size(); ++i)
    if (auto* label = m_rtfList[i].get()) label->transform()->SetLocalPosition(LabelPosition(static_cast<int>(i), position.x));
}

// Acts on the toggle that came on and ignores the one going off. The callback carries no index, so
// the first toggle that is on decides the skill shown.
void SkillDialogeView::OnChangeValue(bool isOn) {
  if (!isOn) return;
  Framework::Manager::SoundManager::Click();
  for (size_t i = 0; i < m_toggleLists.size(); ++i)
    if (auto* t = m_toggleLists[i].get(); t && t->isOn()) {
      ShowSkill(i);
      break;
    }
}

// Pressing the button for the school already in use only clicks. Missing skill or player data also
// ends the call before anything is changed.
void SkillDialogeView::OnClickChange() {
  Framework::Manager::SoundManager::Click();
  if (m_clickID == CurrentSchool()) return;
  auto* skill = Skills();
  auto* player = Lobby() ? Lobby()->mainPlayer() : nullptr;
  if (!skill || !player) return;
  {
    // The school and the lead's unit row land together.
    Framework::DataSource::Ledger::Action change("school switch");
    skill->SetCurrentLeadSkillType(static_cast<LeadSkillType>(m_clickID));
    player->ChangePlayerSkillType();
  }
  // The block above has closed the ledger action by now, so listeners are told after both changes
  // are made. The button text is set directly, because the page itself is not filled again here.
  auto* bus = Framework::Manager::EventManager::Instance();
  if (bus) bus->DispatchEvent(Framework::Events::RefreshMainPlayerForFight);
  if (auto* t = m_btnTxt.get()) t->SetText("使用中");
  if (bus) bus->DispatchEvent(Framework::Events::Skill_Return);
  Framework::Manager::TipsManager::ShowSystemTips(SwitchTip(m_clickID));
}
