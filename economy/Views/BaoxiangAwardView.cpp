/*
 * Plays the opening of one chest, from the drop of the closed chest to the claim. Init arms the
 * latch and starts a chain of routines: start() drops the chest, ShowItem() reads the pending roll
 * and paces one shake per entry, and Reveal() sends a cell towards the place SlotOf computes. The
 * animation itself credits nothing; rewards are claimed through ChestClaim from the button paths.
 * Both paths compete for the one latch, so an opening ends in the plain take or the doubled one,
 * not both.
 */
#include "economy/Views/BaoxiangAwardView.h"

#include <string>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlacementPurposes.h"
#include "data/Entity/SkillEarnings.h"
#include "data/Manager/ItemManager.h"
#include "economy/Chests/ChestClaim.h"
#include "economy/Views/AwardItem.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Screen.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Pool/VFXTag.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "screens/Views/RewardPopUp.h"

namespace Game::Scripts::Economy {

using Framework::Utilities::AssetUtility;
using Framework::Utilities::Logger;

namespace {

// Null when there is no lobby store, so callers have to test the result before using it.
Entity::MainSundryEntity* Sundry() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->mainSundry() : nullptr;
}

void Sound(const char* name) {
  if (auto* sound = Framework::Manager::SoundManager::Existing()) sound->PlaySound(AssetUtility::GetSoundPath("main", name));
}

// Columns of a row of three, two or one entries.
float Column(int inRow, int j) {
  // The outer columns fill first and the third entry takes the middle: j = 0, 1, 2 gives -300,
  // 300, 0.
  if (inRow >= 3) return j == 0 ? -300.0f : j == 1 ? 300.0f : 0.0f;
  if (inRow == 2) return j == 0 ? -200.0f : 200.0f;
  return 0.0f;
}

}  // namespace

BaoxiangAwardView::BaoxiangAwardView() : video_(Entity::PurposeTagFor(kPurposeLabel)) {}

const engine::FieldTable& BaoxiangAwardView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<BaoxiangAwardView>()
                                              .Field("baoxiangPosition", &BaoxiangAwardView::baoxiangPosition)
                                              .Field("m_baoxiang", &BaoxiangAwardView::m_baoxiang)
                                              .Field("m_doubleBtn", &BaoxiangAwardView::m_doubleBtn)
                                              .Field("m_getBtn", &BaoxiangAwardView::m_getBtn)
                                              .Field("m_itemPool", &BaoxiangAwardView::m_itemPool)
                                              .Field("m_poolTransform", &BaoxiangAwardView::m_poolTransform)
                                              .Field("m_imgSpr", &BaoxiangAwardView::m_imgSpr);
  return table;
}

// Entries are placed row by row, three to a row, with a short last row spread by its own length.
// For n = 5 and i = 5 the row is 4 / 3 = 1, so y is -680; that row holds min(3, 5 - 3) = 2 entries
// and i is its second, so x is 200. For n = 7 and i = 7 the entry is alone in row 2 and lands at x
// 0, y -960 with size code 7.
bool BaoxiangAwardView::SlotOf(int n, int i, Slot& slot) {
  if (n < 1 || i < 1 || i > n) return false;
  // Rows of three from the top; up to six entries at full size, then smaller in three rows, and
  // the golden chest's longest rolls (up to twelve) in four.
  static constexpr float kTwoRows[] = {-200.0f, -680.0f};
  static constexpr float kThreeRows[] = {-180.0f, -560.0f, -960.0f};
  static constexpr float kFourRows[] = {-150.0f, -440.0f, -730.0f, -1020.0f};
  const int row = (i - 1) / 3;
  if (n <= 6) {
    slot.y = kTwoRows[row];
    slot.sizeCode = 0;
  } else if (n <= 9) {
    slot.y = kThreeRows[row];
    slot.sizeCode = n;
  } else if (n <= 12) {
    slot.y = kFourRows[row];
    slot.sizeCode = n;
  } else {
    return false;
  }
  const int inRow = std::min(3, n - row * 3);
  slot.x = Column(inRow, (i - 1) % 3);
  return true;
}

// Resets everything a previous opening left behind, because the same view object can be
// initialised again. The old routines are stopped before the new one starts, so two reveals can't
// pace cells into the pool together.
void BaoxiangAwardView::Init() {
  gameObject()->SetAsLastSibling();
  latch_.Arm();
  revealed_ = 0;
  dropDics_.clear();
  Game::Manager::ItemManager::ClearPoolChildCount(m_itemPool.get(), m_poolTransform.get());
  StopAllRoutines();
  StartRoutine(start());
}

