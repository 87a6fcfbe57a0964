/*
 * Carries one worn slot from selection to purchase and back for both level tabs. A slot chosen by
 * Init, by a tap on the doll or after a purchase goes to ShowCompItem, which caches its current
 * and next rows; SetProperty then takes the quote, dresses the two buttons and has the derived tab
 * fill its rows. Buy spends from those cached values, so they must be refreshed after every level
 * change, which it does by selecting again. Effects, the event subscription and the tall-screen
 * layout follow the view's own lifecycle.
 */
#include "character/Views/EquiptLevelTab.h"

#include <utility>

#include "character/Events.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/ItemSlots.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Manager/ItemManager.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/template/Template.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/IconSourceManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utilities.h"

using Framework::Manager::EventManager;
using Framework::Manager::TipsManager;
using Framework::Utilities::Logger;
using Framework::Utilities::Utilities;
using Game::Scripts::Game::Manager::ItemManager;

namespace {
// Null while no lobby data exists; the lookups below pass that null on, and their callers test for
// it.
Framework::DataSource::LobbyDS* Ds() { return Framework::DataSource::LobbyDS::Existing(); }
Game::Scripts::Entity::EquipmentComponentEntity* Slots() { return Ds() ? Ds()->MainEquipmentComponent() : nullptr; }
Game::Scripts::Entity::EquipmentEntity* Worn() { return Ds() ? Ds()->MainEquipment() : nullptr; }
// Without a player the level reads 0, so a row that asks for level 1 or more stays out of reach.
int PlayerLevel() {
  auto* player = Ds() ? Ds()->mainPlayer() : nullptr;
  return player ? player->lvPlayer : 0;
}
int Held(int itemId) {
  auto* items = ItemManager::Instance();
  return items ? items->GetPlayerCoinByItemId(itemId) : 0;
}
engine::Text* TextAt(engine::GameObject* root, const char* path) {
  auto* o = root ? root->Find(path) : nullptr;
  return o ? o->GetComponent<engine::Text>() : nullptr;
}
// Light enough to read on a greyed button.
constexpr engine::Color kGreyText{0.85f, 0.85f, 0.85f, 1.0f};
}  // namespace

// Records the texts' present colours as their own, so it has to run before the first SetGrey; a
// second run on a greyed button would store the grey as the normal colour. SetProperty guards this
// with partsFound_.
void EquiptLevelTab::BuyButton::Find(engine::Button* b, engine::Text* priceText, engine::Text* maxLevelText) {
  button = engine::Ref<engine::Button>(b);
  price = engine::Ref<engine::Text>(priceText);
  maxText = engine::Ref<engine::Text>(maxLevelText);
  engine::GameObject* go = b ? b->gameObject() : nullptr;
  if (!go) return;
  image = engine::Ref<engine::Image>(go->GetComponent<engine::Image>());
  group = engine::Ref<engine::GameObject>(go->Find("itemIcon"));
  if (auto* o = go->Find("itemIcon/icon/Image")) icon = engine::Ref<engine::Image>(o->GetComponent<engine::Image>());
  // A label already set by Awake from manyLabel wins over the one found by path.
  if (!label) label = engine::Ref<engine::Text>(TextAt(go, "itemIcon/Text"));
  if (auto* t = label.get()) labelColour = t->color;
  if (auto* t = price.get()) priceColour = t->color;
}

// Reversible in both directions: the images toggle a flag, the texts switch between kGreyText and
// the colour stored by Find. The text's own alpha is kept, so a half-transparent text stays so
// when grey.
void EquiptLevelTab::BuyButton::SetGrey(bool grey) {
  if (auto* i = image.get()) i->grey = grey;
  if (auto* i = icon.get()) i->grey = grey;
  // Texts have no grey material: they take a grey colour and later their own back.
  for (auto [text, own] : {std::pair{label.get(), &labelColour}, std::pair{price.get(), &priceColour}})
    if (text) text->color = grey ? engine::Color(kGreyText.r, kGreyText.g, kGreyText.b, own->a) : *own;
}

// Passing false does not lift the grey from the button image; SetProperty calls SetGrey afterwards
// to settle the look for the slot shown.
void EquiptLevelTab::BuyButton::ShowMaximum(bool atMaximum) {
  if (auto* b = button.get()) b->SetInteractable(!atMaximum);
  if (auto* g = group.get()) g->SetActive(!atMaximum);
  if (auto* t = maxText.get()) t->gameObject()->SetActive(atMaximum);
  if (atMaximum)
    if (auto* i = image.get()) i->grey = true;
}

