#pragma once
// The information panel for testing on a device: nine lines of device and player identifiers
// (model, name, unique identifier, the graphics device's vendor, vendor id, memory and largest
// texture, the usage statistics' test-device text, the player id) and a copy button that puts
// line 2 and line 7 on the clipboard by turns, line 2 first after each showing. Builds without
// the developer tools leave the device's name and identifier out: lines 1 and 2 hold their labels
// alone. The quest screen carries it.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "framework/Common/DevTools.h"

namespace engine {
class FieldTable;
}

class SystemTestInfo : public engine::Component {
 public:
  static constexpr size_t kLines = 9;
  static const std::array<const char*, kLines> kLabels;

  std::vector<engine::Ref<engine::Text>> m_textList;  // lines 0 to 8
  engine::Ref<engine::Button> m_clickBtn;
  // Whether lines 1 and 2 name the device (the developer tools' builds).
  bool identifyDevice = Framework::Common::kDevTools;

  // Fills the nine lines, shows the panel and starts the copies again at line 2.
  void ShowInfo();
  // Copies line 2 or line 7, whole, by turns.
  void OnClickBtn();
  // The nine texts as ShowInfo writes them.
  std::array<std::string, kLines> Lines() const;
  int index() const { return _index; }

  void Start() override;
  void OnDestroy() override { press_.Disconnect(); }

  static const engine::FieldTable& Schema();

 private:
  int _index = 0;  // presses since the panel was shown
  engine::UiConnection press_;
};
