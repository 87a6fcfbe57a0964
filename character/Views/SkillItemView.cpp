/*
 * Draws one skill slot and carries out its button. The row keeps just a slot index and looks the
 * slot up in the skill record on each redraw, frame and click, so a change of the record reaches
 * the screen without copies to keep in step. UpdateInfo sets the index and redraws; a click asks
 * the record for the slot's upgrade state and then buys a level, shows a tip, plays a video or
 * finishes a breakthrough. A bought level is announced on the event bus so that other rows redraw
 * as well. The tutorial step 18 begins in Start and can end there or in a purchase.
 */
#include "character/Views/SkillItemView.h"

#include <algorithm>
#include <string>

#include "character/Events.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/TiaoXiEntity.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ResourceRequestManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Pool/VFXTag.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utilities.h"
#include "screens/Tutorial/TutorialPointer.h"

using Framework::Utilities::Logger;
using Framework::Utilities::Utilities;
using Game::Scripts::Entity::SkillEntity;

int SkillItemView::PlayReturnIndex = 0;

namespace {

// Milliseconds, like the interval it bounds; OutputText clamps to it after the track's time is
// taken off.
constexpr int64_t kMinIntervalMs = 1000;  // the idle timer's floor
const engine::Color kGreyTint{0.5f, 0.5f, 0.5f, 1.0f};
const engine::Color kNoTint{1.0f, 1.0f, 1.0f, 1.0f};

// These three lookups run anew on each call and pass a missing data source on as null, so callers
// test the result and keep no pointer from one frame to the next.
Framework::DataSource::LobbyDS* Lobby() { return Framework::DataSource::LobbyDS::Existing(); }
SkillEntity* Skills() { return Lobby() ? Lobby()->skillData() : nullptr; }
Game::Scripts::Entity::PlayerEntity* Player() { return Lobby() ? Lobby()->mainPlayer() : nullptr; }

void UpgradeSound() {
  if (auto* sound = Framework::Manager::SoundManager::Existing())
    sound->PlaySound(Framework::Utilities::AssetUtility::GetSoundPath("main", "role_jinengshengji"));
}

void Anniu(engine::Button* btn) {
  if (auto* res = Framework::Manager::ResourceRequestManager::Instance(); res && btn) res->LoadAnniuTx(btn->gameObject());
}

// Texts go grey through a tint while images carry a grey flag, which is why SetGrey has two paths.
void Tint(engine::Text* t, bool grey) {
  if (t) t->SetTint(grey ? kGreyTint : kNoTint);
}

void Dispatch(const Framework::Manager::EventKey<void>& key) {
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(key);
}

// The slot's row in the current school (null when the record lacks it).
Game::Scripts::Entity::SkillInfo* SlotOf(int slot) {
  // The result points into the current school's list, so use it at once and don't store it: after
  // a school switch the same index means another skill. The range check also turns away -1, the
  // slot of a row that was never filled.
  auto* skill = Skills();
  auto* school = skill ? skill->GetCurrentSkillTypeInfo() : nullptr;
  if (!school || slot < 0 || slot >= static_cast<int>(school->mActiveSkillLists.size())) return nullptr;
  return &school->mActiveSkillLists[static_cast<size_t>(slot)];
}

}  // namespace

const engine::FieldTable& SkillItemView::Schema() {
  using V = SkillItemView;
  // Built on the first call and shared by all later ones. The strings are keys of their own, so
  // renaming a member does not rename its key.
  static const engine::FieldTable table = engine::FieldTable::Of<V>()
                                              .Field("m_skillNameTxt", &V::m_skillNameTxt)
                                              .Field("m_skillLevelTxt", &V::m_skillLevelTxt)
                                              .Field("m_useTimeTxt", &V::m_useTimeTxt)
                                              .Field("m_needItemTxt", &V::m_needItemTxt)
                                              .Field("m_playTimeTxt", &V::m_playTimeTxt)
                                              .Field("m_upgradTxt", &V::m_upgradTxt)
                                              .Field("m_maxLevelTxt", &V::m_maxLevelTxt)
                                              .Field("m_clickBtn", &V::m_clickBtn)
                                              .Field("m_siderImg", &V::m_siderImg)
                                              .Field("m_defaultObj", &V::m_defaultObj)
                                              .Field("m_playObj", &V::m_playObj)
                                              .Field("m_iconImg", &V::m_iconImg)
                                              .Field("m_buttonImg", &V::m_buttonImg)
                                              .Field("m_iconImg_small", &V::m_iconImg_small)
                                              .Field("m_BtnNo", &V::m_BtnNo)
                                              .Field("skillBtn", &V::skillBtn)
                                              .Field("skillTip", &V::skillTip)
                                              .Field("skillTipTxt", &V::skillTipTxt);
  return table;
}

