/*
 * Builds the level carousel from the player's progress and turns a selection into a level start.
 * UpLevelDrag fills list with one row per level, and Select copies the chosen row's id and cost
 * into both this view and the player data, which is where StartLevelSequence reads them. A cell's
 * button leads through its stored action to OnEnterGame, which selects that cell's level, checks
 * stamina and bag, and then starts. Bus events refresh the dots, the goal card and, when the
 * progress moves, the whole carousel.
 */
#include "lobby/Views/WarView.h"

#include <cmath>
#include <memory>

#include "battle/Events.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SignInEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/DataConfig/DataManager.h"
#include "data/Entity/PlacementPlayerEntity.h"
#include "data/Events.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Widgets/ListFadeIn.h"
#include "framework/Manager/IconSourceManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Widgets/ScrollRectBase.h"
#include "framework/Widgets/UIHorizontal.h"
#include "framework/Utilities/UiEffect.h"
#include "lobby/Events.h"
#include "lobby/Tutorial/ShouShiTip.h"
#include "lobby/Tutorial/YinDaoManager.h"
#include "lobby/Views/LobbyFeatures.h"
#include "lobby/Views/StartLevelSequence.h"
#include "screens/Views/ViewKeys.h"

namespace {
using Framework::Manager::EventManager;
using Game::Scripts::Game::Manager::GameLevelDataManager;
namespace Features = Game::Scripts::Game::UIViews::LobbyFeatures;
namespace Lobby = Game::Scripts::Game::UIViews;

Framework::DataSource::LobbyDS* Ds() { return Framework::DataSource::LobbyDS::Instance(); }
Game::Scripts::Entity::PlayerEntity* Player() {
  auto* ds = Ds();
  return ds ? ds->mainPlayer() : nullptr;
}

namespace Keys = Game::Scripts::Game::UIViews::Keys;

void ClickSound() {
  if (auto* sound = Framework::Manager::SoundManager::Instance()) sound->PlayClickSound();
}

// Grey changes only the look: the button still takes clicks, so the click handlers test the lock
// themselves and show its tip.
void SetGrey(engine::Button* btn, bool grey) {
  if (auto* img = btn ? dynamic_cast<engine::Image*>(btn->targetGraphic.get()) : nullptr) img->grey = grey;
}

void ShowDot(engine::Image* dot, bool shown) {
  if (dot) dot->gameObject()->SetActive(shown);
}

// Without player data the answer is -1, which matches none of the steps tested here.
int TutorialStep() {
  auto* player = Player();
  return player ? player->YinDaoNum : -1;
}

// "3.5" for 3.5, "10" for 10.
std::string FloatText(float v) {
  // Whole values leave here, before the zeros are stripped; otherwise the loop below could shorten
  // them wrongly.
  if (v == std::floor(v)) return std::to_string(static_cast<long long>(v));
  // std::to_string writes six decimals, so 3.5 arrives as "3.500000" and loses its last five
  // zeros.
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  // A tiny fraction such as 0.0000001 prints as "0.000000" and is stripped to "0."; dropping the
  // point leaves "0".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

// ---- ChangeLevelItemView ----

const engine::FieldTable& ChangeLevelItemView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<ChangeLevelItemView>()
                                              .Field("customsimg", &ChangeLevelItemView::customsimg)
                                              .Field("startGameBtn", &ChangeLevelItemView::startGameBtn);
  return table;
}

void ChangeLevelItemView::Awake() {
  if (auto* btn = startGameBtn.get()) startConnection_ = btn->onClick.AddListener(this, [this] { StartGame(); });
  if (auto* bus = EventManager::Instance()) bus->AddListener(Framework::Events::YinDao, this, &ChangeLevelItemView::YinDao);
}

void ChangeLevelItemView::OnDestroy() {
  startConnection_.Disconnect();
  if (auto* bus = EventManager::Existing()) bus->RemoveListener(Framework::Events::YinDao, this, &ChangeLevelItemView::YinDao);
}

// Listens to the tutorial event in each cell, but only the cell with the matching name answers, so
// a single pointer is requested.
void ChangeLevelItemView::YinDao() {
  // The list names its cells "Item_" + index: the third level's cell.
  if (TutorialStep() != 21 || gameObject()->name() != "Item_2") return;
  auto* tip = ShouShiTip::Instance();
  if (tip && startGameBtn.get()) tip->ShowShouShi({0, 0}, {0, 0, 0}, {0, 0, 0}, "", startGameBtn.get(), {650, -530, 0}, 0);
}

// The list calls this whenever it binds a cell to an index, so a recycled cell must take over both
// the new row and the new action. With a null row the old picture stays, and the start button
// passes null on, which OnEnterGame takes as the carousel's own selection.
void ChangeLevelItemView::InitTower(const CsvTower* info, std::function<void(const CsvTower*)> action) {
  info_ = info;
  _clickAction = std::move(action);
  if (!info) return;
  if (auto* img = customsimg.get()) {
    img->SetSprite(PictureOf(info->groupTower));
    // The native size comes from the sprite now set, so this has to follow SetSprite.
    img->SetNativeSize();
  }
}

void ChangeLevelItemView::StartGame() {
  if (_clickAction) _clickAction(info_);
}

// The angle grows by 2 radians a second, so one bob takes about 3.14 seconds and moves the picture
// 5 units up and down. The anchored position is overwritten each frame, x included, so an offset
// given to the picture elsewhere would not last.
void ChangeLevelItemView::Update() {
  _angle += 2.0f * engine::Time::deltaTime();
  if (auto* img = customsimg.get())
    if (auto* rt = img->gameObject()->rectTransform()) rt->SetAnchoredPosition({0.0f, 5.0f * std::sin(_angle)});
}

// ---- WarView ----

const engine::FieldTable& WarView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<WarView>()
                                              .Field("m_signInBtn", &WarView::m_signInBtn)
                                              .Field("m_signInRedTip", &WarView::m_signInRedTip)
                                              .Field("m_questBtn", &WarView::m_questBtn)
                                              .Field("m_questRedTip", &WarView::m_questRedTip)
                                              .Field("m_towerTxt", &WarView::m_towerTxt)
                                              .Field("m_currentLevelText", &WarView::m_currentLevelText)
                                              .Field("m_titleTxt", &WarView::m_titleTxt)
                                              .Field("m_uiHorizontal", &WarView::m_uiHorizontal)
                                              .Field("m_scrollRect", &WarView::m_scrollRect)
                                              .Field("m_mainwar", &WarView::m_mainwar)
                                              .Field("vct_signIn", &WarView::vct_signIn)
                                              .Field("vct_quest", &WarView::vct_quest)
                                              .Field("mytargetBtn", &WarView::mytargetBtn)
                                              .Field("quest", &WarView::quest)
                                              .Field("questJingDu", &WarView::questJingDu)
                                              .Field("rewardIcon", &WarView::rewardIcon)
                                              .Field("rewardNum", &WarView::rewardNum);
  return table;
}

