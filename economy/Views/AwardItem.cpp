/*
 * Shows one chest reward as a card that starts with its back visible and turns over. UpdateItem
 * fills the cell and puts the card back to its unturned state, SetAwardTxt writes the count and
 * name, and PlayEffect then runs the turn and the move. UpdateItem has to come before PlayEffect
 * when a cell is used again, since the last turn left the back at zero width.
 */
#include "economy/Views/AwardItem.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Economy {

const engine::FieldTable& AwardItem::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<AwardItem>()
                                              .Include(ItemIcon::Schema())
                                              .Field("m_bgImg", &AwardItem::m_bgImg)
                                              .Field("m_icon", &AwardItem::m_icon)
                                              .Field("m_awardNum", &AwardItem::m_awardNum)
                                              .Field("m_awardName", &AwardItem::m_awardName);
  return table;
}

void AwardItem::Awake() {
  ItemIcon::Awake();
  SetPosition();
}

void AwardItem::UpdateItem(const CsvItem* item) {
  // Full width for the back and zero width for the item hide the item until PlayEffect turns the
  // card.
  if (auto* bg = m_bgImg.get()) bg->gameObject()->transform()->SetLocalScale(engine::Vector3(1.0f));
  if (auto* icon = m_icon.get()) icon->transform()->SetLocalScale(engine::Vector3(0.0f, 1.0f, 1.0f));
  ItemIcon::UpdateItem(item);
  SetPosition();
}

// The key is the reward's count: 3 is shown as "x3".
void AwardItem::SetAwardTxt(int key, const std::string& value) {
  if (auto* t = m_awardNum.get()) t->SetText("x" + std::to_string(key));
  if (auto* t = m_awardName.get()) t->SetText(value);
}

// The back narrows to nothing in the first 0.2 s, then the item widens from 0.2 s to 0.4 s, which
// together look like one card turning. The move starts with the second half and ends at 0.5 s. A
// num of 6 keeps full size, 7 draws at 0.8.
void AwardItem::PlayEffect(float vx, int num) {
  engine::Transform* self = gameObject()->transform();
  self->SetLocalScale(num > kFullSizeUpTo ? engine::Vector3(0.8f, 0.8f, 1.0f) : engine::Vector3(1.0f));
  if (auto* bg = m_bgImg.get()) engine::tw::ScaleX(bg->gameObject()->transform(), 0.0f, 0.2f);
  if (auto* icon = m_icon.get()) {
    icon->transform()->SetLocalScale(engine::Vector3(0.0f, 1.0f, 1.0f));
    engine::tw::ScaleX(icon->transform(), 1.0f, 0.2f).SetDelay(0.2f);
  }
  engine::tw::MoveLocalX(self, vx, 0.3f).SetDelay(0.2f);
  if (auto* sound = Framework::Manager::SoundManager::Existing())
    sound->PlaySound(Framework::Utilities::AssetUtility::GetSoundPath("main", "boxreward_end"));
}

// Moves nothing; it only logs where the cell stands.
void AwardItem::SetPosition() {
  const engine::Vector3& p = gameObject()->transform()->localPosition();
  Framework::Utilities::Logger::Info(fmt::format("AwardItem at ({}, {}, {})", p.x, p.y, p.z));
}

}  // namespace Game::Scripts::Economy
