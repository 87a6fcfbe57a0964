/*
 * Marks one of four school buttons as the level's recommendation, then turns a press into a saved
 * school and a level start. Show calls StartShow, which resets the buttons and derives
 * roleSelection from the player's level, and adds a hint at tutorial step 1. Three buttons lead to
 * Choose, which clears CanStartGame, writes the school and starts the GoGame routine; the fourth
 * shows a tip. GoGame waits, closes the view and runs the level sequence, so the school is written
 * before the level begins.
 */
#include "lobby/Views/ChangeSkillView.h"

#include <string>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Events.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Pool/VFXTag.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "lobby/Tutorial/ShouShiTip.h"
#include "lobby/Views/StartLevelSequence.h"

namespace {
using Game::Scripts::Entity::LeadSkillType;
using Framework::Utilities::Logger;
namespace UIViews = Game::Scripts::Game::UIViews;

// Null while there is no lobby data source, so callers test the result before reading the tutorial
// step or the level.
Game::Scripts::Entity::PlayerEntity* Player() {
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  return ds ? ds->mainPlayer() : nullptr;
}

// Compares pointers and skips null markers, so a null `shown` hides the others and lights none.
void ShowOnly(engine::GameObject* shown, std::initializer_list<engine::GameObject*> markers) {
  for (engine::GameObject* m : markers)
    if (m) m->SetActive(m == shown);
}
}  // namespace

// Built on the first call and shared by all instances. The strings are separate from the member
// names, so renaming a member does not rename its binding.
const engine::FieldTable& ChangeSkillView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<ChangeSkillView>()
                                              .Field("JinZhan", &ChangeSkillView::JinZhan)
                                              .Field("FuZhou", &ChangeSkillView::FuZhou)
                                              .Field("YaoNu", &ChangeSkillView::YaoNu)
                                              .Field("FeiJian", &ChangeSkillView::FeiJian)
                                              .Field("tuijian_jz", &ChangeSkillView::tuijian_jz)
                                              .Field("tuijian_fz", &ChangeSkillView::tuijian_fz)
                                              .Field("tuijian_yn", &ChangeSkillView::tuijian_yn)
                                              .Field("tuijian_fj", &ChangeSkillView::tuijian_fj);
  return table;
}

// Each connection is kept in a member so that UnSubscribeEvents can undo it; an unbound button is
// skipped.
void ChangeSkillView::SubscribeEvents() {
  if (auto* b = JinZhan.get()) jinZhan_ = b->onClick.AddListener(this, [this] { OnJinZhan(); });
  if (auto* b = FuZhou.get()) fuZhou_ = b->onClick.AddListener(this, [this] { OnFuZhou(); });
  if (auto* b = YaoNu.get()) yaoNu_ = b->onClick.AddListener(this, [this] { OnYaoNu(); });
  if (auto* b = FeiJian.get()) feiJian_ = b->onClick.AddListener(this, [this] { OnFeiJian(); });
}

void ChangeSkillView::UnSubscribeEvents() {
  for (auto* c : {&jinZhan_, &fuZhou_, &yaoNu_, &feiJian_}) c->Disconnect();
}

// StartShow runs whether or not there is player data. The hint needs step 1, the step that
// choosing melee later moves on to 2.
void ChangeSkillView::Show() {
  shown_ = true;
  StartShow();
  auto* player = Player();
  if (!player || player->YinDaoNum != 1) return;
  if (auto* tip = ShouShiTip::Instance())
    tip->ShowShouShi({500, 200}, {-175, -29.5f, 0}, {450, 200, 0}, kHintText, JinZhan.get(), {350, -100, 0}, 0);
}

void ChangeSkillView::StartShow() {
  for (engine::Button* b : {JinZhan.get(), FuZhou.get(), YaoNu.get(), FeiJian.get()}) {
    if (!b) continue;
    // The buttons' pictures overlap: a touch belongs to the one drawn where it lands.
    if (auto* image = dynamic_cast<engine::Image*>(b->targetGraphic.get()))
      image->alphaHitTestMinimumThreshold = kAlphaHitThreshold;
    else if (auto* own = b->gameObject()->GetComponent<engine::Image>())
      own->alphaHitTestMinimumThreshold = kAlphaHitThreshold;
    // Takes back the 1.2 scale that Choose may have left on a button at an earlier showing.
    b->gameObject()->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
  }
  auto* player = Player();
  auto* levels = Game::Scripts::Game::Manager::GameLevelDataManager::Instance();
  const auto* level = player && levels ? levels->GetDataById(player->leveId) : nullptr;
  if (!level) {
    // The markers stay as they were.
    Logger::Error("ChangeSkillView: level " + std::to_string(player ? player->leveId : 0) +
                  " has no row; the recommended school is not known");
  } else if (auto* data = Framework::DataConfig::DataManager::Instance()) {
    // A row must match both the section and the tower group of the player's level. The loop does
    // not stop at a match, so the last one counts; with no match roleSelection keeps its earlier
    // value.
    for (const auto& row : data->towerList())
      if (row.section == level->section && row.groupTower == level->groupTower) roleSelection = row.roleSelection;
  }
  auto* jz = tuijian_jz.get();
  auto* fz = tuijian_fz.get();
  auto* yn = tuijian_yn.get();
  auto* fj = tuijian_fj.get();
  // 0, the starting value, marks the same school as 1. A number outside 0 to 4 leaves the markers
  // as they stand.
  switch (roleSelection) {
    case 0:
    case 1: ShowOnly(jz, {jz, fz, yn, fj}); break;
    case 2: ShowOnly(fz, {jz, fz, yn, fj}); break;
    case 3: ShowOnly(yn, {jz, fz, yn, fj}); break;
    case 4: ShowOnly(fj, {jz, fz, yn, fj}); break;
    default: break;
  }
}