void WarView::OnEnable() {
  // Back from a battle (the Content layer active again) the selection is the progress again.
  auto* levels = GameLevelDataManager::Instance();
  // Before the progress has been loaded there is nothing to select; UpLevelDrag loads it and makes
  // the first selection.
  if (levels && levels->GetCurrentData()) {
    levelId_ = levels->GetCurrentLevelValue();
    if (auto* player = Player()) player->leveId = levelId_;
  }
  SetScrollRectShow();
}

void WarView::Start() {
  if (auto* guide = YinDaoManager::Instance()) guide->StartYinDao(mytargetBtn.get());
  MainWarTX();
  auto* prefs = gameObject()->engine().Get<engine::PreferenceStore>();
  // The stored flag makes this a one-time step per preference store. Time_Vct does not run here:
  // Update counts the 2 seconds down and then calls it.
  if (prefs && prefs->GetInt("Vct_sq", 0) == 0) {
    prefs->SetInt("Vct_sq", 1);
    vctIn_ = 2.0f;
  }
}

void WarView::OnDestroy() {
  fadeIn_.Kill();
  signInConnection_.Disconnect();
  questConnection_.Disconnect();
  targetConnection_.Disconnect();
}

// isTx lets the ambient effect be created once per view, so another call does not stack a second
// one.
void WarView::MainWarTX() {
  if (!isTx) return;
  isTx = false;
  Framework::Utilities::MakeUiEffect("fx_mainwar", m_mainwar.get());
}

