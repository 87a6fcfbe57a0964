/*
 * Shows device, graphics and player details as labelled text lines and copies two of them to the
 * clipboard by turns. Lines builds the texts from whichever services exist, ShowInfo writes them
 * into m_textList and restarts the turn, and each press of the button copies what one text
 * currently shows.
 */
#include "screens/Views/SystemTestInfo.h"

#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Clipboard.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/services/UsageStatistics.h"
#include "engine/template/FieldTable.h"
#include "framework/Manager/GameStatisticsManager.h"
#include "framework/Utilities/Logger.h"

// Labels and the values in Lines are matched by index alone, and OnClickBtn picks lines by number,
// so a change of order has to be made in all three places.
const std::array<const char*, SystemTestInfo::kLines> SystemTestInfo::kLabels = {
    "设备的型号:",         "设备名称:",       "唯一设备标识符:", "设备的供应商:",  "设备的供应商标识符:",
    "显存容量:",           "最大纹理大小:",   "手机设备标识符:", "玩家ID:"};

const engine::FieldTable& SystemTestInfo::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<SystemTestInfo>()
                                              .Field("m_textList", &SystemTestInfo::m_textList)
                                              .Field("m_clickBtn", &SystemTestInfo::m_clickBtn);
  return table;
}

void SystemTestInfo::Start() {
  if (auto* b = m_clickBtn.get()) press_ = b->onClick.AddListener(this, [this] { OnClickBtn(); });
}

std::array<std::string, SystemTestInfo::kLines> SystemTestInfo::Lines() const {
  engine::Engine* eng = engine();
  const auto* stats = eng ? eng->Get<engine::UsageStatistics>() : nullptr;
  const engine::DeviceDetails device = stats ? stats->device() : engine::DeviceDetails{};
  static const engine::GraphicsDevice none;
  const engine::GraphicsDevice& gpu = eng ? engine::GraphicsDevice::Of(*eng) : none;
  auto* stat = eng ? Framework::Manager::GameStatisticsManager::Instance() : nullptr;
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  // A missing service leaves an empty or default value, never a missing line. Device name and
  // identifier are filled in only when identifyDevice is set; otherwise their labels stand alone.
  const std::array<std::string, kLines> values = {
      device.model,
      identifyDevice ? device.name : std::string(),
      identifyDevice ? device.identifier : std::string(),
      gpu.vendor,
      std::to_string(gpu.vendorId),
      std::to_string(gpu.memorySize),
      std::to_string(gpu.maxTextureSize),
      stat ? stat->GetTestDeviceInfo() : std::string(),
      player ? player->playerId : std::string()};
  std::array<std::string, kLines> lines;
  for (size_t i = 0; i < kLines; ++i) lines[i] = std::string(kLabels[i]) + values[i];
  return lines;
}

void SystemTestInfo::ShowInfo() {
  _index = 0;
  gameObject()->SetActive(true);
  const auto lines = Lines();
  // The shorter of the two lists sets the end, so a template with fewer texts simply shows fewer
  // lines.
  for (size_t i = 0; i < kLines && i < m_textList.size(); ++i)
    if (auto* t = m_textList[i].get()) t->SetText(lines[i]);
}

void SystemTestInfo::OnClickBtn() {
  const size_t line = _index % 2 == 0 ? 2 : 7;
  // The turn moves on before the checks, so a press that copies nothing still uses it up.
  ++_index;
  engine::Text* t = line < m_textList.size() ? m_textList[line].get() : nullptr;
  engine::Engine* eng = engine();
  engine::Clipboard* clipboard = eng ? eng->Get<engine::Clipboard>() : nullptr;
  if (!t || !clipboard) {
    Framework::Utilities::Logger::Error("SystemTestInfo: line " + std::to_string(line) + " or the clipboard is missing; nothing copied");
    return;
  }
  // The text is taken as displayed, so the label is copied together with its value.
  clipboard->SetText(t->text());
}
