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
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/template/FieldTable.h"
#include "engine/time/Time.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/IconSourceManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/ViewEventArgs.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Widgets/ScrollRectBase.h"
#include "framework/Widgets/UIHorizontal.h"
#include "lobby/Events.h"
#include "lobby/Views/LobbyFeatures.h"
#include "lobby/Views/StartLevelSequence.h"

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

void ShowOnLoad(const char* view) {
  using Framework::Manager::ShowViewEventArgs;
  using Framework::Manager::UIRootLayer;
  if (auto* bus = EventManager::Instance())
    bus->DispatchEvent(Framework::Events::Lobby_ShowGo, std::make_shared<ShowViewEventArgs>(UIRootLayer::Load, view, "main", ""));
}

void ClickSound() {
  if (auto* sound = Framework::Manager::SoundManager::Instance()) sound->PlayClickSound();
}

void SetGrey(engine::Button* btn, bool grey) {
  if (auto* img = btn ? dynamic_cast<engine::Image*>(btn->targetGraphic.get()) : nullptr) img->grey = grey;
}

void ShowDot(engine::Image* dot, bool shown) {
  if (dot) dot->gameObject()->SetActive(shown);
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
}

void ChangeLevelItemView::OnDestroy() { startConnection_.Disconnect(); }

void ChangeLevelItemView::InitTower(const CsvTower* info, std::function<void(const CsvTower*)> action) {
  info_ = info;
  _clickAction = std::move(action);
  if (!info) return;
  if (auto* img = customsimg.get()) {
    img->SetSprite("tower_" + std::to_string(info->groupTower % 10 + 1));
    img->SetNativeSize();
  }
}

void ChangeLevelItemView::StartGame() {
  if (_clickAction) _clickAction(info_);
}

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
                                              .Field("m_scrollRect", &WarView::m_scrollRect);
  return table;
}

void WarView::Init() {
  auto* ds = Ds();
  if (auto* signIn = ds ? ds->SignInData() : nullptr) signIn->UpSignIn();
  RedTips();
  UpLevelDrag();
  SetCurrentLevelValue(false);
}

void WarView::SubscribeEvents() {
  if (auto* b = m_signInBtn.get()) signInConnection_ = b->onClick.AddListener(this, [this] { OnSignIn(); });
  if (auto* b = m_questBtn.get()) questConnection_ = b->onClick.AddListener(this, [this] { OnClickQuest(); });
  auto* bus = EventManager::Instance();
  if (!bus) return;
  bus->AddListener(Framework::Events::UpRedTips_WarView, this, &WarView::RedTips);
  bus->AddListener(Framework::Events::OnLeadSection, this, "OnLeadSection", [this](const auto&) { OnLeadSection(); });
}

void WarView::UnSubscribeEvents() {
  signInConnection_.Disconnect();
  questConnection_.Disconnect();
  auto* bus = EventManager::Instance();
  if (!bus) return;
  bus->RemoveListener(Framework::Events::UpRedTips_WarView, this, &WarView::RedTips);
  bus->RemoveListener(Framework::Events::OnLeadSection,
                      Framework::Manager::EventCallback::Make(Framework::Events::OnLeadSection, this, "OnLeadSection",
                                                              [](const auto&) {}));
}

void WarView::UpLevelDrag() {
  auto* levels = GameLevelDataManager::Instance();
  // The progress is read from the settings on first need: the lobby may show before the battle
  // side has asked for it.
  if (levels && !levels->GetCurrentData()) levels->Init();
  const CsvTower* progress = levels ? levels->GetCurrentData() : nullptr;
  auto* player = Player();
  list.clear();
  if (!progress || !player) {
    Framework::Utilities::Logger::Error("当前关卡数据不存在");
    return;
  }
  levelId_ = player->leveId = progress->towerId;
  const int g = progress->groupTower;
  const int c = progress->section;
  for (int k = 1; k <= g; ++k)
    if (const CsvTower* row = levels->GetDataFirstByGroupAndSectionId(k, c)) list.push_back(row);
  const int pages = static_cast<int>(list.size());
  auto* scroll = m_scrollRect.get();
  if (scroll && pages > 0) scroll->SetWhole(scroll->Whole_PerOne > 0 ? scroll->Whole_PerOne : 1.0f, pages);
  if (auto* strip = m_uiHorizontal.get()) {
    if (!_isInit) {
      strip->InitData();
      _isInit = true;
    }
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
  onId_ = pages - 1;
}

void WarView::SetCurrentLevelValue(bool isUp) {
  auto* levels = GameLevelDataManager::Instance();
  const CsvTower* r = nullptr;
  if (isUp || onId_ < 0 || onId_ >= static_cast<int>(list.size())) r = levels ? levels->GetCurrentData() : nullptr;
  else r = list[static_cast<size_t>(onId_)];
  if (!r) return;
  if (auto* t = m_towerTxt.get()) t->SetText(std::to_string(r->section));
  if (auto* t = m_currentLevelText.get())
    t->SetText(std::to_string(r->groupTower) + "/" + std::to_string(levels->GetSectionCountBySectionId(r->section)));
  m_needVitality = r->needVitality;
  if (auto* player = Player()) player->needVitality = r->needVitality;
  if (auto* t = m_titleTxt.get()) t->SetText(r->sectionName);
  Framework::Utilities::Logger::Info("当前章节" + r->sectionName + " lv=" + std::to_string(r->towerLv) +
                                     " group=" + std::to_string(r->groupTower) + " id=" + std::to_string(r->towerId));
}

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
    for (const auto* listOf : {&quests->mDailyQuestList, &quests->mAchievementList}) {
      for (const auto& q : *listOf)
        if (q.CanGetAward > 0) {
          claimable = true;
          break;
        }
      if (claimable) break;
    }
  }
  ShowDot(m_questRedTip.get(), claimable);
}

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
  if (player->coinPower < m_needVitality) {
    auto* skills = ds ? ds->skillData() : nullptr;
    if (skills && skills->mPlayerPowerTime <= 9) ShowOnLoad("ZengJiaTiLiView");
    Framework::Manager::TipsManager::ShowSystemTips(Lobby::kStaminaShortText);
    return;
  }
  if (Lobby::BagCount() > Lobby::kMainLineBagLimit) {
    Lobby::ShowFullBagDialog();
    return;
  }
  if (!Lobby::StartLevelSequence()) return;
  vitalityTipCost_ = m_needVitality;
  vitalityTipIn_ = kVitalityTipDelay;
}

void WarView::Update() {
  if (vitalityTipIn_ < 0) return;
  vitalityTipIn_ -= engine::Time::deltaTime();
  if (vitalityTipIn_ >= 0) return;
  Framework::Manager::TipsManager::ShowSystemTips("体力 -" + std::to_string(vitalityTipCost_));
}

void WarView::OnSignIn() {
  ClickSound();
  std::string tip;
  if (!Features::IsOpen(Features::Feature::LoginGame, &tip)) {
    Framework::Manager::TipsManager::ShowSystemTips(tip);
    return;
  }
  ShowDot(m_signInRedTip.get(), false);
  SetGrey(m_signInBtn.get(), false);
  ShowOnLoad("SignInView");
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
  ShowOnLoad("QuestView");
}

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