SkillItemView::SkillItemView() : video_(kPlacementTag) {}

// For example 50, doubled, 150000 ms and 20 track seconds: 100 is shown, 130000 ms remain, and the
// text is "100/2分钟10秒".
std::string SkillItemView::OutputText(int amount, bool doubled, int64_t intervalMs, int64_t trackSeconds) {
  // The 2LL makes the product 64 bits wide, so doubling a large int cannot overflow.
  const int64_t shown = doubled ? 2LL * amount : amount;
  // A track that takes the whole interval off would read as no time at all; the idle timer never
  // pays faster than once a second.
  const int64_t interval = std::max<int64_t>(intervalMs - trackSeconds * 1000, kMinIntervalMs);
  std::string text = std::to_string(shown) + "/" + std::to_string(interval / 60000) + "分钟";
  // The division drops fractions of a second: a rest of 2500 ms reads as 2秒.
  if (interval % 60000 > 1000) text += std::to_string(interval % 60000 / 1000) + "秒";
  return text;
}

float SkillItemView::FillOf(int level) {
  // Counting from zero before the modulo makes a finished ten read as full and not as empty: level
  // 20 gives 19 % 10 + 1 = 10, a fill of 1.0, and level 21 gives 0.1. Levels below 1 count as 1.
  const int inTen = ((std::max(level, 1) - 1) % 10) + 1;
  return static_cast<float>(inTen) / 10.0f;
}

void SkillItemView::Awake() {
  if (auto* btn = m_clickBtn.get()) {
    click_ = btn->onClick.AddListener(this, &SkillItemView::OnClickBtn);
    // The price icon has no field in the table and is found by its path under the button. If the
    // path is absent the pointer stays null, and the loops that grey it skip it.
    if (auto* go = btn->gameObject()->Find("shengjiItem/iconImg")) m_itemImg = go->GetComponent<engine::Image>();
  }
  if (auto* btn = m_BtnNo.get()) no_ = btn->onClick.AddListener(this, &SkillItemView::OnBtnNo);
  if (auto* btn = skillBtn.get()) tip_ = btn->onClick.AddListener(this, &SkillItemView::ShowSkillTip);
  if (auto* bus = Framework::Manager::EventManager::Instance())
    bus->AddListener(Framework::Events::Skill_UpAllSkill, this, &SkillItemView::UpAllSkill);
}

// Undoes what Awake connected, so neither a button nor the bus calls into a destroyed row. The
// removal has to name the same event, object and method as the registration.
void SkillItemView::OnDestroy() {
  click_.Disconnect();
  no_.Disconnect();
  tip_.Disconnect();
  if (auto* bus = Framework::Manager::EventManager::Instance())
    bus->RemoveListener(Framework::Events::Skill_UpAllSkill, this, &SkillItemView::UpAllSkill);
}

void SkillItemView::Start() {
  // Keeps the tutorial check to one run per row object, however often a pooled row is started.
  if (shownOnce_) return;
  shownOnce_ = true;
  TutorialOnFirstShow();
}