// Stores the world positions of two marker objects in the player data. A marker that is not set
// leaves its stored value as it was.
void WarView::Time_Vct() {
  auto* player = Player();
  if (!player) return;
  if (auto* go = vct_signIn.get()) player->vct_signIn = go->transform()->position();
  if (auto* go = vct_quest.get()) player->vct_quest = go->transform()->position();
}

void WarView::SetScrollRectShow() {
  auto* scroll = m_scrollRect.get();
  // The scroll area is preferred as the object to fade; the strip itself serves only when there is
  // no scroll area.
  engine::GameObject* target = scroll ? scroll->gameObject() : (m_uiHorizontal.get() ? m_uiHorizontal->gameObject() : nullptr);
  if (!target) return;
  Framework::Widgets::FadeListIn(target, scrollGroup_, fadeIn_, 0.5f);
}

// The button vanishes at once, waits 0.2 seconds and reaches full size at 0.4. Earlier tweens are
// killed first, because a second Init during the animation would otherwise leave two of them
// driving the same scale.
void WarView::PopIn(engine::Button* btn) {
  if (!btn) return;
  engine::Transform* t = btn->gameObject()->transform();
  engine::tw::KillTweensOf(t);
  t->SetLocalScale(engine::Vector3(0.0f));
  engine::tw::Scale(t, engine::Vector3(1.0f), 0.2f).SetDelay(0.2f);
}

// The order matters in two places. UpSignIn runs before RedTips, which reads isAward, and
// UpLevelDrag runs before SetCurrentLevelValue, which reads the list and onId_ that it sets.
void WarView::Init() {
  auto* ds = Ds();
  if (auto* signIn = ds ? ds->SignInData() : nullptr) signIn->UpSignIn();
  RedTips();
  UpLevelDrag();
  SetCurrentLevelValue(false);
  MyTargetInfo();
  PopIn(m_questBtn.get());
  PopIn(m_signInBtn.get());
}

void WarView::SubscribeEvents() {
  if (auto* b = m_signInBtn.get()) signInConnection_ = b->onClick.AddListener(this, [this] { OnSignIn(); });
  if (auto* b = m_questBtn.get()) questConnection_ = b->onClick.AddListener(this, [this] { OnClickQuest(); });
  if (auto* b = mytargetBtn.get()) targetConnection_ = b->onClick.AddListener(this, [this] { OnClickMyTatger(); });
  auto* bus = EventManager::Instance();
  if (!bus) return;
  bus->AddListener(Framework::Events::UpRedTips_WarView, this, &WarView::RedTips);
  bus->AddListener(Framework::Events::MyTargetUp, this, &WarView::MyTargetInfo);
  bus->AddListener(Framework::Events::OnLeadSection, this, "OnLeadSection", [this](const auto&) { OnLeadSection(); });
}

void WarView::UnSubscribeEvents() {
  signInConnection_.Disconnect();
  questConnection_.Disconnect();
  targetConnection_.Disconnect();
  auto* bus = EventManager::Instance();
  if (!bus) return;
  bus->RemoveListener(Framework::Events::UpRedTips_WarView, this, &WarView::RedTips);
  bus->RemoveListener(Framework::Events::MyTargetUp, this, &WarView::MyTargetInfo);
  // This subscription was made with a lambda, which cannot be compared, so it is named by event,
  // owner and the string "OnLeadSection". The string must stay the same as in SubscribeEvents; the
  // empty body here is only a placeholder for the callback's signature.
  bus->RemoveListener(Framework::Events::OnLeadSection,
                      Framework::Manager::EventCallback::Make(Framework::Events::OnLeadSection, this, "OnLeadSection",
                                                              [](const auto&) {}));
}

