/*
 * Draws the worn equipment, the player's level and the lead's figure, and plays the doll's two
 * effects. The owning view calls InitEquipt to fill the cells and may then start the pop-in and
 * mark a selection; a change of worn equipment triggers InitEquipt through the event bus.
 * LateUpdate keeps the figure's width in step with the turning lobby model. The burst is created
 * on first use and then reused, with _hideRoutine telling whether a hide is still due.
 */
#include "character/Views/PlayerEquipment.h"

#include <cmath>
#include <string>

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Events.h"
#include "data/Manager/ItemManager.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/tween/Tweens.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::UIViews {

using Framework::Manager::EventManager;
using Framework::Utilities::Logger;

const engine::FieldTable& PlayerEquipment::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<PlayerEquipment>()
                                              .Field("m_equiptList", &PlayerEquipment::m_equiptList)
                                              .Field("m_playerLeave", &PlayerEquipment::m_playerLeave)
                                              .Field("m_playerImg", &PlayerEquipment::m_playerImg)
                                              .Field("m_palyEffectTransform", &PlayerEquipment::m_palyEffectTransform);
  return table;
}

void PlayerEquipment::Awake() {
  // Bound from Awake to OnDestroy and not per showing, so a disabled doll keeps its listener.
  if (auto* bus = EventManager::Instance()) listening_ = bus->AddListener(Framework::Events::PlayerChangeEquipt, this, &PlayerEquipment::OnChangeEquipt);
}

void PlayerEquipment::OnDestroy() {
  if (!listening_) return;
  if (auto* bus = EventManager::Existing()) bus->RemoveListener(Framework::Events::PlayerChangeEquipt, this, &PlayerEquipment::OnChangeEquipt);
  listening_ = false;
}

void PlayerEquipment::OnChangeEquipt() { InitEquipt(EquiptType::QiangHua); }

void PlayerEquipment::OnEnable() {
  // A burst left over from before the doll was hidden does not show again; routines of a
  // disabled component have stopped already, so only the handle is forgotten.
  if (auto* fx = _upgradeTx.get()) {
    if (_hideRoutine) StopRoutine(_hideRoutine);
    _hideRoutine = {};
    fx->SetActive(false);
  }
  ShowLeadFigure();
  if (auto* bus = EventManager::Instance()) bus->DispatchEvent(Framework::Events::Player_AddModule);
}

float PlayerEquipment::FigureWidth(const engine::Quaternion& rotation) {
  constexpr float kSliver = 0.15f;
  // The model faces the viewer along -z of its slot.
  const float facing = -(rotation * engine::Vector3(0.0f, 0.0f, 1.0f)).z;
  // Near a quarter turn the width would drop to zero and the figure would vanish, so it is held at
  // 0.15 with its sign kept; exactly 0 becomes 0.15.
  if (std::abs(facing) < kSliver) return facing < 0.0f ? -kSliver : kSliver;
  return facing;
}

void PlayerEquipment::LateUpdate() {
  engine::GameObject* figure = m_playerImg.get();
  auto* items = figure ? engine()->Get<::Game::Scripts::Game::Manager::ItemManager>() : nullptr;
  engine::GameObject* model = items ? items->movePlayerModule.get() : nullptr;
  if (!model) return;
  engine::Transform* t = figure->transform();
  const float width = FigureWidth(model->transform()->localRotation());
  const engine::Vector3& scale = t->localScale();
  // Written only when the width changed; the height and depth scales are kept.
  if (scale.x != width) t->SetLocalScale({width, scale.y, scale.z});
}

// School 3 gives "head_lead_3"; a value outside 1 to 4, such as 7, falls back to "head_lead_1".
std::string PlayerEquipment::FigureSprite(int school) { return "head_lead_" + std::to_string(school >= 1 && school <= 4 ? school : 1); }

void PlayerEquipment::ShowLeadFigure() {
  // The lobby draws no 3D model into the interface: the paper doll shows the school's figure.
  auto* slot = m_playerImg.get();
  auto* image = slot ? slot->GetComponent<engine::Image>() : nullptr;
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* skills = ds ? ds->skillData() : nullptr;
  if (!image || !skills) return;
  image->SetSprite(FigureSprite(static_cast<int>(skills->MCurrentLeadSkillType)));
}

