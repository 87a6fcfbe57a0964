/*
 * Builds the skill page from the lead's current school and routes its buttons. InitInfo closes the
 * switch panel, clears the earlier rows, plays a one-time effect and fills a pooled row per active
 * skill, each popping in a little after the one before. From then on the rows redraw themselves,
 * and the page's own frame work is the remaining double income time. Clicks are connected in
 * SubscribeEvents and released in UnSubscribeEvents.
 */
#include "character/Views/SkillView.h"

#include <string>

#include "character/Events.h"
#include "character/Views/SkillItemView.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/SkillEntity.h"
#include "data/Manager/ItemManager.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Utilities.h"

namespace Keys = Game::Scripts::Game::UIViews::Keys;

namespace {

Game::Scripts::Entity::SkillEntity* Skills() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->skillData() : nullptr;
}

// Stops a pop-in left from an earlier opening before starting over, so two tweens never drive the
// same scale. The object is invisible from this call until its delay has passed.
void PopIn(engine::GameObject* go, float delay) {
  if (!go) return;
  engine::tw::KillTweensOf(go->transform());
  go->transform()->SetLocalScale(engine::Vector3(0.0f));
  engine::tw::Scale(go->transform(), engine::Vector3(1.0f), 0.2f).SetDelay(delay);
}

}  // namespace

const engine::FieldTable& SkillView::Schema() {
  using V = SkillView;
  // Initialised once, on the first call, and returned by reference afterwards.
  static const engine::FieldTable table = engine::FieldTable::Of<V>()
                                              .Field("bg", &V::bg)
                                              .Field("kuangkuang", &V::kuangkuang)
                                              .Field("m_currentLeadTxt", &V::m_currentLeadTxt)
                                              .Field("m_changeLeadBtn", &V::m_changeLeadBtn)
                                              .Field("m_shouyiBtn", &V::m_shouyiBtn)
                                              .Field("m_dazuoBtn", &V::m_dazuoBtn)
                                              .Field("m_taoxiBtn", &V::m_taoxiBtn)
                                              .Field("m_objPool", &V::m_objPool)
                                              .Field("m_poolTransform", &V::m_poolTransform)
                                              .Field("mSkillDialoge", &V::mSkillDialoge)
                                              .Field("m_timeTxt", &V::m_timeTxt);
  return table;
}

void SkillView::Init() { InitInfo(); }

void SkillView::InitInfo() {
  // The page always opens with the school switch closed.
  if (auto* panel = mSkillDialoge.get()) {
    // The order matters: Init opens the panel, so hiding it has to come second.
    panel->Init();
    panel->gameObject()->SetActive(false);
  }
  // The rows of an earlier fill have to go first, or opening the page again would add a second set
  // below them.
  Game::Scripts::Game::Manager::ItemManager::ClearPoolChildCount(m_objPool.get(), m_poolTransform.get());
  if (isTx) {
    // Cleared before the load, so the effect gets one attempt per page object, even when the
    // template is missing.
    isTx = false;
    auto* store = engine::AssetStore::Current();
    const std::string path = Framework::Utilities::AssetUtility::GetVFXPath("main", "fx_skillsf");
    auto tmpl = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
    if (tmpl && tmpl->doc && bg.get()) {
      auto made = engine::Templates::Instantiate(tmpl->doc, path, bg.get());
      if (made.root) {
        if (auto* rt = made.root->rectTransform()) rt->SetAnchoredPosition({-135.0f, 300.0f});
        if (auto* ps = made.root->GetComponent<engine::ParticleSystem>()) ps->Play();
        // Kept as a Ref so that firstShowingEffect can hand out the running effect.
        effect_ = made.root;
      }
    }
  }
  // A button that is not bound turns into null here, and PopIn skips null, so the other widgets
  // still appear.
  for (engine::GameObject* go : {m_shouyiBtn.get() ? m_shouyiBtn->gameObject() : nullptr, kuangkuang.get(),
                                 m_dazuoBtn.get() ? m_dazuoBtn->gameObject() : nullptr,
                                 m_taoxiBtn.get() ? m_taoxiBtn->gameObject() : nullptr})
    PopIn(go, 0.2f);
  auto* skill = Skills();
  auto* school = skill ? skill->GetCurrentSkillTypeInfo() : nullptr;
  // Runs on through the rows to the switch button: with four skills the rows start at 0.20, 0.25,
  // 0.30 and 0.35 s and the button at 0.40 s. Without a school the button starts at 0.20 s.
  float delay = kFirstRowDelay;
  if (school && m_objPool.get()) {
    for (const auto& info : school->mActiveSkillLists) {
      engine::GameObject* row = m_objPool->GetObject(m_poolTransform.get());
      // A pool that yields no object ends the fill early; the switch button and the label below
      // are still set.
      if (!row) break;
      const auto* cur = info.mCsvSkill();
      // The name carries both ids, for example "Item_3_skillID_305", and ends in 0 when the slot
      // has no skill row.
      row->SetName("Item_" + std::to_string(info.mSkillID) + "_skillID_" + std::to_string(cur ? cur->skillId : 0));
      // The row takes just the slot index from info and reads the rest from the current school,
      // the same one this loop walks.
      if (auto* item = row->GetComponent<SkillItemView>()) item->UpdateInfo(info, delay);
      delay += kRowDelayStep;
    }
  }
  if (auto* btn = m_changeLeadBtn.get()) PopIn(btn->gameObject(), delay);
  // The type indexes the label table directly, so it is checked against 1 to 4 first. Missing
  // skill data or a type outside that range shows the label of type 1.
  const int type = skill ? static_cast<int>(skill->MCurrentLeadSkillType) : 1;
  if (auto* t = m_currentLeadTxt.get()) t->SetText(type >= 1 && type <= 4 ? m_leadSkillTyps[type] : m_leadSkillTyps[1]);
}