void SkillItemView::TutorialOnFirstShow() {
  auto* player = Player();
  auto* skill = Skills();
  // Just the row of slot 0 takes part. The slot is -1 until UpdateInfo has run, so the row must be
  // filled before Start for the hint to appear.
  if (slot_ != 0 || !player || !skill || player->YinDaoNum != 18) return;
  // With skill_1 at 5 or more the step has nothing left to ask for and moves straight on to 19.
  // The number is stored before the event goes out, so listeners that read it see the new step.
  if (skill->skill_1 > 4) {
    player->YinDaoNum = 19;
    Game::Scripts::Game::UIViews::TutorialPointer::Close();
    Dispatch(Framework::Events::YinDao);
    return;
  }
  Game::Scripts::Game::UIViews::PointerHint hint;
  hint.size = {500, 180};
  hint.di_pos = {110, -29.9f, 0};
  hint.tips_pos = {-100, 230, 0};
  hint.text = "技能等级影响技能产出资源数量以及技能伤害";
  hint.button = m_clickBtn.get();
  hint.hand = {170, -50, 0};
  hint.presses = 4;
  hint.delay = 0.8f;
  Game::Scripts::Game::UIViews::TutorialPointer::Show(hint);
}

void SkillItemView::UpdateInfo(const Game::Scripts::Entity::SkillInfo& info, float delayTime) {
  // The scaled node is looked up on the first fill. On later fills a pop-in from the row's
  // previous use may still be running, and it is stopped before it can fight the new one over the
  // scale.
  if (!_rtf) {
    if (auto* go = gameObject()->Find("itemRoot")) _rtf = go->rectTransform();
  } else {
    engine::tw::KillTweensOf(_rtf);
  }
  if (_rtf && delayTime > 0) {
    // Scale zero applies at once and hides the row while the delay runs. With a delay of 0.25 the
    // row starts to grow at 0.25 s and has full size at 0.45 s.
    _rtf->SetLocalScale(engine::Vector3(0.0f));
    engine::tw::Scale(_rtf, engine::Vector3(1.0f), 0.2f).SetDelay(delayTime);
  }
  // Only the index is taken from the argument; Redraw reads the slot again from the current
  // school, so the argument must belong to that school.
  slot_ = info.mSkillIndex;
  Redraw();
}

// Changes the look alone. The button stays interactable, so a click on a grey row still reaches
// OnClickBtn and gets the tip that gives the reason.
void SkillItemView::SetGrey(bool grey) {
  for (auto* img : {m_itemImg, m_buttonImg.get()})
    if (img) img->grey = grey;
  Tint(m_needItemTxt.get(), grey);
  Tint(m_upgradTxt.get(), grey);
}

// Pooled rows are reused for other slots and states, so the looks a previous draw left are reset
// first and the branches below set them again. Without a skill row it logs and returns before
// touching a widget.
void SkillItemView::Redraw() {
  const auto* info = SlotOf(slot_);
  const auto* cur = info ? info->mCsvSkill() : nullptr;
  if (!cur) {
    Logger::Error("SkillItemView: slot " + std::to_string(slot_) + " has no skill row");
    return;
  }
  const auto* next = info->mNextCsvSkill();
  auto* skill = Skills();
  auto* player = Player();
  if (auto* t = skillTipTxt.get()) t->SetText(cur->escSkill);
  if (auto* t = m_skillNameTxt.get()) t->SetText(cur->nameSkill);
  if (auto* t = m_skillLevelTxt.get()) t->SetText("Lv" + std::to_string(cur->lv));
  if (auto* img = m_buttonImg.get()) img->grey = false;
  Tint(m_needItemTxt.get(), false);
  Tint(m_upgradTxt.get(), false);
  if (auto* btn = m_clickBtn.get()) btn->SetInteractable(true);
  if (auto* img = m_iconImg.get()) img->SetSprite(info->mSkillIconName);
  if (const auto* item = Framework::DataConfig::DataManager::Instance()->GetItemById(cur->outputItemId))
    if (auto* img = m_iconImg_small.get()) img->SetSprite(item->iconName);
  if (auto* img = m_siderImg.get()) img->SetFillAmount(FillOf(cur->lv));
  // The track at the same index shortens the interval. Its two times are seconds, summed in 64
  // bits; a slot without a track takes nothing off.
  int64_t trackSeconds = 0;
  if (auto* tracks = Lobby() ? Lobby()->tiaoxiEntity() : nullptr;
      tracks && slot_ >= 0 && slot_ < static_cast<int>(tracks->tiaoxiList.size())) {
    const auto& row = tracks->tiaoxiList[static_cast<size_t>(slot_)].mCsvTiaoxi;
    trackSeconds = static_cast<int64_t>(row.trainingTimeXw) + row.trainingTimeLy;
  }
  if (auto* t = m_useTimeTxt.get())
    t->SetText(OutputText(cur->outputNum, skill && skill->mDoubleEarningsTime > 0, cur->intervalTime, trackSeconds));
  auto show = [](engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
  };
  // One of three faces shows: countdown, price or top level. A next row whose id is not positive
  // counts as no next level.
  if (next && next->skillId > 0) {
    show(m_maxLevelTxt.get(), false);
    if (cur->upgradeTime > 0 && info->nNeedTupo) {
      show(m_defaultObj.get(), false);
      show(m_playObj.get(), true);
      if (auto* t = m_playTimeTxt.get()) t->SetText(Utilities::FormatSecondsToString(info->skillUpgradeTime / 1000));
    } else {
      show(m_defaultObj.get(), true);
      show(m_playObj.get(), false);
      if (auto* t = m_needItemTxt.get()) t->SetText(Utilities::FormatMoneyCount(next->needNum));
      // Having exactly the price is enough: at 500 of 500 the row is not grey. A missing player
      // counts as unable to pay.
      SetGrey(!(player && player->coinMagic >= next->needNum));
    }
  } else {
    show(m_defaultObj.get(), false);
    show(m_playObj.get(), false);
    show(m_maxLevelTxt.get(), true);
    // Unlike the grey of a price that is too high, the top level blocks the click itself.
    if (auto* btn = m_clickBtn.get()) btn->SetInteractable(false);
    if (auto* img = m_buttonImg.get()) img->grey = true;
  }
  // A skill never passes the player's level.
  if (player && cur->lv == player->lvPlayer && !info->nNeedTupo) SetGrey(true);
}

