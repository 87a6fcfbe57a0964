/*
 * Fills a cell with the preview effect of one school: the school picks a template name, the
 * template is instantiated under the cell, and its particles are started. The cell holds one
 * effect at a time through effect_, so it can be given another school later.
 */
#include "character/Views/SkillDialogeItem.h"

#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "framework/Utilities/AssetUtility.h"

const engine::FieldTable& SkillDialogeItem::Schema() {
  static const engine::FieldTable table =
      engine::FieldTable::Of<SkillDialogeItem>().Field("m_skillIcon", &SkillDialogeItem::m_skillIcon);
  return table;
}

const char* SkillDialogeItem::PreviewEffect(Game::Scripts::Entity::LeadSkillType school) {
  switch (static_cast<int>(school)) {
    case 1: return "fx_skill_jinzhan";
    case 2: return "fx_skill_fuzhou";
    case 3: return "fx_skill_yaonu";
    case 4: return "fx_skill_feijian";
    default: return nullptr;
  }
}

// An unknown school hides the icon and returns before the old effect is touched. For a known one
// the old effect goes first, so a template that fails to load leaves the cell empty.
void SkillDialogeItem::ShowSkillInfo(Game::Scripts::Entity::LeadSkillType school) {
  if (auto* img = m_skillIcon.get()) img->gameObject()->SetActive(false);
  const char* name = PreviewEffect(school);
  if (!name) return;
  if (auto* old = effect_.get()) engine::Destroy(old);
  auto* store = engine::AssetStore::Current();
  const std::string path = Framework::Utilities::AssetUtility::GetVFXPath("main", name);
  auto tmpl = store ? store->Load<engine::TemplateAsset>(path) : nullptr;
  if (!tmpl || !tmpl->doc) return;
  auto made = engine::Templates::Instantiate(tmpl->doc, path, gameObject());
  if (!made.root) return;
  made.root->SetName(std::string(name) + "(Clone)");
  if (auto* ps = made.root->GetComponent<engine::ParticleSystem>()) ps->Play();
  // Kept so that the next call can destroy this instance before making another.
  effect_ = made.root;
}