void PlayerEquipment::InitEquipt(EquiptType et) {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* equipment = ds ? ds->MainEquipment() : nullptr;
  auto* slots = ds ? ds->MainEquipmentComponent() : nullptr;
  for (size_t i = 0; i < m_equiptList.size(); ++i) {
    EquiptIcon* cell = m_equiptList[i].get();
    if (!cell) continue;
    // The position in the list fixes the slot type: cell 0 is type 10, cell 5 is type 15. The
    // order of m_equiptList must therefore match the order of the worn list.
    const int type = static_cast<int>(i) + 10;
    cell->SetItemType(type);
    const Framework::DataConfig::CsvItem* worn = nullptr;
    // A slot counts as filled only if the worn list reaches it, its entry is set and its itemId is
    // above 0.
    if (equipment && i < equipment->m_playerEquiptList.size() && equipment->m_playerEquiptList[i] &&
        equipment->m_playerEquiptList[i]->itemId > 0)
      worn = &*equipment->m_playerEquiptList[i];
    if (!worn) {
      cell->ShowDefaultItem(type);
      continue;
    }
    cell->UpdateItem(worn);
    // Without slot data the badge shows level 0.
    unsigned level = 0;
    if (slots) level = et == EquiptType::JingLian ? slots->GetJingLianLevel(worn->itemType) : slots->GetQiangHuaLevel(worn->itemType);
    cell->SetItemLeave(level);
  }
}

void PlayerEquipment::PlayShowEffect() {
  for (auto& ref : m_equiptList) {
    EquiptIcon* cell = ref.get();
    if (!cell) continue;
    engine::Transform* t = cell->transform();
    // Stops an earlier pop-in, so a repeated call starts again from zero. A cell is full size 0.5
    // s after the call: 0.3 s wait and 0.2 s growth.
    engine::tw::KillTweensOf(t);
    t->SetLocalScale(engine::Vector3(0.0f));
    engine::tw::Scale(t, _defaultV3, kPopSeconds).SetDelay(kPopDelay).SetTarget(cell->gameObject());
  }
}

void PlayerEquipment::ShowPlayerLevel() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  if (auto* t = m_playerLeave.get(); t && player) t->SetText(std::to_string(player->lvPlayer));
}

void PlayerEquipment::SetSelectBg(const Framework::DataConfig::CsvItem* item) {
  for (auto& ref : m_equiptList)
    if (EquiptIcon* cell = ref.get(); cell && cell->csvItem()) cell->SetSelectBg(cell->csvItem() == item);
}

void PlayerEquipment::PlayUpgradeEffect() {
  // The loaded asset is kept for later bursts; after a failure the next call tries to load it
  // again.
  if (!_upgradeDefaultTx) {
    if (auto* store = engine::AssetStore::Current())
      _upgradeDefaultTx = store->Load(Framework::Utilities::AssetUtility::GetVFXPath("main", kUpgradeEffect));
    if (!_upgradeDefaultTx) Logger::Error(std::string("PlayerEquipment: no effect ") + kUpgradeEffect);
  }
  // The old routine must stop first: with a second burst after 1 s it would hide the new one only
  // 0.5 s in. Hiding the object lets the activation below restart it.
  if (_hideRoutine) {
    if (auto* fx = _upgradeTx.get()) fx->SetActive(false);
    StopRoutine(_hideRoutine);
    _hideRoutine = {};
  }
  if (!_upgradeTx) {
    auto tmpl = std::dynamic_pointer_cast<engine::TemplateAsset>(_upgradeDefaultTx);
    // Without a usable template no hide routine is started.
    if (!tmpl || !tmpl->doc) return;
    engine::GameObject* parent = m_palyEffectTransform ? m_palyEffectTransform.get() : gameObject();
    auto made = engine::Templates::Instantiate(tmpl->doc, kUpgradeEffect, parent);
    if (!made.root) return;
    made.root->transform()->SetLocalPosition(engine::Vector3(0.0f, 138.0f, 0.0f));
    _upgradeTx = engine::Ref<engine::GameObject>(made.root);
  } else {
    _upgradeTx->SetActive(true);
  }
  _hideRoutine = StartRoutine(HideEffect());
}

engine::Routine PlayerEquipment::HideEffect() {
  co_await engine::WaitSeconds(kHideDelay);
  if (auto* fx = _upgradeTx.get()) fx->SetActive(false);
  // Resets the handle, so hideRunning reports false and the next burst has nothing to stop.
  _hideRoutine = {};
}

}  // namespace Game::Scripts::Game::UIViews