void SkillView::Update() {
  auto* skill = Skills();
  auto* t = m_timeTxt.get();
  if (!skill || !t) return;
  // The time is in milliseconds. Hiding the text at 1000 or below means that the division never
  // yields less than one whole second while it shows.
  const bool show = skill->mDoubleEarningsTime > 1000;
  t->gameObject()->SetActive(show);
  if (show) t->SetText(Framework::Utilities::Utilities::FormatMinuteToString(skill->mDoubleEarningsTime / 1000));
}

void SkillView::SubscribeEvents() {
  BaseView::SubscribeEvents();
  clicks_.clear();
  // Pairs each button with its handler, so a further button needs one more entry here and no other
  // change to connecting or releasing.
  const std::pair<engine::Button*, void (SkillView::*)()> buttons[] = {{m_changeLeadBtn.get(), &SkillView::OnClickChangeLead},
                                                                      {m_shouyiBtn.get(), &SkillView::OnClickShouYi},
                                                                      {m_dazuoBtn.get(), &SkillView::OnClickDaZuo},
                                                                      {m_taoxiBtn.get(), &SkillView::OnClickTiaoXi}};
  for (const auto& [btn, fn] : buttons)
    if (btn) clicks_.push_back(btn->onClick.AddListener(this, fn));
}

void SkillView::UnSubscribeEvents() {
  BaseView::UnSubscribeEvents();
  // The handles are disconnected before the list is emptied, because the page has no other way to
  // reach these connections.
  for (auto& c : clicks_) c.Disconnect();
  clicks_.clear();
}

void SkillView::OnClickTiaoXi() {
  Framework::Manager::SoundManager::Click();
  Framework::Manager::ShowView(Keys::TiaoXiView);
}

void SkillView::OnClickShouYi() {
  Framework::Manager::SoundManager::Click();
  Framework::Manager::ShowView(Keys::DoubleShouYiView);
}

void SkillView::OnClickDaZuo() {
  Framework::Manager::SoundManager::Click();
  Framework::Manager::ShowView(Keys::BiGuanShouYiView);
}

void SkillView::OnClickChangeLead() {
  Framework::Manager::SoundManager::Click();
  // The same call as in InitInfo, but with no deactivation after it, so the panel stays open.
  if (auto* panel = mSkillDialoge.get()) panel->Init();
  // Sent even when no panel is bound, with default-constructed arguments, so listeners learn of
  // the click but get no data from this page.
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(Framework::Events::Jianghu_ClickItem, Game::Scripts::Game::UIViews::JiangHuLineEventArgs());
}
