/*
 * Shows the tutorial's pointing hand, with an optional text bubble and a dimmed screen, and leads
 * the player through the first battle. The ShowShouShi calls end in Point, which lays a copy of
 * the target control over the dimming and sends the hand to it; a press on the copy is passed on
 * to the real control by OnClick or OnToggle. The battle half is driven by bus events and by the
 * player's YinDaoNum, which goes from 2 to 7 there, each handler acting only at its own steps.
 * Both halves share CloseView, which hides the visible pieces.
 */
#include "lobby/Tutorial/ShouShiTip.h"

#include <cmath>
#include <memory>

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "battle/Events.h"
#include "data/Events.h"
#include "lobby/Events.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/AssetUtility.h"

namespace {
// The engine's overlay; an engine service, so separate engines never share one.
struct ShouShiSlot {
  engine::Ref<ShouShiTip> current;
};

// Move gives the tap effect this name and looks for it under the hand, so the effect is made once
// and then reused.
constexpr const char* kTapFxName = "fx_yindaobtn(Clone)";

Game::Scripts::Entity::PlayerEntity* Player() {
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  return ds ? ds->mainPlayer() : nullptr;
}

void SetActive(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

const engine::FieldTable& ShouShiTip::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<ShouShiTip>()
                                              .Field("shouShi", &ShouShiTip::shouShi)
                                              .Field("zheZhao", &ShouShiTip::zheZhao)
                                              .Field("tipsImage", &ShouShiTip::tipsImage)
                                              .Field("tipsTxt", &ShouShiTip::tipsTxt)
                                              .Field("shou1", &ShouShiTip::shou1)
                                              .Field("shou2", &ShouShiTip::shou2)
                                              .Field("tips", &ShouShiTip::tips)
                                              .Field("tip_image", &ShouShiTip::tip_image)
                                              .Field("tip_di", &ShouShiTip::tip_di)
                                              .Field("tip_text", &ShouShiTip::tip_text)
                                              // The copy laid over the target: what a finger presses.
                                              .Field("_obj", &ShouShiTip::_obj);
  return table;
}

// Null without a current engine, before an overlay's Awake and after its OnDestroy, so callers
// test the result.
ShouShiTip* ShouShiTip::Instance() {
  auto* e = engine::Engine::Current();
  auto* slot = e ? e->Get<ShouShiSlot>() : nullptr;
  return slot ? slot->current.get() : nullptr;
}

void ShouShiTip::Awake() {
  gameObject()->engine().GetOrAdd<ShouShiSlot>().current = engine::Ref<ShouShiTip>(this);
  parent = gameObject()->Find(kCopyParentName);
  // Copies need a holder: when the named child is missing, they go directly under the overlay.
  if (!parent.get()) parent = engine::Ref<engine::GameObject>(gameObject());
  // The gesture anchor is a child of the tips panel, so it is seen only while that panel is
  // active. Without it ShowGesture does nothing.
  if (auto* panel = tipsImage.get()) baquan = engine::Ref<engine::GameObject>(panel->Find("baquan"));
}

void ShouShiTip::Start() {
  SetActive(zheZhao.get(), false);
  if (auto* hand = shouShi.get()) hand->gameObject()->SetActive(false);
  SetActive(tipsImage.get(), false);
  SetActive(tips.get(), false);
  Subscribe(true);
}

void ShouShiTip::OnDestroy() {
  Subscribe(false);
  copyConnection_.Disconnect();
  pendingTimer_.Kill();
  handMove_.Kill();
  // The slot is emptied only if it still holds this overlay; another one may have registered
  // since, and must stay reachable.
  if (auto* slot = gameObject()->engine().Get<ShouShiSlot>(); slot && slot->current.get() == this) slot->current = {};
}

engine::Vector3 ShouShiTip::LocalOf(const engine::GameObject* target) const {
  return target ? gameObject()->transform()->InverseTransformPoint(target->transform()->position()) : Vector3(0.0f);
}

void ShouShiTip::PlaceOver(engine::GameObject* copy, const engine::GameObject* target) const {
  auto* rt = copy->rectTransform();
  const auto* from = target->rectTransform();
  auto* holder = copy->parent();
  if (!rt || !from || !holder) {
    copy->transform()->SetPosition(target->transform()->position());
    return;
  }
  // The target's anchors meant its own parent: the copy takes the rectangle it covers on screen.
  Vector3 c[4];
  // Corners 0 and 2 are diagonal opposites. If they convert to (-50, -20) and (70, 20) in the
  // holder's space, the copy becomes 120 by 40. With both anchors on one point the size delta is
  // the size itself, and with a centred pivot the midpoint of the two corners is the position to
  // set.
  from->GetWorldCorners(c);
  const Vector3 a = holder->transform()->InverseTransformPoint(c[0]);
  const Vector3 b = holder->transform()->InverseTransformPoint(c[2]);
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta({std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
  copy->transform()->SetPosition((c[0] + c[2]) * 0.5f);
}

// Btn and Tog are left alone, so a handler can remove the copy first and still reach the real
// control afterwards.
void ShouShiTip::DestroyCopy() {
  copyConnection_.Disconnect();
  if (auto* old = _obj.get()) engine::Destroy(old);
  _obj = {};
}

// Of Btn and Tog only the one in use is set, and the other is cleared. The braces fill Hint in its
// own order, where position comes before the text, unlike the parameters here.
void ShouShiTip::ShowShouShi(Vector2 size, Vector3 di_pos, Vector3 tips_pos, const std::string& tiptxt,
                             engine::Button* btn, Vector3 position, int num) {
  gameObject()->SetAsLastSibling();
  Btn = engine::Ref<engine::Button>(btn);
  Tog = {};
  Point({size, di_pos, tips_pos, position, tiptxt, btn ? btn->gameObject() : nullptr, num}, false);
}

void ShouShiTip::ShowShouShi_Tog(Vector2 size, Vector3 di_pos, Vector3 tips_pos, const std::string& tiptxt,
                                 engine::Toggle* btn, Vector3 position, int num) {
  gameObject()->SetAsLastSibling();
  Tog = engine::Ref<engine::Toggle>(btn);
  Btn = {};
  Point({size, di_pos, tips_pos, position, tiptxt, btn ? btn->gameObject() : nullptr, num}, true);
}

// The dimming goes up at once and the hint follows after `time` seconds. Killing the earlier timer
// keeps at most one delayed hint waiting.
void ShouShiTip::ShowShouShi_Time(Vector2 size, Vector3 di_pos, Vector3 tips_pos, const std::string& tiptxt,
                                  engine::Button* btn, Vector3 position, int num, float time) {
  pending_ = {size, di_pos, tips_pos, position, tiptxt, nullptr, num};
  // The target is kept in a handle and the stored Hint gets null, because a raw pointer could
  // outlive its object during the wait. If the button has gone by then, Point gets no target,
  // takes the dimming down and reads the position as overlay space.
  pendingTarget_ = btn ? engine::Ref<engine::GameObject>(btn->gameObject()) : engine::Ref<engine::GameObject>();
  engine::Ref<engine::Button> target(btn);
  gameObject()->SetAsLastSibling();
  SetActive(zheZhao.get(), true);
  pendingTimer_.Kill();
  engine::Ref<ShouShiTip> self(this);
  pendingTimer_ = engine::tw::Delay(time, [self, target] {
    ShouShiTip* tip = self.get();
    if (!tip) return;
    // A later hint may have replaced what this one shows: the stored arguments are read now.
    Hint h = tip->pending_;
    h.target = tip->pendingTarget_.get();
    tip->Btn = target;
    tip->Tog = {};
    tip->Point(h, false);
  });
  pendingTimer_.SetTarget(gameObject());
}

void ShouShiTip::Point(const Hint& hint, bool toggle) {
  engine::GameObject* target = hint.target;
  if (target) {
    SetActive(zheZhao.get(), true);
    DestroyCopy();
    engine::GameObject* copy = engine::Templates::Clone(target, parent.get());
    if (copy) {
      _obj = engine::Ref<engine::GameObject>(copy);
      // The clone is switched on explicitly, in case the target was inactive when it was copied.
      copy->SetActive(true);
      PlaceOver(copy, target);
      if (toggle) {
        if (auto* t = copy->GetComponent<engine::Toggle>()) {
          // Out of its group, the copy cannot switch the group's real toggles when it is pressed.
          t->SetGroup(nullptr);
          copyConnection_ = t->onValueChanged.AddListener(this, [this](bool) { OnToggle(); });
        }
      } else if (auto* b = copy->GetComponent<engine::Button>()) {
        copyConnection_ = b->onClick.AddListener(this, [this] { OnClick(); });
      }
    }
  } else {
    SetActive(zheZhao.get(), false);
  }

  // A bubble needs a target to stand beside.
  if (target && (hint.size.x != 0 || hint.size.y != 0)) {
    if (auto* rt = tip_image.get() ? tip_image->rectTransform() : nullptr) rt->SetSize(hint.size);
    if (auto* rt = tip_di.get() ? tip_di->rectTransform() : nullptr) rt->SetAnchoredPosition({hint.di_pos.x, hint.di_pos.y});
    if (auto* t = tip_text.get()) t->SetText(hint.text);
    if (auto* group = tips.get()) {
      // The offset counts from the target: one at (200, -100) in overlay space with tips_pos (0,
      // 150) puts the bubble at (200, 50).
      group->transform()->SetLocalPosition(LocalOf(target) + hint.tips_pos);
      group->SetActive(true);
      // A scale tween left from the previous hint would fight the new one, so it is killed before
      // the bubble is set to zero and grown over 0.2 s after a 0.2 s delay.
      engine::tw::KillTweensOf(group->transform());
      group->transform()->SetLocalScale(Vector3(0.0f));
      engine::tw::Scale(group->transform(), Vector3(1.0f), 0.2f).SetDelay(0.2f);
    }
  } else {
    SetActive(tips.get(), false);
  }

  cishu = hint.num;
  auto* hand = shouShi.get();
  if (!hand) return;
  hand->gameObject()->SetActive(true);
  engine::tw::KillTweensOf(hand->gameObject()->transform());
  // The previous travel must end here, or its completion would start the tapping while the hand is
  // still on its way to the new place.
  handMove_.Kill();
  tapping_ = false;
  const Vector3 end = target ? LocalOf(target) + hint.position : hint.position;
  // The hand lives under the overlay: its local position is the overlay's space.
  engine::Ref<ShouShiTip> self(this);
  // Presses count from the hand's arrival on: OnClick and OnToggle do nothing while isOnClick is
  // false. The picture changes once right away and then after each kTapPeriod.
  handMove_ = engine::tw::MoveLocal(hand->gameObject()->transform(), end, kHandTravel).OnComplete([self] {
    ShouShiTip* tip = self.get();
    if (!tip) return;
    tip->Move();
    tip->tapping_ = true;
    tip->tapIn_ = kTapPeriod;
    tip->isOnClick = true;
  });
}

void ShouShiTip::Update() {
  if (!tapping_) return;
  tapIn_ -= engine::Time::deltaTime();
  if (tapIn_ > 0) return;
  // Adding the period keeps the overshoot: with 0.01 s left and a frame of 0.03 s, the next wait
  // is 0.02 s shorter, so the rhythm does not drift.
  tapIn_ += kTapPeriod;
  Move();
}

// One tap beat: the hand swaps between its two pictures. The effect is loaded on the first beat;
// if that fails, the pictures still alternate and the next beat tries again.
void ShouShiTip::Move() {
  auto* hand = shouShi.get();
  if (!hand) return;
  engine::GameObject* handObj = hand->gameObject();
  if (!handObj->Find(kTapFxName)) {
    auto* store = engine::AssetStore::Current();
    const std::string path = Framework::Utilities::AssetUtility::GetVFXPath("main", "fx_yindaobtn");
    auto tmpl = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
    if (tmpl && tmpl->doc) {
      auto made = engine::Templates::Instantiate(tmpl->doc, path, handObj);
      if (made.root) {
        made.root->SetName(kTapFxName);
        made.root->transform()->SetLocalPosition(made.root->transform()->localPosition() + Vector3(-80, 80, 0));
        tx_yindaobtn = engine::Ref<engine::GameObject>(made.root);
        if (auto* ps = made.root->GetComponent<engine::ParticleSystem>()) ps->Play();
      }
    }
  }
  // CloseView switches the effect off without destroying it, so each beat makes sure it is on
  // again.
  SetActive(tx_yindaobtn.get(), true);
  hand->SetSprite(startMove ? shou1 : shou2);
  startMove = !startMove;
}

// Hides the pieces but leaves the copy, which OnClick and OnToggle destroy themselves. Killing the
// travel keeps its completion from starting the taps on a closed overlay, and startMove goes back
// to true so the next hint begins with shou1.
void ShouShiTip::CloseView() {
  SetActive(tips.get(), false);
  if (auto* hand = shouShi.get()) hand->gameObject()->SetActive(false);
  SetActive(zheZhao.get(), false);
  SetActive(tx_yindaobtn.get(), false);
  SetActive(tipsImage.get(), false);
  handMove_.Kill();
  tapping_ = false;
  startMove = true;
}

void ShouShiTip::SetTipsText(const std::string& str) {
  if (auto* t = tipsTxt.get()) t->SetText(str);
  SetActive(tipsImage.get(), true);
}

void ShouShiTip::OnClick() {
  if (!isOnClick) return;
  // A count of 0 means a single press that closes everything. With 3, the first two presses leave
  // 2 and 1 and the copy stays; the third reaches 0 and removes the copy and the dimming. Each of
  // these presses is passed on.
  if (cishu != 0) {
    if (--cishu == 0) {
      // The dimming goes with the copy: left up, it would catch every touch with nothing to
      // press until some screen closed the overlay. The hand may stay where it points.
      isOnClick = false;
      DestroyCopy();
      SetActive(zheZhao.get(), false);
    }
  } else {
    isOnClick = false;
    CloseView();
    DestroyCopy();
  }
  // The real button is invoked last because its handler may show the next hint at once; cleaning
  // up after it would destroy that hint's new copy.
  if (auto* real = Btn.get()) real->onClick.Invoke();
}

void ShouShiTip::OnToggle() {
  if (!isOnClick) return;
  isOnClick = false;
  DestroyCopy();
  // The real toggle is set on whatever value the copy's press produced, so the press selects it
  // and cannot switch it off.
  if (auto* real = Tog.get()) real->SetIsOn(true);
  if (auto* player = Player()) {
    // Only the listed steps move on, 13 to 14 for example; at 14 the press leaves the step as it
    // is.
    switch (player->YinDaoNum) {
      case 13: case 15: case 19: case 25: case 30: case 34: ++player->YinDaoNum; break;
      default: break;
    }
  }
  CloseView();
  // Sent after the step has changed and the overlay has closed, so listeners read the new step and
  // a hint they show is not hidden again.
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(Framework::Events::YinDao);
}

// ---- the first battle ----

void ShouShiTip::Subscribe(bool on) {
  namespace Ev = Framework::Events;
  if (on) {
    auto* bus = Framework::Manager::EventManager::Instance();
    if (!bus || subscribed_) return;
    subscribed_ = true;
    bus->AddListener(Ev::OnGameLoadComplete, this, &ShouShiTip::EnemyStop);
    bus->AddListener(Ev::OnLeadMoveSuccess, this, &ShouShiTip::EnemyStart);
    bus->AddListener(Ev::OnWarningShow, this, &ShouShiTip::PlayerMove);
    bus->AddListener(Ev::OnLeadRushSuccess, this, &ShouShiTip::PlayerMove);
    // A lambda cannot be compared, so this listener carries a name. The removal below builds a
    // callback with the same event, owner and name, and its empty body is there only to complete
    // it.
    bus->AddListener(Ev::OnEnemyDeadComplete, this, "OnEnemyDeadComplete", [this](const auto&) { OnEnemyDeadComplete(); });
    bus->AddListener(Ev::OnEnterNextLevel, this, &ShouShiTip::OnEnterNextLevel);
    return;
  }
  // Only while the bus still exists: at the application's end it may have gone first.
  auto* bus = Framework::Manager::EventManager::Existing();
  if (!bus || !subscribed_) return;
  subscribed_ = false;
  bus->RemoveListener(Ev::OnGameLoadComplete, this, &ShouShiTip::EnemyStop);
  bus->RemoveListener(Ev::OnLeadMoveSuccess, this, &ShouShiTip::EnemyStart);
  bus->RemoveListener(Ev::OnWarningShow, this, &ShouShiTip::PlayerMove);
  bus->RemoveListener(Ev::OnLeadRushSuccess, this, &ShouShiTip::PlayerMove);
  bus->RemoveListener(Ev::OnEnemyDeadComplete,
                      Framework::Manager::EventCallback::Make(Ev::OnEnemyDeadComplete, this, "OnEnemyDeadComplete",
                                                              [](const auto&) {}));
  bus->RemoveListener(Ev::OnEnterNextLevel, this, &ShouShiTip::OnEnterNextLevel);
}

void ShouShiTip::ShowGesture(const char* effect) {
  engine::GameObject* anchor = baquan.get();
  if (!anchor) return;
  // EnemyStart and PlayerMove switch the anchor off when their step ends, so it is switched on
  // before a new effect goes under it. Removing the old effect first keeps one gesture on screen.
  anchor->SetActive(true);
  HideGesture();
  auto* store = engine::AssetStore::Current();
  const std::string path = Framework::Utilities::AssetUtility::GetVFXPath("main", effect);
  auto tmpl = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
  if (!tmpl || !tmpl->doc) return;
  auto made = engine::Templates::Instantiate(tmpl->doc, path, anchor);
  if (!made.root) return;
  tx_yindao = engine::Ref<engine::GameObject>(made.root);
  if (auto* ps = made.root->GetComponent<engine::ParticleSystem>()) ps->Play();
}

void ShouShiTip::HideGesture() {
  if (auto* fx = tx_yindao.get()) engine::Destroy(fx);
  tx_yindao = {};
}

// Runs when a battle has loaded. At step 2 it holds back the enemies and asks for a move; at step
// 4, reached once the lead has moved, it prepares the rush lesson. At other steps it does nothing,
// so later battles are unaffected.
void ShouShiTip::EnemyStop() {
  auto* player = Player();
  auto* bus = Framework::Manager::EventManager::Instance();
  if (!player || !bus) return;
  if (player->YinDaoNum == 2) {
    player->YinDaoNum = 3;
    bus->DispatchEvent(Framework::Events::OnIsGenerateEnemy,
                       std::make_shared<Game::Scripts::Game::EventArgs::IsGenerateEnemyEventArgs>(false));
    SetTipsText("按住屏幕左右滑动实现人物移动");
    ShowGesture("fx_yindao_dong1");
  } else if (player->YinDaoNum == 4) {
    player->YinDaoNum = 5;
    // The freeze is for the step that waits for the rush: when a warning or a rush has already
    // moved the step on (and freed the lead), it would freeze the lead for the rest of the battle.
    engine::tw::Delay(kPlayerStopDelay, [] {
      auto* p = Player();
      if (!p || p->YinDaoNum != 5) return;
      if (auto* b = Framework::Manager::EventManager::Instance())
        b->DispatchEvent(Framework::Events::OnLeadIsCanMoving,
                         std::make_shared<Game::Scripts::Game::EventArgs::LeadIsCanMovingEventArgs>(false));
    }).SetTarget(gameObject());
  }
}

void ShouShiTip::EnemyStart() {
  auto* player = Player();
  if (!player || player->YinDaoNum != 3) return;
  // The step changes before the delay, so a second move event during the wait is ignored and the
  // enemies are released once.
  player->YinDaoNum = 4;
  engine::Ref<ShouShiTip> self(this);
  engine::tw::Delay(kEnemyStartDelay, [self] {
    ShouShiTip* tip = self.get();
    if (!tip) return;
    tip->CloseView();
    // Hiding the panel leaves its child's own active flag set, so the anchor is switched off too;
    // otherwise it would return with the next text, such as the one at the enemies' death.
    SetActive(tip->baquan.get(), false);
    tip->HideGesture();
    if (auto* b = Framework::Manager::EventManager::Instance())
      b->DispatchEvent(Framework::Events::OnIsGenerateEnemy,
                       std::make_shared<Game::Scripts::Game::EventArgs::IsGenerateEnemyEventArgs>(true));
  }).SetTarget(gameObject());
}

// Serves both the warning and the rush event, and the step decides the reaction. At 5 the first of
// them pauses the game and asks for a rush; at 6 the next one closes the prompt and resumes.
void ShouShiTip::PlayerMove() {
  auto* player = Player();
  auto* bus = Framework::Manager::EventManager::Instance();
  if (!player || !bus) return;
  if (player->YinDaoNum == 5) {
    player->YinDaoNum = 6;
    bus->DispatchEvent(Framework::Events::OnPauseGame);
    SetTipsText("快速滑动屏幕冲刺躲避伤害");
    if (auto* anchor = baquan.get()) {
      // The anchor shows its effect, not its own picture.
      if (auto* img = anchor->GetComponent<engine::Image>()) img->SetEnabled(false);
    }
    ShowGesture("fx_yindao_dong2");
  } else if (player->YinDaoNum == 6) {
    player->YinDaoNum = 7;
    CloseView();
    SetActive(baquan.get(), false);
    HideGesture();
    // Undoes the freeze that EnemyStop's delay may have sent; without it the lead could stay
    // unable to move after the game resumes.
    bus->DispatchEvent(Framework::Events::OnLeadIsCanMoving,
                       std::make_shared<Game::Scripts::Game::EventArgs::LeadIsCanMovingEventArgs>(true));
    bus->DispatchEvent(Framework::Events::OnResumeGame);
  }
}

// Step 4 lasts from the lead's first move to the next load, so the portal text belongs to that
// first fight alone. OnEnterNextLevel takes it down under the same test.
void ShouShiTip::OnEnemyDeadComplete() {
  auto* player = Player();
  if (player && player->YinDaoNum == 4) SetTipsText("穿过传送门，进行下一场战斗吧！");
}

void ShouShiTip::OnEnterNextLevel() {
  auto* player = Player();
  if (player && player->YinDaoNum == 4) CloseView();
}