// Rebuilds the carousel from the progress and puts the selection back on the current level,
// discarding what the player had scrolled to. It may run repeatedly: the one-time setup of the
// strip is guarded by _isInit, while the page count, the cells and the callbacks are set anew.
void WarView::UpLevelDrag() {
  auto* levels = GameLevelDataManager::Instance();
  // The progress is read from the settings on first need: the lobby may show before the battle
  // side has asked for it.
  if (levels && !levels->GetCurrentData()) levels->Init();
  const CsvTower* progress = levels ? levels->GetCurrentData() : nullptr;
  auto* player = Player();
  // Cleared before the early return, so without data no rows of an earlier chapter stay
  // selectable; Select rejects every index of an empty list.
  list.clear();
  if (!progress || !player) {
    Framework::Utilities::Logger::Error("当前关卡数据不存在");
    return;
  }
  levelId_ = player->leveId = progress->towerId;
  const int g = progress->groupTower;
  const int c = progress->section;
  // With the progress in group 4 of section 2, this collects the first rows of groups 1 to 4 in
  // section 2, and the last entry is the current level. A group without a row is skipped, so an
  // index is a place in list and not reliably the group number minus 1.
  for (int k = 1; k <= g; ++k)
    if (const CsvTower* row = levels->GetDataFirstByGroupAndSectionId(k, c)) list.push_back(row);
  const int pages = static_cast<int>(list.size());
  auto* scroll = m_scrollRect.get();
  auto* strip = m_uiHorizontal.get();
  // One page a cell: the page is the cell's width and its gap.
  const float page = strip && strip->itemWidth > 0 ? static_cast<float>(strip->itemWidth + strip->offsetX)
                     : scroll && scroll->Whole_PerOne > 0 ? scroll->Whole_PerOne : 1.0f;
  if (scroll && pages > 0) scroll->SetWhole(page, pages);
  if (strip) {
    if (!_isInit) {
      strip->InitData();
      // The pager drives the scrolling: the list follows its position to recycle its cells.
      if (scroll) {
        // The handler holds a Ref and not the raw pointer, so it can find out that the strip is
        // gone before calling it.
        engine::Ref<UIHorizontal> ref(strip);
        scroll->ValueChanged = [ref](engine::Vector2 p) {
          if (auto* s = ref.get()) s->OnValueChange(p);
        };
      }
      _isInit = true;
    }
    // The callback reads list when it is called, not when it is set, so the index is checked
    // against the list as it is at that moment.
    strip->InitList(pages, [this](engine::GameObject* cell, int i) {
      auto* item = cell ? cell->GetComponent<ChangeLevelItemView>() : nullptr;
      if (item && i >= 0 && i < static_cast<int>(list.size()))
        item->InitTower(list[static_cast<size_t>(i)], [this](const CsvTower* row) { OnEnterGame(row); });
    });
  }
  if (scroll) {
    scroll->EndDragItem = [this](int id) { EndDragItem(id); };
    if (pages > 0) scroll->SetPage(pages - 1, true);
  }
  // With no rows this becomes -1, which SetCurrentLevelValue treats as no selection and answers
  // with the progress row.
  onId_ = pages - 1;
  SetScrollRectShow();
}