void ChangeSkillView::OnJinZhan() { Choose(LeadSkillType::JinZhan, JinZhan.get()); }
void ChangeSkillView::OnYaoNu() { Choose(LeadSkillType::YaoNu, YaoNu.get()); }
void ChangeSkillView::OnFeiJian() { Choose(LeadSkillType::FeiJian, FeiJian.get()); }

// Leaves CanStartGame set, so the player can still pick another school after the tip.
void ChangeSkillView::OnFuZhou() { Framework::Manager::TipsManager::ShowSystemTips(kNotOpenTip); }

// The flag is cleared before anything else, so a second press during the half-second wait neither
// changes the school again nor starts a second routine.
void ChangeSkillView::Choose(LeadSkillType school, engine::Button* button) {
  if (!CanStartGame) return;
  CanStartGame = false;
  if (auto* sound = Framework::Manager::SoundManager::Existing())
    sound->PlaySound(Framework::Utilities::AssetUtility::GetSoundPath("main", "gamestar"));
  // A missing effect is logged inside and the choice goes on without it.
  PlayEffect(button);
  if (button) {
    // Raised over its neighbours, which the larger scale overlaps.
    button->gameObject()->SetAsLastSibling();
    button->gameObject()->transform()->SetLocalScale(engine::Vector3(kChosenScale, kChosenScale, kChosenScale));
  }
  {
    // The switch is the player's school from now on, saved at once.
    Framework::DataSource::Ledger::Action choice("school choice");
    // The school is written first so that ChangePlayerSkillType runs with the new one in place.
    auto* ds = Framework::DataSource::LobbyDS::Instance();
    if (auto* skills = ds ? ds->skillData() : nullptr) skills->SetCurrentLeadSkillType(school);
    if (auto* player = Player()) {
      player->ChangePlayerSkillType();
      if (school == LeadSkillType::JinZhan) {
        // Melee moves the tutorial on at two steps: 1 becomes 2 and 10 becomes 11. Other steps
        // keep their number, as do all steps when another school is chosen.
        if (player->YinDaoNum == 1)
          player->YinDaoNum = 2;
        else if (player->YinDaoNum == 10)
          player->YinDaoNum = 11;
      }
    }
    // Sent after the school and the tutorial step are both written, and still within the scope of
    // the action.
    Framework::DataSource::Ledger::Announce(Framework::Events::RefreshMainPlayerForFight);
  }
  StartRoutine(GoGame());
}

// Builds the effect as a child of the button, so it moves and scales with it. Needs the store, the
// template's document and the button; without one of them it logs and returns.
void ChangeSkillView::PlayEffect(engine::Button* button) {
  auto* store = engine::AssetStore::Current();
  const std::string path = Framework::Utilities::AssetUtility::GetVFXPath("main", kEffect);
  auto tmpl = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
  if (!tmpl || !tmpl->doc || !button) {
    Logger::Error("ChangeSkillView: the effect " + path + " is missing");
    return;
  }
  auto made = engine::Templates::Instantiate(tmpl->doc, path, button->gameObject());
  if (!made.root) return;
  made.root->SetName(std::string(kEffect) + "(Clone)");
  if (auto* ps = made.root->GetComponent<engine::ParticleSystem>()) ps->Play();
  auto* tag = made.root->GetComponent<::Game::Scripts::Game::Tags::VFXTag>();
  // The completion callback hangs on the tag, so a template without one gets it here; otherwise
  // nothing would call DestroyTx for this effect.
  if (!tag) tag = made.root->AddComponent<::Game::Scripts::Game::Tags::VFXTag>();
  tag->SetOnPlayComplete([this](const std::string& p, ::Game::Scripts::Game::Tags::VFXTag* t) { DestroyTx(p, t); });
}

// The tag sits on the effect's root, so destroying its object removes the whole effect. The path
// is not needed for that.
void ChangeSkillView::DestroyTx(const std::string&, ::Game::Scripts::Game::Tags::VFXTag* tag) {
  if (tag) engine::Destroy(tag->gameObject());
}

// The wait leaves the chosen button and its effect on screen for half a second. After the close is
// asked for, the routine reads no instance member of the view.
engine::Routine ChangeSkillView::GoGame() {
  co_await engine::WaitSeconds{kStartDelay};
  Framework::Manager::CloseView(Key);
  UIViews::StartLevelSequence(UIViews::StaminaRule::StartAnyway);
}