// An empty name or a sprite the icon source cannot supply leaves the present icon in place.
void EquiptLevelTab::BuyButton::SetIcon(const std::string& sprite) {
  auto* icons = Framework::Manager::IconSourceManager::Instance();
  if (auto* i = icon.get(); i && !sprite.empty() && icons && icons->GetIconSprite(sprite)) i->SetSprite(sprite);
}

void EquiptLevelTab::Bind(const Parts& parts) { parts_ = parts; }

// Reads parts_, so the derived view must have called Bind before. The pool is built only when none
// was handed over.
void EquiptLevelTab::Awake() {
  // The row template stays hidden; its pool keeps idle rows on an inactive holder of its own.
  if (!parts_.pool && parts_.rowTemplate) {
    parts_.rowTemplate->SetActive(false);
    auto* holder = engine::GameObject::Create("RowPool", gameObject(), false);
    ownPool_ = holder->AddComponent<Framework::Pool::ObjectPool>();
    ownPool_->prefab = engine::Ref<engine::GameObject>(parts_.rowTemplate);
    parts_.pool = ownPool_;
  }
  // Set ahead of BuyButton::Find, which runs later from SetProperty and fills the label only when
  // it is still empty.
  if (parts_.manyLabel) buy_[1].label = engine::Ref<engine::Text>(parts_.manyLabel);
  // The handlers capture this, so their connections are kept for OnDestroy to cut.
  if (auto* b = parts_.one) buttons_.push_back(b->onClick.AddListener(this, [this] { BuyOne(); }));
  if (auto* b = parts_.many) buttons_.push_back(b->onClick.AddListener(this, [this] { BuyMany(); }));
  ResetTransformSize();
}

void EquiptLevelTab::OnDestroy() {
  for (auto& c : buttons_) c.Disconnect();
  buttons_.clear();
  UnSubscribeEvents();
}

// Hides effects still active from the last showing before listening to the doll again.
void EquiptLevelTab::OnEnable() {
  StopEffect();
  SubscribeEvents();
}

void EquiptLevelTab::OnDisable() { UnSubscribeEvents(); }

void EquiptLevelTab::SubscribeEvents() {
  if (listening_) return;
  // The flag takes AddListener's result: without a bus, or if adding fails, it stays false and the
  // next showing tries again.
  if (auto* bus = EventManager::Instance())
    listening_ = bus->AddListener(Framework::Events::Player_ClickEquiptCompItem, this, &EquiptLevelTab::OnClickEquiptCompItem);
}

void EquiptLevelTab::UnSubscribeEvents() {
  if (!listening_) return;
  listening_ = false;
  // Existing rather than Instance, so that leaving does not ask for a new bus during shutdown. The
  // flag is cleared even when the bus is gone.
  if (auto* bus = EventManager::Existing())
    bus->RemoveListener(Framework::Events::Player_ClickEquiptCompItem, this, &EquiptLevelTab::OnClickEquiptCompItem);
}

const EquiptLevelTab::CsvEquipUp* EquiptLevelTab::CurrentRow(int slot, bool refine) {
  auto* slots = Slots();
  if (!slots) return nullptr;
  return refine ? slots->GetJingLianCsvEquiptUp(slot, false) : slots->GetQianghuaCsvEquiptUp(slot, false);
}

// Follows nextID one step from the slot's current row. Null means there is no level to buy: no
// current row, a nextID of 0 or less, an unknown id, or a row of another slot, such as slot 3's
// chain leading to a row with itemType 4.
const EquiptLevelTab::CsvEquipUp* EquiptLevelTab::NextRow(int slot, bool refine) {
  const CsvEquipUp* current = CurrentRow(slot, refine);
  if (!current || current->nextID <= 0) return nullptr;
  const CsvEquipUp* next = Framework::DataConfig::DataManager::Instance()->GetEquipUpById(current->nextID);
  // A chain that leaves its slot is a broken configuration: the slot counts as at its top.
  if (next && next->itemType != slot) {
    Logger::Error("EquiptLevelTab: row " + std::to_string(current->equipupId) + " leads to another slot's row");
    return nullptr;
  }
  return next;
}