// The row counts no time of its own; it rewrites the text each frame from the milliseconds left in
// the record.
void SkillItemView::Update() {
  const auto* info = SlotOf(slot_);
  if (!info || !info->nNeedTupo) return;
  if (auto* t = m_playTimeTxt.get()) t->SetText(Utilities::FormatSecondsToString(info->skillUpgradeTime / 1000));
}

void SkillItemView::UpAllSkill() {
  // Rows resting in the pool hear the event too. Unfilled or inactive ones are skipped, as their
  // next UpdateInfo draws them anyway.
  if (slot_ >= 0 && gameObject()->activeInHierarchy()) Redraw();
}

void SkillItemView::OnClickBtn() {
  auto* skill = Skills();
  auto* info = SlotOf(slot_);
  if (!skill || !info) return;
  using State = SkillEntity::UpgradeState;
  // Asked at the moment of the click and not taken from the drawn face, since the balance or the
  // countdown may have moved since the last redraw.
  const State state = skill->GetUpgradeState(slot_).state;
  switch (state) {
    case State::Upgrade: {
      UpgradeSound();
      Anniu(m_clickBtn.get());
      PlayUpgradeEffect();
      // An answer other than Upgrade means no level was bought, so neither the event nor the
      // tutorial step follows.
      if (skill->BuyUpgrade(slot_) != State::Upgrade) {
        Logger::Error("SkillItemView: the upgrade of slot " + std::to_string(slot_) + " was refused");
        Redraw();
        return;
      }
      Redraw();
      // The other rows compare their prices with the same coinMagic, so they have to redraw after
      // a purchase.
      Dispatch(Framework::Events::Skill_UpAllSkill);
      auto* player = Player();
      // Tested after the purchase, so it sees the new value and ends the step on the click that
      // brings skill_1 to 5; values already past that are handled by TutorialOnFirstShow.
      if (player && player->YinDaoNum == 18 && skill->skill_1 == 5) {
        player->YinDaoNum = 19;
        Game::Scripts::Game::UIViews::TutorialPointer::Close();
        Dispatch(Framework::Events::YinDao);
      }
      return;
    }
    case State::ShortOfMagic:
      Framework::Manager::SoundManager::Click();
      Framework::Manager::TipsManager::ShowSystemTips("您的修为不够，无法升级");
      for (auto* img : {m_itemImg, m_buttonImg.get()})
        if (img) img->grey = true;
      return;
    case State::AtPlayerLevel:
      Framework::Manager::SoundManager::Click();
      Framework::Manager::TipsManager::ShowSystemTips("技能等级不可超过角色等级");
      return;
    case State::BreakthroughWait: {
      PlayReturnIndex = slot_;
      // The video finishes the slot it was asked for, whatever slot the pooled row shows by then.
      const int slot = slot_;
      // The callback runs later and uses the row as well as the slot, so the row object must still
      // exist by then, though it may have been refilled.
      video_.Show([this, slot] {
        {
          // The inner braces end this action before PlayReturn, which keeps drawing and events
          // outside it. The early return ends it as well.
          Framework::DataSource::Ledger::Action video("skill breakthrough video");
          auto* s = Skills();
          // The record is fetched again because time has passed since the click. The quest counter
          // moves only after the breakthrough succeeded; the true marks the video path, where the
          // finished countdown passes false.
          if (!s || !s->FinishBreakthrough(slot, true)) return;
          if (auto* quests = Lobby() ? Lobby()->mainQuest() : nullptr) quests->AddWatchPlayTime();
        }
        PlayReturn(slot);
      });
      return;
    }
    case State::BreakthroughReady: {
      PlayReturnIndex = slot_;
      UpgradeSound();
      {
        Framework::DataSource::Ledger::Action tupo("skill breakthrough");
        if (!skill->FinishBreakthrough(slot_, false)) return;
      }
      PlayReturn(slot_);
      return;
    }
    // There is no default branch, so a state added later does nothing here until it gets a case.
    case State::Top:
    case State::NoSlot: return;
  }
}

