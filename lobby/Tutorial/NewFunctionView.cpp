/*
 * Shows one newly opened feature at a time and sends its icon to the control that leads there.
 * Init puts a pending feature on show, the close button marks it announced and starts the flight,
 * and Arrive shrinks the copy and closes the view. The flags in the settings carry the state
 * between these steps: ShowNewFunction writes OnShow and CloseView looks for that value to learn
 * which feature it is finishing. The view therefore stays open, with its background hidden, until
 * the copy has gone.
 */
#include "lobby/Tutorial/NewFunctionView.h"

#include "battle/Manager/GameModule.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/SettingManager.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Toggle.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "lobby/Events.h"
#include "lobby/Views/MainBottomView.h"
#include "lobby/Views/WarView.h"

namespace {
using Framework::Utilities::Logger;
using Target = NewFunctionView::Target;

Framework::DataSource::SettingManager* Settings() { return Framework::DataSource::SettingManager::Instance(); }

void SetFlag(std::string_view flag, NewFunctionFlag value) {
  if (auto* s = Settings()) s->SetInt(std::string(flag), static_cast<int>(value));
}

bool IsZero(const engine::Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }
}  // namespace

// The tab number indexes both the player's recorded positions and the bottom bar's toggles,
// counted from 0, so it must follow the bar's order. Sign-in and quest rows leave it unused.
const NewFunctionView::Feature NewFunctionView::kFeatures[13] = {
    {"usebx", "宝箱", "baoxing", Target::Tab, 4, false},
    {"usejs", "角色", "juese", Target::Tab, 1, true},
    {"usesf", "身法", "shenfa", Target::Tab, 0, true},
    {"usejh", "江湖", "jianghu", Target::Tab, 3, false},
    {"usefb1", "试炼之地", "slzd", Target::Tab, 3, false},
    {"usefb2", "守卫万灵观", "swwld", Target::Tab, 3, false},
    {"usefb3", "古墓寻宝", "gumu", Target::Tab, 3, false},
    {"usefb4", "镇魔塔", "zmt", Target::Tab, 3, false},
    {"useqd", "签到", "qiandao", Target::SignIn, 0, false},
    {"userw", "任务", "renwu", Target::Quest, 0, false},
    {"useqh", "强化", "qianghua", Target::Tab, 1, true},
    {"usejl", "精炼", "jinglian", Target::Tab, 1, false},
    {"usexl", "洗练", "xilian", Target::Tab, 1, false},
};

// Differs from the table above: usejl and usexl come before usejh, and useqh is last. Each flag
// here must also stand in kFeatures, because CloseView uses what Find returns without a test.
const std::string_view NewFunctionView::kCloseOrder[13] = {"usebx",  "usejs",  "usesf",  "usejl", "usexl",
                                                            "usejh",  "usefb1", "usefb2", "usefb3", "usefb4",
                                                            "useqd",  "userw",  "useqh"};

const engine::FieldTable& NewFunctionView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<NewFunctionView>()
                                              .Field("newIcon", &NewFunctionView::newIcon)
                                              .Field("newTxt", &NewFunctionView::newTxt)
                                              .Field("closeBtn", &NewFunctionView::closeBtn)
                                              .Field("functionBg", &NewFunctionView::functionBg)
                                              .Field("_objParent", &NewFunctionView::_objParent);
  return table;
}

// Without settings the flag reads 0, not announced. A stored value outside 0 to 3, such as 7,
// reads as announced, so a damaged preference cannot bring up a notice.
NewFunctionFlag NewFunctionView::FlagOf(std::string_view flag) {
  auto* s = Settings();
  const int v = s ? s->GetInt(std::string(flag), 0) : 0;
  return v >= 0 && v <= 3 ? static_cast<NewFunctionFlag>(v) : NewFunctionFlag::Announced;
}

const NewFunctionView::Feature* NewFunctionView::Find(std::string_view flag) {
  for (const Feature& f : kFeatures)
    if (f.flag == flag) return &f;
  return nullptr;
}

void NewFunctionView::Init() {
  ShowNewFunction();
  if (auto* bg = functionBg.get()) bg->SetActive(true);
}

void NewFunctionView::SubscribeEvents() {
  if (auto* b = closeBtn.get()) press_ = b->onClick.AddListener(this, [this] { CloseView(); });
}

void NewFunctionView::UnSubscribeEvents() { press_.Disconnect(); }

void NewFunctionView::ShowNewFunction() {
  if (auto* sound = Framework::Manager::SoundManager::Existing())
    sound->PlayClickSound(Framework::Utilities::AssetUtility::GetSoundPath("main", "newfunction"));
  for (const Feature& f : kFeatures) {
    if (FlagOf(f.flag) != NewFunctionFlag::Pending) continue;
    // A feature whose test fails again keeps its pending flag for a later notice.
    if (!Game::Scripts::Game::Manager::GameModule::NewFunctionUnlocked(f.flag)) continue;
    // Written before the texts change, because CloseView finds the feature by this value. The
    // return keeps it to one feature a call; other pending ones wait for the next.
    SetFlag(f.flag, NewFunctionFlag::OnShow);
    ShowNew(std::string(f.icon), std::string(f.name));
    return;
  }
  // Nothing pending: the notice keeps what it showed last.
}