bool EquiptLevelTab::Qualifies(int slot, bool refine) {
  const CsvEquipUp* next = NextRow(slot, refine);
  // Both limits are inclusive: a price of 100 with 100 held and a required level of 20 at player
  // level 20 qualify. SetProperty greys the one-level button on the exact opposite, so the two
  // tests must change together.
  return next && Held(next->itemId) >= next->needNum && PlayerLevel() >= next->lv;
}

void EquiptLevelTab::Init() {
  if (auto* d = doll()) {
    d->ShowPlayerLevel();
    d->InitEquipt(kind_.badges);
    d->PlayShowEffect();
  }
  // The preselection (a quest's way here) is read once and cleared.
  m_selected = nullptr;
  if (auto* quests = Ds() ? Ds()->mainQuest() : nullptr) {
    if (quests->mUIXiLianItem) {
      // The quest's item only names the slot; what gets selected is the item worn there, which may
      // be none.
      if (auto* worn = Worn()) m_selected = worn->WornItem(quests->mUIXiLianItem->itemType);
      quests->mUIXiLianItem.reset();
    }
  }
  // Selection comes before AfterInit, because a derived tab may read the quote that selecting
  // fills in.
  AutoSelectItem();
  AfterInit();
}

void EquiptLevelTab::AutoSelectItem() {
  auto* worn = Worn();
  if (!worn) return;
  // After a purchase m_selected is still the slot just raised, so the tab stays on it as long as
  // it can buy again and moves on only when it cannot.
  if (m_selected && m_selected->itemType >= Game::Scripts::Entity::kFirstSlotType && Qualifies(m_selected->itemType, kind_.refine)) {
    ShowCompItem(m_selected);
    // A preselected slot gets its frame too, not only one found here.
    if (auto* d = doll()) d->SetSelectBg(m_selected);
    return;
  }
  using Game::Scripts::Entity::kFirstSlotType;
  using Game::Scripts::Entity::kSlotCount;
  for (int t = kFirstSlotType; t < kFirstSlotType + kSlotCount; ++t) {
    const CsvItem* item = worn->WornItem(t);
    if (!item || !NextRow(t, kind_.refine) || !Qualifies(t, kind_.refine)) continue;
    ShowCompItem(item);
    if (auto* d = doll()) d->SetSelectBg(item);
    return;
  }
  // Nothing worn can buy: the tab still shows a slot, if one is worn, with greyed or maximum-level
  // buttons.
  const CsvItem* keep = m_selected;
  for (int t = kFirstSlotType; !keep && t < kFirstSlotType + kSlotCount; ++t) keep = worn->WornItem(t);
  ShowCompItem(keep);
  if (auto* d = doll()) d->SetSelectBg(keep);
}

// A tap shows the slot whether or not it can buy, unlike the automatic choice. An event without an
// item is ignored.
void EquiptLevelTab::OnClickEquiptCompItem(const Game::Scripts::Game::EventArgs::EquiptCompItemEventArgs& e) {
  if (!e.mCsvItem) return;
  if (auto* d = doll()) d->SetSelectBg(e.mCsvItem);
  ShowCompItem(e.mCsvItem);
}

// The rows are cleared first, since SetProperty ends by adding new ones. A null item leaves
// m_selected null, which makes Buy refuse.
void EquiptLevelTab::ShowCompItem(const CsvItem* item) {
  m_selected = item;
  ClearRows();
  if (!item) return;
  current_ = CurrentRow(item->itemType, kind_.refine);
  next_ = NextRow(item->itemType, kind_.refine);
  SetProperty();
  SetItemInfo();
}

// A quote without a price item (0) falls back to the item of the next row.
int EquiptLevelTab::PriceItem() const { return quote_.priceItemId ? quote_.priceItemId : (next_ ? next_->itemId : 0); }

