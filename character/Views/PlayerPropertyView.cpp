/*
 * Fills two lists of attribute rows from ItemManager, drawing each row from an object pool. Awake
 * must build the pools before Init runs InitProperty, which clears both lists and fills them
 * again, so nothing is carried over between showings. The close button is bound separately,
 * through SubscribeEvents.
 */
#include "character/Views/PlayerPropertyView.h"

#include "screens/Items/PropertyItem.h"
#include "data/Manager/ItemManager.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"

using Game::Scripts::Game::Manager::ItemManager;
using Game::Scripts::Game::UIViews::PropertyItem;

const engine::FieldTable& PlayerPropertyView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<PlayerPropertyView>()
                                              .Field("m_defaultPoolTransform", &PlayerPropertyView::m_defaultPoolTransform)
                                              .Field("m_AddPoolTransform", &PlayerPropertyView::m_AddPoolTransform)
                                              .Field("m_defaultItem", &PlayerPropertyView::m_defaultItem)
                                              .Field("m_addItem", &PlayerPropertyView::m_addItem)
                                              .Field("m_closeBtn", &PlayerPropertyView::m_closeBtn);
  return table;
}

void PlayerPropertyView::Awake() {
  // Each pool keeps its idle rows on an inactive object of its own beside the list.
  auto makePool = [this](engine::GameObject* prefab, const char* name) -> Framework::Pool::ObjectPool* {
    // A missing template gives no pool; fill then skips its rows.
    if (!prefab) return nullptr;
    // The prefab is hidden because it serves as the pattern for the rows, not as a row itself.
    prefab->SetActive(false);
    auto* holder = engine::GameObject::Create(name, gameObject(), false);
    auto* pool = holder->AddComponent<Framework::Pool::ObjectPool>();
    pool->prefab = engine::Ref<engine::GameObject>(prefab);
    return pool;
  };
  m_defaultPool = engine::Ref<Framework::Pool::ObjectPool>(makePool(m_defaultItem.get(), "DefaultPool"));
  m_AddPool = engine::Ref<Framework::Pool::ObjectPool>(makePool(m_addItem.get(), "AddPool"));
}

void PlayerPropertyView::OnDestroy() { closeConnection_.Disconnect(); }

void PlayerPropertyView::Init() {
  // Brings the pop-up in front of its siblings before it is filled.
  gameObject()->SetAsLastSibling();
  InitProperty();
}

void PlayerPropertyView::InitProperty() {
  // Both lists are emptied first, or the previous showing's rows would stand beside the new ones.
  ItemManager::ClearPoolChildCount(m_defaultPool.get(), m_defaultPoolTransform.get());
  ItemManager::ClearPoolChildCount(m_AddPool.get(), m_AddPoolTransform.get());
  auto* items = ItemManager::Instance();
  if (!items) return;
  auto fill = [](Framework::Pool::ObjectPool* pool, engine::GameObject* parent, const PropertyItem::Info& info) {
    // A row is taken only when both its pool and its list exist; one without a PropertyItem is
    // left unfilled.
    engine::GameObject* row = pool && parent ? pool->GetObject(parent) : nullptr;
    if (auto* item = row ? row->GetComponent<PropertyItem>() : nullptr) item->SetPropertyInfo(info);
  };
  // Maximum life stands among the additional attributes, not the base ones.
  for (const auto& info : items->GetPlayerDefaultPropertys())
    if (info.Name != "生命上限") fill(m_defaultPool.get(), m_defaultPoolTransform.get(), info);
  for (const auto& info : items->GetPlayerAdditionPropertys()) fill(m_AddPool.get(), m_AddPoolTransform.get(), info);
}

void PlayerPropertyView::SubscribeEvents() {
  // Cutting the old connection first keeps a repeated subscription from running the close handler
  // twice per click.
  closeConnection_.Disconnect();
  if (auto* b = m_closeBtn.get()) closeConnection_ = b->onClick.AddListener(this, [this] { OnClickClose(); });
}

void PlayerPropertyView::UnSubscribeEvents() { closeConnection_.Disconnect(); }

void PlayerPropertyView::OnClickClose() { Framework::Manager::CloseView(Key); }