// Both breakthrough paths end here. The countdown path passes the row's own slot, so just the
// video can bring a different one, say slot 2 for a row that was refilled with slot 0.
void SkillItemView::PlayReturn(int slot) {
  if (slot == slot_) {
    Anniu(m_clickBtn.get());
    Redraw();
  } else {
    // The row shows another slot by now: the one that finished redraws through its own row.
    Dispatch(Framework::Events::Skill_UpAllSkill);
  }
}

void SkillItemView::PlayUpgradeEffect() {
  // The effect hangs beside the progress bar, under the same parent; without the bar or the
  // template it is left out and the upgrade goes on.
  auto* parent = m_siderImg.get() ? m_siderImg->gameObject()->parent() : nullptr;
  auto* store = engine::AssetStore::Current();
  const std::string path = Framework::Utilities::AssetUtility::GetVFXPath("main", "fx_skilljingdu");
  auto tmpl = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
  if (!tmpl || !tmpl->doc || !parent) return;
  auto made = engine::Templates::Instantiate(tmpl->doc, path, parent);
  if (!made.root) return;
  // The template may already carry the tag, so one is added only if needed. Its completion
  // callback destroys the instance, to which this row keeps no reference.
  auto* tag = made.root->GetOrAddComponent<Game::Scripts::Game::Tags::VFXTag>();
  tag->SetOnPlayComplete([](const std::string&, Game::Scripts::Game::Tags::VFXTag* t) {
    if (t && t->gameObject()) engine::Destroy(t->gameObject());
  });
}

void SkillItemView::OnBtnNo() {
  Framework::Manager::SoundManager::Click();
  Framework::Manager::TipsManager::ShowSystemTips("当前技能未解锁");
}

void SkillItemView::ShowSkillTip() {
  auto* tip = skillTip.get();
  if (!tip) return;
  tip->SetActive(true);
  // Restarts the two seconds: with taps at 0 and 1.5 s the tip closes at 3.5 s and not at 2. It
  // drops all pending invokes of this component, so a delayed call added for another purpose would
  // be lost here too.
  CancelAllInvokes();
  // The timer holds a Ref and checks it when it fires, since the tip may be gone by then.
  engine::Ref<engine::GameObject> ref(tip);
  Invoke(
      [ref] {
        if (auto* go = ref.get()) go->SetActive(false);
      },
      2.0f);
}