void BaoxiangAwardView::SubscribeEvents() {
  BaseView::SubscribeEvents();
  if (auto* btn = m_doubleBtn.get()) double_ = btn->onClick.AddListener(this, &BaoxiangAwardView::OnDoubleBtn);
  if (auto* btn = m_getBtn.get()) get_ = btn->onClick.AddListener(this, &BaoxiangAwardView::OnClickGetBtn);
}

void BaoxiangAwardView::UnSubscribeEvents() {
  BaseView::UnSubscribeEvents();
  double_.Disconnect();
  get_.Disconnect();
}

// Hidden while the rewards come out and shown again at the end of ShowItem, so the player can't
// claim through them halfway through the reveal.
void BaoxiangAwardView::ShowButtons(bool shown) {
  if (auto* btn = m_doubleBtn.get()) btn->gameObject()->SetActive(shown);
  if (auto* btn = m_getBtn.get()) btn->gameObject()->SetActive(shown);
}

void BaoxiangAwardView::SetChestSprite(bool open) {
  auto* img = m_baoxiang.get();
  const Entity::MainSundryEntity* sundry = Sundry();
  if (!img || !sundry) return;
  // The sprite list holds a closed and an open picture for each chest in turn, so the golden chest
  // (index 2) uses entry 4 closed and 5 open. The index is clamped to 0 to 2, and a list that is
  // too short leaves the current picture in place.
  const size_t k = static_cast<size_t>(std::clamp(sundry->baoxiangIndex, 0, 2)) * 2 + (open ? 1 : 0);
  if (k < m_imgSpr.size()) img->SetSprite(m_imgSpr[k]);
}

engine::Routine BaoxiangAwardView::start() {
  ShowButtons(false);
  SetChestSprite(false);
  // Puts the chest back at its authored position, since the last opening left it at the bottom of
  // its drop.
  if (auto* img = m_baoxiang.get()) img->gameObject()->transform()->SetLocalPosition(baoxiangPosition);
  co_await engine::WaitSeconds(0.2f);
  if (auto* img = m_baoxiang.get()) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // The drop shortens on taller screens and lengthens on wider ones. At 1080 by 1920 it is 1260
    // - 384 = 876 units; at 1080 by 2400 it is 1260 - 480 = 780.
    const float y = baoxiangPosition.y - (1260.0f - 0.2f * h) - 0.4f * (w - 1080.0f);
    engine::tw::MoveLocalY(img->gameObject()->transform(), y, 0.8f).SetEase(engine::Ease::OutBounce);
  }
  StartRoutine(ShowItem());
}

engine::Routine BaoxiangAwardView::ShowItem() {
  // The roll was made and kept by the tap; the reveal shows it as it lies in the store.
  dropDics_ = ChestClaim::Pending();
  // Taken once for the whole reveal, because the layout of each cell depends on the total and not
  // on how many are out so far. With zero entries the loop is skipped and the buttons appear after
  // the half second.
  const int n = static_cast<int>(dropDics_.size());
  if (n > 12) Logger::Error("chest: " + std::to_string(n) + " rewards have no layout; their cells stay below the grid");
  co_await engine::WaitSeconds(0.5f);
  int i = 0;
  // Iterates over a copy, because the routine suspends inside the loop and the member could be
  // cleared or refilled in the meantime.
  for (const auto& [id, count] : std::vector<std::pair<int, int>>(dropDics_)) {
    ++i;
    // Closes the chest that the previous entry's Reveal left open, so each shake starts from a
    // shut lid.
    SetChestSprite(false);
    if (auto* img = m_baoxiang.get()) {
      engine::Transform* t = img->gameObject()->transform();
      t->SetLocalRotation(engine::math::Identity());
      const int at = i;
      const int itemId = id, itemCount = count;
      // Four yoyo loops of 0.1 seconds bring the chest back upright, and with the 0.3 second delay
      // the reveal comes about 0.7 seconds into the step. That fits inside the one second wait
      // below, which keeps the reveals in order; a longer shake needs a longer wait. The values
      // are captured by copy because i moves on.
      engine::tw::RotateLocal(t, engine::Vector3(0.0f, 0.0f, 35.0f), 0.1f)
          .SetEase(engine::Ease::InQuad)
          .SetLoops(4, engine::LoopType::Yoyo)
          .SetDelay(0.3f)
          .OnComplete([this, at, n, itemId, itemCount] { Reveal(at, n, itemId, itemCount); });
    } else {
      Reveal(i, n, id, count);
    }
    co_await engine::WaitSeconds(1.0f);
  }
  ShowButtons(true);
}

