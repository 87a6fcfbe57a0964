/*
 * Shows the selected qi track and raises it with pills, by video or by breakthrough. Cells report
 * taps through an event; OnSelectItem moves the frames and calls UpdateInfo, which records the
 * selection in _track and redraws the whole panel. Each action changes the track's data inside a
 * ledger action and redraws after that scope ends. Video callbacks keep the track they were
 * started for, because _track may have moved by the time they run. Init has to come before the
 * cells are tapped, since it gives them their indexes.
 */
#include "economy/Views/TiaoXiView.h"

#include <algorithm>
#include <string>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/SettingManager.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlacementPurposes.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/TiaoXiEntity.h"
#include "data/Manager/ItemManager.h"
#include "economy/Events.h"
#include "economy/Views/RewardGrant.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/AppSettings.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"

using Framework::Utilities::Logger;

namespace {

Game::Scripts::Entity::TiaoXiEntity* Tracks() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->tiaoxiEntity() : nullptr;
}

int PillsHeld() {
  auto* items = Game::Scripts::Game::Manager::ItemManager::Instance();
  // Without an item manager the count reads as 0, which greys the upgrade button and makes a press
  // show the shortage tip.
  return items ? items->GetPlayerCoinByItemId(TiaoXiView::kPill) : 0;
}