// Writes the chapter texts and the cost for one row: the progress row when isUp is set or onId_ is
// outside the list, otherwise the selected entry. It changes the cost but not the level id, so a
// caller that changes the selection must set levelId_ and leveId too, as Select does.
void WarView::SetCurrentLevelValue(bool isUp) {
  auto* levels = GameLevelDataManager::Instance();
  const CsvTower* r = nullptr;
  if (isUp || onId_ < 0 || onId_ >= static_cast<int>(list.size())) r = levels ? levels->GetCurrentData() : nullptr;
  else r = list[static_cast<size_t>(onId_)];
  if (!r) return;
  if (auto* t = m_towerTxt.get()) t->SetText(std::to_string(r->section));
  // Group 3 in a section whose count is 10 reads "3/10".
  if (auto* t = m_currentLevelText.get())
    t->SetText(std::to_string(r->groupTower) + "/" + std::to_string(levels->GetSectionCountBySectionId(r->section)));
  m_needVitality = r->needVitality;
  // The cost is kept twice: OnEnterGame compares m_needVitality, while StartLevelSequence charges
  // the player's needVitality. The two must stay equal.
  if (auto* player = Player()) player->needVitality = r->needVitality;
  if (auto* t = m_titleTxt.get()) t->SetText(r->sectionName);
  Framework::Utilities::Logger::Info("当前章节" + r->sectionName + " lv=" + std::to_string(r->towerLv) +
                                     " group=" + std::to_string(r->groupTower) + " id=" + std::to_string(r->towerId));
}

// An index outside the list leaves the earlier selection untouched. As an example, take four
// entries with the progress at row 33, where the fourth level's first row is 31. Index 3 selects
// 33, which ChooseEntry starts as Normal; index 1 selects the second level's first row, which
// differs from the progress and starts as Skip.
void WarView::Select(int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  onId_ = index;
  SetCurrentLevelValue(false);
  // The current level is started at the progress itself, which may be a later row of the level
  // than its first: otherwise the current level would be replayed as a skip.
  auto* levels = GameLevelDataManager::Instance();
  const bool current = index == static_cast<int>(list.size()) - 1;
  levelId_ = current && levels ? levels->GetCurrentLevelValue() : list[static_cast<size_t>(index)]->towerId;
  if (auto* player = Player()) player->leveId = levelId_;
}

void WarView::EndDragItem(int id) { Select(id); }

// Recomputes the locks and dots of both buttons from the current data, so it can be called at any
// time. A locked feature is grey and shows no dot, even if a reward is waiting behind it.
void WarView::RedTips() {
  auto* ds = Ds();
  const bool signInOpen = Features::IsOpen(Features::Feature::LoginGame);
  SetGrey(m_signInBtn.get(), !signInOpen);
  auto* signIn = ds ? ds->SignInData() : nullptr;
  ShowDot(m_signInRedTip.get(), signInOpen && signIn && signIn->isAward);
  const bool questOpen = Features::IsOpen(Features::Feature::Missions);
  SetGrey(m_questBtn.get(), !questOpen);
  bool claimable = false;
  if (auto* quests = ds ? ds->mainQuest() : nullptr; quests && questOpen) {
    // Progress read afresh; a quest already claimed lights nothing.
    for (auto* listOf : {&quests->mDailyQuestList, &quests->mAchievementList}) {
      for (auto& q : *listOf) {
        // The returned number is not needed; the call is made for its refresh of the quest and has
        // to come before GetCanGetAward.
        q.GetFinishNum();
        if (q.GetCanGetAward()) {
          claimable = true;
          break;
        }
      }
      // The inner break leaves only one list, so this second test is what skips the achievements
      // once a daily quest has been found claimable.
      if (claimable) break;
    }
  }
  ShowDot(m_questRedTip.get(), claimable);
}