void EquiptLevelTab::SetProperty() {
  // Done on the first slot shown instead of in Awake, and once only, so that the stored colours
  // are the ungreyed ones.
  if (!partsFound_) {
    partsFound_ = true;
    buy_[0].Find(parts_.one, parts_.onePrice, parts_.oneMax);
    buy_[1].Find(parts_.many, parts_.manyPrice, parts_.manyMax);
  }
  if (next_ && m_selected) {
    auto* slots = Slots();
    quote_ = slots ? (kind_.refine ? slots->SetJinLianTextInfo(*m_selected) : slots->SetQianghuaTextInfo(*m_selected)) : Quote();
    for (auto& b : buy_) b.ShowMaximum(false);
    if (auto* t = buy_[0].price.get()) t->SetText(Utilities::FormatMoneyCount(next_->needNum));
    // With no level to buy at once the button still names an offer: a verb of "强化" and maxLevel 4
    // give "强化4次" at needMagic, while maxLevel 0 gives "强化1次" at defaultMagic, greyed.
    const bool none = quote_.maxLevel == 0;
    if (auto* t = buy_[1].label.get()) t->SetText(std::string(kind_.verb) + std::to_string(none ? 1 : quote_.maxLevel) + "次");
    if (auto* t = buy_[1].price.get()) t->SetText(Utilities::FormatMoneyCount(none ? quote_.defaultMagic : quote_.needMagic));
    if (const auto* priceItem = Framework::DataConfig::DataManager::Instance()->GetItemById(PriceItem()))
      for (auto& b : buy_) b.SetIcon(priceItem->iconName);
    buy_[0].SetGrey(Held(next_->itemId) < next_->needNum || PlayerLevel() < next_->lv);
    buy_[1].SetGrey(none);
  } else {
    // Drops the quote of the slot shown before, so its levels and price do not linger on a slot at
    // its maximum.
    quote_ = Quote();
    for (auto& b : buy_) b.ShowMaximum(true);
  }
  // Runs before FillRows so that the row template has its larger font before rows are requested.
  // It repeats here because the area may have had no height in Awake.
  ResetTransformSize();
  FillRows();
}

bool EquiptLevelTab::BuyOne() { return Buy(false); }
bool EquiptLevelTab::BuyMany() { return Buy(true); }

// Grey buttons can still be pressed, so each condition is tested again here and answered with a
// tip. Returns true only after the price is paid and the level raised.
bool EquiptLevelTab::Buy(bool many) {
  if (!m_selected || !next_) return false;
  auto* slots = Slots();
  auto* worn = Worn();
  auto* items = ItemManager::Instance();
  auto* quests = Ds() ? Ds()->mainQuest() : nullptr;
  if (!slots || !worn || !items) return false;
  if (next_->lv > PlayerLevel()) {
    TipsManager::ShowSystemTips(many ? kind_.manyLevelsTip : kind_.oneLevelTip);
    return false;
  }
  // Taken now because AutoSelectItem below may change m_selected.
  const int slot = m_selected->itemType;
  // The row the slot moves to and what it costs: one level is the next row, several levels the
  // quote's last row at the quote's sum; both paid in the item the next level is priced in.
  const CsvEquipUp* target = many ? (quote_.mCsvEquipt ? &*quote_.mCsvEquipt : nullptr) : next_;
  const int levels = many ? quote_.maxLevel : 1;
  const int price = many ? quote_.needMagic : next_->needNum;
  {
    Framework::DataSource::Ledger::Action action(kind_.refine ? "refine" : "enhance");
    // The payment stands last in the chain, so nothing is taken when there is no target or no
    // level. For three levels quoted at 450 the 450 is cut once, the slot jumps to the third row
    // and the counters grow by 3.
    if (!target || levels < 1 || !items->CutPlayerCoinByItemID(many ? PriceItem() : next_->itemId, price)) {
      action.Close();
      Framework::Manager::SoundManager::Click();
      TipsManager::ShowSystemTips(kShortTip);
      return false;
    }
    // For several levels target points into quote_; the copy keeps the row independent of it
    // during the upgrade.
    const CsvEquipUp row = *target;
    if (kind_.refine) {
      slots->UpgradeJingLianEquipt(slots->GetJingLianEquipUp(row, slot), slot);
      worn->JingLianLv += levels;
      if (quests) quests->AddEquipJingLianTime(slot, levels);
    } else {
      slots->UpgradeQianHuaEquipt(slot, row);
      worn->QiangHuaLv += levels;
      if (quests) quests->AddEquipUpgradeTime(slot, levels);
    }
    // Still inside the action and before the saves, so the tab's own bookkeeping lands with the
    // purchase.
    OnBought(many);
    slots->saveToLocal();
    worn->saveToLocal();
    if (quests) quests->saveToLocal();
    action.Close();
  }
  Flash(many ? 1 : 0);
  if (auto* sound = Framework::Manager::SoundManager::Instance())
    sound->PlayClickSound(Framework::Utilities::AssetUtility::GetSoundPath("main", kind_.sound));
  if (auto* d = doll()) d->InitEquipt(kind_.badges);
  // Renews current_, next_ and quote_ for the new level. Without it the next press would pay for
  // the same row again.
  AutoSelectItem();
  Celebrate();
  return true;
}