void NewFunctionView::ShowNew(const std::string& sprite, const std::string& str) {
  if (auto* icon = newIcon.get()) icon->SetSprite(sprite);
  if (auto* t = newTxt.get()) t->SetText(str);
}

// Finishes one feature a press. The flag becomes announced before the flight starts, so a flight
// that is cut short does not bring the same notice back.
void NewFunctionView::CloseView() {
  if (auto* sound = Framework::Manager::SoundManager::Existing()) sound->PlayClickSound();
  if (auto* bg = functionBg.get()) bg->SetActive(false);
  for (std::string_view flag : kCloseOrder) {
    if (FlagOf(flag) != NewFunctionFlag::OnShow) continue;
    SetFlag(flag, NewFunctionFlag::Announced);
    const Feature* f = Find(flag);
    SceneObjectMove(TargetOf(*f), f->yinDao);
    return;
  }
  Framework::Manager::CloseView(Key);
}

std::optional<engine::Vector3> NewFunctionView::TargetOf(const Feature& f) const {
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  if (player) {
    // A tab's position counts as recorded once the list reaches its index: tab 3 needs at least
    // four entries. The two buttons are single vectors, where all zeros means not recorded.
    if (f.target == Target::Tab && f.tab < static_cast<int>(player->vct_list.size()))
      return player->vct_list[static_cast<size_t>(f.tab)];
    if (f.target == Target::SignIn && !IsZero(player->vct_signIn)) return player->vct_signIn;
    if (f.target == Target::Quest && !IsZero(player->vct_quest)) return player->vct_quest;
  }
  // Not recorded yet: where the control stands now, if it is there.
  engine::Scene& scene = gameObject()->scene();
  if (f.target == Target::Tab) {
    auto* bar = scene.FindFirst<MainBottomView>();
    if (bar && f.tab < static_cast<int>(bar->m_toggleList.size()))
      if (auto* tab = bar->m_toggleList[static_cast<size_t>(f.tab)].get()) {
        // Aims at the graphic the player sees, which may stand apart from the toggle's own object.
        engine::GameObject* shown = tab->targetGraphic.get() ? tab->targetGraphic->gameObject() : tab->gameObject();
        return shown->transform()->position();
      }
    return std::nullopt;
  }
  auto* war = scene.FindFirst<WarView>();
  engine::GameObject* marker = war ? (f.target == Target::SignIn ? war->vct_signIn.get() : war->vct_quest.get()) : nullptr;
  if (marker) return marker->transform()->position();
  return std::nullopt;
}

// The view is closed at the end of each path here: at once when there is no icon or no copy,
// otherwise by Arrive. A new early return has to close it as well.
void NewFunctionView::SceneObjectMove(std::optional<engine::Vector3> vct, bool isYinDao) {
  engine::Image* icon = newIcon.get();
  if (!icon) {
    Logger::Error("NewFunction: 没有图标, 无法飞行");
    Framework::Manager::CloseView(Key);
    return;
  }
  engine::GameObject* holder = _objParent.get() ? _objParent.get() : gameObject();
  // One copy at a time: a flight still under way loses its icon before the next begins.
  if (auto* old = copy_.get()) engine::Destroy(old);
  engine::GameObject* copy = engine::Templates::Clone(icon->gameObject(), holder);
  if (!copy) {
    Framework::Manager::CloseView(Key);
    return;
  }
  copy_ = engine::Ref<engine::GameObject>(copy);
  copy->SetActive(true);
  // The copy hangs under another parent than the icon may have, so its world position is set from
  // the icon's.
  copy->transform()->SetPosition(icon->gameObject()->transform()->position());
  engine::Ref<NewFunctionView> self(this);
  if (!vct) {
    Logger::Info("NewFunction: 目标位置未知, 图标原地缩小");
    Arrive(isYinDao);
    return;
  }
  // The tween may outlast the view, so its end goes through a handle that is tested first. With
  // the shrink that follows, the view closes 1.2 s after the press.
  engine::tw::Move(copy->transform(), *vct, kFlightSeconds).OnComplete([self, isYinDao] {
    if (self) self->Arrive(isYinDao);
  });
}

void NewFunctionView::Arrive(bool isYinDao) {
  // Sent on arrival, before the shrink, and also when no target was known, so the tutorial's hint
  // does not depend on the flight.
  if (isYinDao)
    if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(Framework::Events::YinDao);
  engine::GameObject* copy = copy_.get();
  if (!copy) {
    Framework::Manager::CloseView(Key);
    return;
  }
  engine::Ref<NewFunctionView> self(this);
  engine::Ref<engine::GameObject> ref(copy);
  // Copy and view are tested apart: the copy is destroyed even if the view has gone in the
  // meantime.
  engine::tw::Scale(copy->transform(), engine::Vector3(0.0f), kShrinkSeconds).OnComplete([self, ref] {
    if (auto* c = ref.get()) engine::Destroy(c);
    if (self) Framework::Manager::CloseView(Key);
  });
}