// Runs the checks in a fixed order: stamina, then bag, then the start itself. The selection comes
// before all of them, because it sets the cost that the stamina check compares.
void WarView::OnEnterGame(const CsvTower* pressed) {
  if (auto* sound = Framework::Manager::SoundManager::Instance())
    sound->PlaySound(Framework::Utilities::AssetUtility::GetSoundPath("main", "gamestar"));
  // The pressed cell's own level, whatever the carousel rests on.
  if (pressed)
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == pressed) Select(static_cast<int>(i));
  auto* player = Player();
  auto* ds = Ds();
  if (!player) return;
  // StartLevelSequence would refuse this too, but only with the tip. Testing here first allows the
  // extra page to open as well while mPlayerPowerTime is 9 or less.
  if (player->coinPower < m_needVitality) {
    auto* skills = ds ? ds->skillData() : nullptr;
    if (skills && skills->mPlayerPowerTime <= 9) Framework::Manager::ShowView(Keys::ZengJiaTiLiView);
    Framework::Manager::TipsManager::ShowSystemTips(Lobby::kStaminaShortText);
    return;
  }
  // The limit itself is allowed: 120 entries start the level and 121 open the dialog.
  if (Lobby::BagCount() > Lobby::kMainLineBagLimit) {
    Lobby::ShowFullBagDialog();
    return;
  }
  if (!Lobby::StartLevelSequence(Lobby::StaminaRule::RefuseWhenShort)) return;
  // A delayed call of the engine's, owned by no component: the battle hides this screen at once,
  // which would stop its Update and cancel its own delayed calls.
  const int cost = m_needVitality;
  engine::Engine& eng = gameObject()->engine();
  // Cancelling the call of an earlier start keeps two stamina tips from being pending together.
  if (vitalityTip_) eng.CancelInvoke(vitalityTip_);
  vitalityTip_ = eng.Invoke(
      nullptr, [cost] { Framework::Manager::TipsManager::ShowSystemTips("体力 -" + std::to_string(cost)); },
      kVitalityTipDelay, -1.0f, false);
}

// A negative vctIn_ means idle. The frame that takes it below zero stores the positions and leaves
// it negative, so Time_Vct runs once per countdown; a value of exactly 0 waits for one more frame.
void WarView::Update() {
  if (vctIn_ >= 0) {
    vctIn_ -= engine::Time::deltaTime();
    if (vctIn_ < 0) Time_Vct();
  }
}

void WarView::OnSignIn() {
  ClickSound();
  std::string tip;
  if (!Features::IsOpen(Features::Feature::LoginGame, &tip)) {
    Framework::Manager::TipsManager::ShowSystemTips(tip);
    return;
  }
  // The dot goes off on the click without a look at the data; the next RedTips call lights it
  // again if an award is still open.
  ShowDot(m_signInRedTip.get(), false);
  SetGrey(m_signInBtn.get(), false);
  Framework::Manager::ShowView(Keys::SignInView);
}

void WarView::OnClickQuest() {
  std::string tip;
  if (!Features::IsOpen(Features::Feature::Missions, &tip)) {
    ClickSound();
    Framework::Manager::TipsManager::ShowSystemTips(tip);
    return;
  }
  ShowDot(m_questRedTip.get(), false);
  SetGrey(m_questBtn.get(), false);
  Framework::Manager::ShowView(Keys::QuestView);
}

// Reacts to a move of the progress: the texts, cost and carousel are set to the new progress row
// and the locks are read again. The quest counters are raised before UpJhAndBxCanUse is
// dispatched, so its listeners, RedTipView among them, see the new counts.
void WarView::OnLeadSection() {
  SetCurrentLevelValue(true);
  UpLevelDrag();
  SetGrey(m_signInBtn.get(), !Features::IsOpen(Features::Feature::LoginGame));
  SetGrey(m_questBtn.get(), !Features::IsOpen(Features::Feature::Missions));
  if (auto* quests = Ds() ? Ds()->mainQuest() : nullptr) {
    ++quests->zhuxianNum;
    ++quests->mZhuXianDayTime;
  }
  if (auto* bus = EventManager::Instance()) bus->DispatchEvent(Framework::Events::UpJhAndBxCanUse);
}

