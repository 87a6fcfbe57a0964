/*
 * Draws one day's rewarded-video state onto controls that the caller passes in. Each call sets the
 * bar, the counter and the open or grey look again from the counts, while the bonus icon and count
 * are written on the first call alone. That first call also caches the play button's image and
 * children, so one panel object has to keep serving the same button.
 */
#include "economy/Views/DailyVideoPanel.h"

#include <algorithm>
#include <string>

#include "data/DataConfig/DataManager.h"
#include "engine/core/GameObject.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Economy {

namespace {
constexpr engine::Color kOpenColour{150 / 255.0f, 36 / 255.0f, 0.0f, 1.0f};
constexpr engine::Color kGreyColour{85 / 255.0f, 85 / 255.0f, 85 / 255.0f, 1.0f};
}  // namespace

void DailyVideoPanel::Fill(const Controls& controls, int used, int limit, int bonusQuest) {
  // The flag goes up before the lookups, so a missing child or quest is not searched for or logged
  // again on later calls.
  if (!looked_) {
    looked_ = true;
    if (auto* btn = controls.play) {
      btnImg_ = btn->gameObject()->GetComponent<engine::Image>();
      if (auto* go = btn->gameObject()->Find("playImg")) playImg_ = go->GetComponent<engine::Image>();
      if (auto* go = btn->gameObject()->Find("m_confirm")) btnTxt_ = go->GetComponent<engine::Text>();
    }
    auto* data = Framework::DataConfig::DataManager::Instance();
    const auto* quest = data ? data->GetQuestById(bonusQuest) : nullptr;
    // Reward is read as an item id followed by its count, so fewer than two entries count as no
    // item.
    const auto* item = quest && quest->Reward.size() >= 2 ? data->GetItemById(quest->Reward[0]) : nullptr;
    if (item) {
      if (auto* img = controls.bonusIcon) {
        img->SetSprite(item->iconName);
        img->SetNativeSize();
      }
      if (auto* t = controls.bonusCount) t->SetText("x" + std::to_string(quest->Reward[1]));
    } else {
      Framework::Utilities::Logger::Error("quest " + std::to_string(bonusQuest) +
                                          " has no reward item; the fifth video's bonus is not shown");
    }
  }
  // Full from the fifth video on: the bar shows the way to the bonus.
  if (auto* bar = controls.bar) bar->SetFillAmount(static_cast<float>(std::max(used, 0)) / kBonusVideo);
  if (auto* t = controls.counter) t->SetText("剩余：" + std::to_string(used) + "/" + std::to_string(limit));
  // With a limit of 5, a count of 4 leaves the button open and 5 closes it.
  const bool open = used < limit;
  for (auto* img : {btnImg_, playImg_})
    if (img) img->grey = !open;
  if (auto* btn = controls.play) btn->SetInteractable(open);
  for (auto* t : {controls.counter, btnTxt_})
    if (t) t->SetColor(open ? kOpenColour : kGreyColour);
}

}  // namespace Game::Scripts::Economy