// Lets entry i of n out of the chest: sounds, burst effect, open lid, then the cell's flight. A
// missing effect template costs only the burst, while a missing cell ends the method early.
// Neither changes what the player receives.
void BaoxiangAwardView::Reveal(int i, int n, int id, int count) {
  // Counted before the cell is made, so an entry whose cell could not be built still counts as
  // revealed.
  ++revealed_;
  Sound("boxreward_out");
  Sound("boxreward_fly");
  auto* img = m_baoxiang.get();
  const std::string path = AssetUtility::GetVFXPath("main", "fx_kaibaoxiang");
  auto* store = engine::AssetStore::Current();
  auto tmpl = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
  if (tmpl && tmpl->doc && img) {
    auto made = engine::Templates::Instantiate(tmpl->doc, path, gameObject(), img->gameObject()->transform()->position(),
                                               engine::math::Identity());
    if (made.root) {
      // The tag reports the end of the effect, which is when DestroyTx removes the effect object;
      // one is added if the template carries none.
      auto* tag = made.root->GetComponent<::Game::Scripts::Game::Tags::VFXTag>();
      if (!tag) tag = made.root->AddComponent<::Game::Scripts::Game::Tags::VFXTag>();
      tag->SetOnPlayComplete([this](const std::string& p, ::Game::Scripts::Game::Tags::VFXTag* t) { DestroyTx(p, t); });
    }
  }
  SetChestSprite(true);
  const auto* row = Framework::DataConfig::DataManager::Instance()->GetItemById(id);
  auto* pool = m_itemPool.get();
  engine::GameObject* go = pool ? pool->GetObject(m_poolTransform.get()) : nullptr;
  auto* cell = go ? go->GetComponent<AwardItem>() : nullptr;
  if (!cell) {
    Logger::Error("chest: the reward cell template has no AwardItem; reward " + std::to_string(id) + " is not shown");
    return;
  }
  go->transform()->SetLocalPosition(engine::Vector3(0.0f, kCellStartY, 0.0f));
  cell->UpdateItem(row);
  cell->SetAwardTxt(count, row ? row->itemName : std::string());
  Slot slot;
  // Without a slot the cell is left at kCellStartY, where it was just placed.
  if (!SlotOf(n, i, slot)) return;
  // The flight is vertical first; only on arrival does the cell get its column and size code.
  engine::tw::MoveLocalY(go->transform(), slot.y, 0.5f).OnComplete([cell, slot] { cell->PlayEffect(slot.x, slot.sizeCode); });
}

void BaoxiangAwardView::DestroyTx(const std::string&, ::Game::Scripts::Game::Tags::VFXTag* tag) {
  if (tag) engine::Destroy(tag->gameObject());
}

void BaoxiangAwardView::OnClickGetBtn() {
  if (!latch_.Take()) return;
  if (auto* sound = Framework::Manager::SoundManager::Existing()) sound->PlayClickSound();
  Framework::Manager::CloseView(Key);
  ChestClaim::Take();
}

// Only looks at the latch and leaves it armed, so the plain take stays possible until the video's
// outcome arrives.
void BaoxiangAwardView::OnDoubleBtn() {
  if (!latch_.armed()) return;
  if (auto* sound = Framework::Manager::SoundManager::Existing()) sound->PlayClickSound();
  video_.Show([this] { OnPlayerReturn(); });
}

// Takes the latch at the outcome. If the plain take got there first, this call stops here and the
// same roll isn't claimed a second time.
void BaoxiangAwardView::OnPlayerReturn() {
  if (!latch_.Take()) return;
  Framework::Manager::CloseView(Key);
  // When the doubled claim reports failure there is nothing to list, so the pop-up stays closed.
  if (!ChestClaim::TakeDoubled()) return;
  Entity::SkillEarnings record;
  record.isBaoXiang = true;
  // Credited with the doubled take: the pop-up only lists what the sundries recorded.
  ::Game::Scripts::Game::UIViews::RewardPopUp::OpenCredited(record);
}

}  // namespace Game::Scripts::Economy