// Fills the goal card from the first entry of myTargetList and is repeatable: each refresh
// rewrites the texts and adds or removes the finished effect to match the progress.
void WarView::MyTargetInfo() {
  auto* ds = Ds();
  auto* quests = ds ? ds->mainQuest() : nullptr;
  auto* data = Framework::DataConfig::DataManager::Instance();
  const auto iconOf = [data](int itemId) -> std::string {
    const auto* item = data ? data->GetItemById(itemId) : nullptr;
    return item ? item->iconName : std::string();
  };
  const auto setText = [](engine::Text* t, const std::string& s) {
    if (t) t->SetText(s);
  };
  // With no goals left the card shows a finished state: a fixed icon, "1/1" and no reward number.
  if (!quests || quests->myTargetList.empty()) {
    setText(quest.get(), "目标全部完成");
    if (auto* icon = rewardIcon.get()) icon->SetSprite(iconOf(1003));
    setText(questJingDu.get(), "1/1");
    setText(rewardNum.get(), "");
    return;
  }
  // A copy, so the goal stays usable even if one of the calls below changes myTargetList.
  const auto g = quests->myTargetList.front();
  // A pending clear has to happen before GetFinishNum is read, and the flag is reset at once so
  // that a later refresh does not wipe progress made since.
  if (quests->isClear) {
    quests->ClearEntity(g.Finish);
    quests->isClear = false;
  }
  const float p = quests->GetFinishNum(g.Finish);
  // The placement data takes whole numbers, so a progress of 3.5 is passed as 3, while the card
  // still shows "3.5".
  if (auto* placement = ds->placementEntity()) placement->SetTargetQuest(g, static_cast<int32_t>(p));
  setText(quest.get(), g.Name);
  engine::GameObject* card = mytargetBtn.get() ? mytargetBtn->gameObject() : nullptr;
  if (p >= static_cast<float>(g.FinshNum)) {
    // Progress past the goal is capped in the text: 12 of 10 reads "10/10".
    setText(questJingDu.get(), std::to_string(g.FinshNum) + "/" + std::to_string(g.FinshNum));
    // The search by name keeps repeated refreshes of a finished goal from stacking effects.
    // kTargetFxName therefore has to match the name that the created object carries.
    if (card && !card->Find(kTargetFxName))
      if (engine::GameObject* fx = Framework::Utilities::MakeUiEffect("fx_mytarget", card))
        if (engine::GameObject* hidden = fx->Find(kTargetFxHiddenChild)) hidden->SetActive(false);
  } else {
    setText(questJingDu.get(), FloatText(p) + "/" + std::to_string(g.FinshNum));
    if (card)
      for (size_t i = card->childCount(); i-- > 0;)
        if (engine::GameObject* child = card->GetChild(i); child->name() == kTargetFxName) {
          // Renamed at once, so a refresh in the same frame does not count it.
          child->SetName("");
          engine::Destroy(child);
        }
  }
  // Reward holds the item id first and its amount second. A shorter list leaves the previous icon
  // and number on the card.
  if (g.Reward.size() >= 2) {
    if (auto* icon = rewardIcon.get()) icon->SetSprite(iconOf(g.Reward[0]));
    setText(rewardNum.get(), std::to_string(g.Reward[1]));
  }
}

// Acts on the first goal: a finished one opens the reward page, an unfinished one leads to where
// it can be advanced. The tutorial is told of the click first, even when no goal is left.
void WarView::OnClickMyTatger() {
  if (auto* guide = YinDaoManager::Instance()) guide->SetMyTargetYinDaoNum();
  auto* ds = Ds();
  auto* quests = ds ? ds->mainQuest() : nullptr;
  if (!quests || quests->myTargetList.empty()) return;
  const auto g = quests->myTargetList.front();
  const float p = quests->GetFinishNum(g.Finish);
  // The progress is read again here and not taken from the card, which may be older than the
  // click.
  if (p < static_cast<float>(g.FinshNum)) {
    if (g.Finish == 406) {
      // The tutorial step advances before the start is tried, so it stays at 11 even if
      // OnEnterGame stops for lack of stamina or a full bag.
      if (auto* player = Player(); player && player->YinDaoNum == 10) player->YinDaoNum = 11;
      // No cell was pressed, so the level that the carousel currently rests on is started.
      OnEnterGame();
    } else {
      quests->GoView(g.Finish);
    }
    return;
  }
  ClickSound();
  Framework::Manager::ShowView(Keys::MyTargetView);
}