// Each button keeps one effect, made on first use. If making it failed the reference stays empty
// and the next purchase tries again.
void EquiptLevelTab::Flash(int button) {
  auto& fx = flash_[static_cast<size_t>(button)];
  engine::Button* b = button == 0 ? parts_.one : parts_.many;
  if (!b) return;
  if (!fx) {
    fx = engine::Ref<engine::GameObject>(MakeEffect(kFlashEffect, b->gameObject(), {0, 0, 0}));
  } else {
    fx->SetParent(b->gameObject(), false);
    fx->transform()->SetLocalPosition({0, 0, 0});
    // Switching it off and on restarts an effect that may still be active.
    fx->SetActive(false);
    fx->SetActive(true);
  }
}

void EquiptLevelTab::Celebrate() {
  if (!success_) {
    engine::GameObject* parent = doll() ? doll()->gameObject() : gameObject();
    success_ = engine::Ref<engine::GameObject>(MakeEffect(kind_.successEffect, parent, {0, -500, 0}));
  } else {
    success_->SetActive(false);
    success_->SetActive(true);
  }
  // The stop left from an earlier purchase would cut the new burst short: buying again after 0.5 s
  // would leave it only 0.3 of its 0.8 s.
  if (stopInvoke_) CancelInvoke(stopInvoke_);
  stopInvoke_ = Invoke([this] { StopEffect(); }, kEffectSeconds);
}

void EquiptLevelTab::StopEffect() {
  // Forgets the stop that has just run, so Celebrate does not cancel a finished one.
  stopInvoke_ = 0;
  for (auto& fx : flash_)
    if (auto* o = fx.get()) o->SetActive(false);
  if (auto* o = success_.get()) o->SetActive(false);
}

// Takes effect at most once per view, and _isReset is set even when the area is too short to need
// it. The limit is 618 + 200 = 818: a height of 800 changes nothing, 900 gets the larger rows.
void EquiptLevelTab::ResetTransformSize() {
  if (_isReset) return;
  engine::GameObject* info = gameObject()->Find("Conter/PropertyInfo");
  engine::RectTransform* rt = info ? info->rectTransform() : nullptr;
  if (!rt) return;
  const float height = rt->rect().height;
  if (height <= 0) return;  // not laid out yet: the next showing tries again
  _isReset = true;
  if (height - 618.0f <= kTallExtra) return;
  if (auto* list = gameObject()->Find("Conter/PropertyInfo/DevaultProperty"); list && list->rectTransform())
    list->rectTransform()->SetSizeDelta({list->rectTransform()->sizeDelta().x, 380.0f});
  if (auto* row = parts_.rowTemplate)
    for (const char* name : {"Name", "Value", "Next"})
      if (auto* t = TextAt(row, name)) t->SetFontSize(34);
  AdjustList(gameObject()->Find("Conter/PropertyInfo/DevaultProperty/Content"));
}

// Null without a pool or a parent, so callers test the row before filling it.
engine::GameObject* EquiptLevelTab::NewRow() {
  return parts_.pool && parts_.poolParent ? parts_.pool->GetObject(parts_.poolParent) : nullptr;
}

void EquiptLevelTab::ClearRows() { ItemManager::ClearPoolChildCount(parts_.pool, parts_.poolParent); }

// A missing template is logged and gives null; the purchase itself is already complete by then.
engine::GameObject* EquiptLevelTab::MakeEffect(const char* name, engine::GameObject* parent, engine::Vector3 at) {
  const std::string path = Framework::Utilities::AssetUtility::GetVFXPath("main", name);
  auto* store = engine::AssetStore::Current();
  auto tmpl = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
  if (!tmpl || !tmpl->doc) {
    Logger::Error("EquiptLevelTab: no effect " + path);
    return nullptr;
  }
  auto made = engine::Templates::Instantiate(tmpl->doc, path, parent);
  if (made.root) made.root->transform()->SetLocalPosition(at);
  return made.root;
}