// Experience per pill: the first value of the pill row's privateData; 0 when there is none.
int ExpPerPill() {
  const auto* row = Framework::DataConfig::DataManager::Instance()->GetItemById(TiaoXiView::kPill);
  return row && !row->privateData.empty() ? row->privateData[0] : 0;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that itself contains the
  // searched text cannot loop forever. The searched text must not be empty.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

const engine::FieldTable& TiaoXiView::Schema() {
  using V = TiaoXiView;
  static const engine::FieldTable table = engine::FieldTable::Of<V>()
                                              .Field("m_itemList", &V::m_itemList)
                                              .Field("m_upgradeBtn", &V::m_upgradeBtn)
                                              .Field("m_topuBtn", &V::m_topuBtn)
                                              .Field("m_tpBtn", &V::m_tpBtn)
                                              .Field("m_closeBtn", &V::m_closeBtn)
                                              .Field("m_percentImg", &V::m_percentImg)
                                              .Field("m_ballImg", &V::m_ballImg)
                                              .Field("m_ballName", &V::m_ballName)
                                              .Field("m_percentTxt", &V::m_percentTxt)
                                              .Field("m_infoTxt", &V::m_infoTxt)
                                              .Field("m_haveTxt", &V::m_haveTxt)
                                              .Field("m_upgradeTxt", &V::m_upgradeTxt)
                                              .Field("m_btnGo", &V::m_btnGo)
                                              .Field("m_maxlevelGo", &V::m_maxlevelGo)
                                              .Field("tips", &V::tips)
                                              .Field("tips_txt", &V::tips_txt);
  return table;
}

TiaoXiView::TiaoXiView()
    : tupoVideo_(Game::Scripts::Entity::PurposeTagFor("调息突破")),
      expVideo_(Game::Scripts::Entity::PurposeTagFor("调息聚气增加")) {}

// Chooses how many pills one press spends. With 100 per pill and 250 missing, 250 / 100 rounds
// down to 2, leaving 50; the next press finds less than one pill's worth missing and still spends
// 1, so the level can be completed. The amount held caps the result: holding 1 in the first case
// spends 1.
int TiaoXiView::PillsToUse(int have, int missing, int per) {
  if (per <= 0 || have <= 0) return 0;
  const int want = missing < per ? 1 : missing / per;
  return std::min(have, want);
}

Game::Scripts::Entity::TiaoXiInfo* TiaoXiView::Track(int index) const {
  auto* tracks = Tracks();
  if (!tracks || index < 0 || index >= static_cast<int>(tracks->tiaoxiList.size())) return nullptr;
  // The pointer goes into the entity's own vector, so changes through it alter the real track. It
  // must not be kept across anything that resizes the list; the callbacks store the index and look
  // the track up again.
  return &tracks->tiaoxiList[static_cast<size_t>(index)];
}

void TiaoXiView::Init() {
  for (size_t i = 0; i < m_itemList.size(); ++i) {
    auto* cell = m_itemList[i].get();
    auto* info = Track(static_cast<int>(i));
    // A cell's position in the bound list is its track index, so the order of cells in the
    // template decides which track each one shows.
    if (cell && info) cell->InitItem(*info, static_cast<int>(i));
  }
  // The first track starts selected. InitItem has just hidden every frame it reached, so the frame
  // is switched on separately afterwards.
  UpdateInfo(0);
  if (!m_itemList.empty())
    if (auto* cell = m_itemList.front().get()) cell->SetSelectImg(0);
  auto* settings = Framework::DataSource::SettingManager::Instance();
  // The key is set in OnClickUpgrade once a press passes its checks, so the hint returns on each
  // Init until then.
  if (settings && settings->GetInt(kFirstUseKey, 0) == 0) {
    if (auto* t = tips_txt.get()) t->SetText("等级越高，技能产出资源所需时间越短。聚气丹可从签到、宝箱、Boss怪物等途径获得");
    if (auto* go = tips.get()) {
      go->SetActive(true);
      // An earlier scaling still in progress would compete with this one, so it is stopped before
      // the scale is reset to zero and the pop-in starts.
      engine::tw::KillTweensOf(go->transform());
      go->transform()->SetLocalScale(engine::Vector3(0.0f));
      engine::tw::Scale(go->transform(), engine::Vector3(1.0f), 0.2f).SetDelay(0.2f);
    }
  }
}

void TiaoXiView::SubscribeEvents() {
  // The effect object outlives a showing of the view; hiding it keeps an earlier one from
  // appearing when the view opens.
  if (auto* fx = _effectTx.get()) fx->SetActive(false);
  clicks_.clear();
  // Pairs each button with its handler so that all are connected alike; a button the template
  // leaves unbound is skipped.
  const std::pair<engine::Button*, void (TiaoXiView::*)()> buttons[] = {{m_upgradeBtn.get(), &TiaoXiView::OnClickUpgrade},
                                                                       {m_topuBtn.get(), &TiaoXiView::OnClickTopu},
                                                                       {m_tpBtn.get(), &TiaoXiView::OnClickTp},
                                                                       {m_closeBtn.get(), &TiaoXiView::OnClickClose}};
  for (const auto& [btn, fn] : buttons)
    if (btn) clicks_.push_back(btn->onClick.AddListener(this, fn));
  if (auto* bus = Framework::Manager::EventManager::Instance())
    bus->AddListener(Framework::Events::Skill_ClickTiaoxiItem, this, &TiaoXiView::OnSelectItem);
}

void TiaoXiView::UnSubscribeEvents() {
  // Each connection is cut before the list is emptied, so no handler is still attached when
  // SubscribeEvents fills the list again.
  for (auto& c : clicks_) c.Disconnect();
  clicks_.clear();
  if (auto* bus = Framework::Manager::EventManager::Instance())
    bus->RemoveListener(Framework::Events::Skill_ClickTiaoxiItem, this, &TiaoXiView::OnSelectItem);
  // The view hears its videos' outcomes only while it is shown.
  tupoVideo_.Cancel();
  expVideo_.Cancel();
}

void TiaoXiView::OnSelectItem(const Game::Scripts::Economy::TiaoXiEventArgs& args) {
  // Every cell gets the new index, and each compares it with its own; this is what switches off
  // the previously selected frame.
  for (auto& ref : m_itemList)
    if (auto* cell = ref.get()) cell->SetSelectImg(args.track);
  UpdateInfo(args.track);
}

void TiaoXiView::UpdateInfo(int index) {
  auto* info = Track(index);
  // Returns before _track is touched, so an invalid index leaves both the selection and the panel
  // as they were.
  if (!info) {
    Logger::Error("TiaoXiView: no qi track " + std::to_string(index));
    return;
  }
  _track = index;
  if (auto* img = m_ballImg.get(); img && static_cast<size_t>(index) < m_itemList.size() && m_itemList[index].get())
    img->SetSprite(m_itemList[static_cast<size_t>(index)]->itemSpr());
  // A copy, because the placeholders are replaced in it and the track's row must keep them for the
  // next redraw.
  std::string info_text = info->mCsvTiaoxi.skillUpDescription;
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  if (auto* skill = ds ? ds->skillData() : nullptr) {
    const auto rows = skill->GetCurrentActiveSkills();
    // The description may name skill_1 to skill_4, counted from 1 while the rows count from 0.
    // With two active skills, skill_3 and skill_4 are replaced by nothing.
    for (size_t i = 0; i < 4; ++i)
      ReplaceAll(info_text, "skill_" + std::to_string(i + 1), i < rows.size() && rows[i] ? rows[i]->nameSkill : "");
  }
  if (auto* t = m_infoTxt.get()) t->SetText(info_text);
  const int have = PillsHeld();
  if (auto* t = m_haveTxt.get()) t->SetText("(拥有" + std::to_string(have) + ")");
  const auto& row = info->mCsvTiaoxi;
  // A row without a next level is the top one. The panel shows a full bar and the top-level sign,
  // and the return skips the button choice below, whose container is hidden here.
  if (row.nextLv <= 0) {
    if (auto* fx = _effectTx.get()) fx->SetActive(false);
    if (auto* go = m_btnGo.get()) go->SetActive(false);
    if (auto* go = m_maxlevelGo.get()) go->SetActive(true);
    if (auto* t = m_ballName.get()) t->SetText(row.skillName + " Lv" + std::to_string(info->maxCount));
    if (auto* t = m_percentTxt.get()) t->SetText("已满级");
    if (auto* t = m_upgradeTxt.get()) t->gameObject()->SetActive(false);
    if (auto* img = m_percentImg.get()) img->SetFillAmount(1.0f);
    return;
  }
  if (auto* t = m_ballName.get()) t->SetText(row.skillName + " Lv" + std::to_string(row.lv));
  if (auto* t = m_percentTxt.get()) t->SetText(std::to_string(info->currentExp) + "/" + std::to_string(row.exp));
  if (auto* t = m_upgradeTxt.get()) {
    t->gameObject()->SetActive(true);
    // Widened before adding, so the sum is not limited to the range of int. If the two parts are
    // 100 and 20 now and 150 and 30 at the next level, the text is "+60"; without a next row it is
    // "+0".
    const long long now = static_cast<long long>(row.trainingTimeXw) + row.trainingTimeLy;
    const long long next =
        info->mNextCsvTiaoxi ? static_cast<long long>(info->mNextCsvTiaoxi->trainingTimeXw) + info->mNextCsvTiaoxi->trainingTimeLy : now;
    t->SetText("+" + std::to_string(next - now));
  }
  if (auto* img = m_percentImg.get())
    img->SetFillAmount(row.exp > 0 ? static_cast<float>(info->currentExp) / static_cast<float>(row.exp) : 0.0f);
  // Undoes what the top-level branch hides, since the same widgets serve every track and a
  // finished one may have been selected before.
  if (auto* go = m_btnGo.get()) go->SetActive(true);
  if (auto* go = m_maxlevelGo.get()) go->SetActive(false);
  auto show = [](engine::Button* btn, bool on) {
    if (btn) btn->gameObject()->SetActive(on);
  };
  // A track waiting for a breakthrough cannot be fed, so the upgrade button gives way to exactly
  // one other: the video button if the row asks for videos, the free one otherwise.
  if (info->isNeedTupo) {
    show(m_upgradeBtn.get(), false);
    show(m_topuBtn.get(), row.needVideo > 0);
    show(m_tpBtn.get(), row.needVideo <= 0);
    return;
  }
  show(m_upgradeBtn.get(), true);
  show(m_topuBtn.get(), false);
  show(m_tpBtn.get(), false);
  // The button's parts are searched for by child name once and the pointers kept. The flag is set
  // even if a part is not found, so later redraws do not search again.
  if (!looked_) {
    looked_ = true;
    if (auto* btn = m_upgradeBtn.get()) {
      _btnImg = btn->gameObject()->GetComponent<engine::Image>();
      if (auto* go = btn->gameObject()->Find("Image")) _iconImg = go->GetComponent<engine::Image>();
      if (auto* go = btn->gameObject()->Find("m_titleTxt")) _btnTxt = go->GetComponent<engine::Text>();
    }
  }
  // Only the look changes here; the button still takes presses, and OnClickUpgrade answers one
  // without pills with a tip.
  const bool grey = have <= 0;
  for (auto* img : {_btnImg, _iconImg})
    if (img) img->grey = grey;
  // Texts take the grey look as a tint: their own colours stay for when pills come back.
  for (auto* t : {m_haveTxt.get(), _btnTxt})
    if (t) t->SetTint(grey ? engine::Color{0.5f, 0.5f, 0.5f, 1.0f} : engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

void TiaoXiView::OnClickUpgrade() {
  Framework::Manager::SoundManager::Click();
  const int have = PillsHeld();
  if (have <= 0) {
    Framework::Manager::TipsManager::ShowSystemTips("缺少灵气丹，可通过开宝箱获得");
    return;
  }
  auto* info = Track(_track);
  // Decided before anything is spent: a missing track, one waiting for a breakthrough or one at
  // its top level costs no pills.
  if (!info || info->isNeedTupo || info->isMaxLevel) return;
  const int per = ExpPerPill();
  if (per <= 0) {
    // A pill worth nothing would never fill the level (and the count of pills divides by it).
    Logger::Error("TiaoXiView: item 1008 has no experience per pill (privateData[0]); the pills are not used");
    return;
  }
  if (auto* settings = Framework::DataSource::SettingManager::Instance()) settings->SetInt(kFirstUseKey, 1);
  if (auto* go = tips.get()) go->SetActive(false);
  // The gap to the level's goal sets the amount: with 300 needed, 120 held and 50 per pill, 180 /
  // 50 gives 3 pills if that many are owned.
  const int use = PillsToUse(have, info->mCsvTiaoxi.exp - info->currentExp, per);
  {
    // The pills, the experience and the qi counter land together.
    Framework::DataSource::Ledger::Action pills("qi pills");
    auto* items = Game::Scripts::Game::Manager::ItemManager::Instance();
    // The pills are taken first, and a refusal leaves before the track or the counter changes, so
    // experience is never given without payment.
    if (!items || !items->CutPlayerCoinByItemID(kPill, use)) {
      Logger::Error("TiaoXiView: the pills could not be taken; nothing is fed");
      return;
    }
    info->UpgradeByItemID(kPill, use);
    auto* ds = Framework::DataSource::LobbyDS::Existing();
    if (auto* quests = ds ? ds->mainQuest() : nullptr) ++quests->juqiNum;
  }
  // Runs after the ledger scope and reads everything afresh: the pill count, the bar, and which
  // button the track now needs.
  UpdateInfo(_track);
  PlayEffect();
}

void TiaoXiView::OnClickTopu() {
  Framework::Manager::SoundManager::Click();
  PlayEffect();
  // The breakthrough goes to the track the video was asked for, whatever is selected when it ends.
  const int track = _track;
  tupoVideo_.Show([this, track] {
    Logger::Info("得到聚气突破收益奖励");
    PlayTuPoReturn(track);
  });
}

void TiaoXiView::OnClickTp() {
  Framework::Manager::SoundManager::Click();
  PlayTuPoReturn(_track);
  PlayEffect();
}

void TiaoXiView::OnClickPlayExp() {
  Framework::Manager::SoundManager::Click();
  const int track = _track;
  expVideo_.Show([this, track] {
    auto* info = Track(track);
    // The track is looked up again by index when the video ends, as no pointer is held while it
    // plays.
    if (!info) return;
    {
      Framework::DataSource::Ledger::Action video("qi by video");
      info->UpgradeByPlay();
      if (auto* tracks = Tracks()) tracks->AddCoolTime(info->mCsvTiaoxi.nextTime);
      Game::Scripts::Economy::CountWatchedVideo();
    }
    // UpdateInfo also selects the track it is given, so calling it for another one would switch
    // the panel away from the player's choice.
    if (track == _track) UpdateInfo(track);
  });
}

// Shared end of both breakthroughs, the free one at once and the other after its video. The index
// names the track to raise, which need not be the selected one.
void TiaoXiView::PlayTuPoReturn(int index) {
  auto* info = Track(index);
  if (!info) return;
  {
    // The new level and the watched video (the free breakthrough counts one too) land together.
    Framework::DataSource::Ledger::Action tupo("qi breakthrough");
    // A refused breakthrough leaves here, before the watched video is counted and without
    // redrawing.
    if (!info->TiaoxiTupo()) return;
    Game::Scripts::Economy::CountWatchedVideo();
  }
  if (static_cast<size_t>(index) < m_itemList.size())
    if (auto* cell = m_itemList[static_cast<size_t>(index)].get()) {
      // InitItem renews the level text but also hides the frame, so the selection has to be
      // applied after it. Comparing with _track keeps the frame off if another track was chosen
      // meanwhile.
      cell->InitItem(*info, index);
      cell->SetSelectImg(_track);
    }
  // Redraws the selected track, not the raised one: if track 2 was raised while track 0 is open,
  // the panel stays on track 0.
  UpdateInfo(_track);
}

void TiaoXiView::PlayEffect() {
  if (auto* fx = _effectTx.get()) {
    // Switching off first gives an object that is already active a new activation, so repeated
    // presses act on it again.
    fx->SetActive(false);
    fx->SetActive(true);
    return;
  }
  // Reached only while no effect exists. It is built beside the upgrade button, under the same
  // parent, and later calls reuse it through _effectTx; without a parent or template nothing is
  // kept and the next call tries again.
  auto* parent = m_upgradeBtn.get() ? m_upgradeBtn->gameObject()->parent() : nullptr;
  auto* store = engine::AssetStore::Current();
  const std::string path = Framework::Utilities::AssetUtility::GetVFXPath("main", "fx_tiaoxi");
  auto tmpl = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
  if (!tmpl || !tmpl->doc || !parent) return;
  auto made = engine::Templates::Instantiate(tmpl->doc, path, parent);
  if (!made.root) return;
  made.root->SetName("fx_tiaoxi(Clone)");
  made.root->transform()->SetLocalPosition(engine::Vector3(0.0f, 100.0f, 0.0f));
  _effectTx = made.root;
}

void TiaoXiView::OnClickClose() {
  Framework::Manager::SoundManager::Click();
  if (auto* go = tips.get()) go->SetActive(false);
  if (auto* bus = Framework::Manager::EventManager::Instance()) {
    // Both events are sent before the view is closed, the skill refresh ahead of the closing
    // notice.
    bus->DispatchEvent(Framework::Events::Skill_UpAllSkill);
    bus->DispatchEvent(Framework::Events::Skill_CloseTiaoxi);
  }
  Framework::Manager::CloseView(Key);
}
