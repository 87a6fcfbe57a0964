// The quest screen's information panel: its nine lines (the device's name and identifier only with the
// developer tools), the graphics stand-in headless, and the copy button's alternation.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ScreensWorld.h"
#include "engine/core/GameObject.h"
#include "engine/input/Clipboard.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/services/UsageStatistics.h"
#include "engine/template/Template.h"
#include "screens/Views/SystemTestInfo.h"
#include "tests/kit/LayoutBoxes.h"

namespace {

// The panel as the quest screen's template carries it, as a template of its own: its references
// lose the quest screen's part of their paths.
std::string ShippedPanel() {
  std::ifstream in(std::filesystem::path(GAME_ASSET_DIR) / "main/ui/QuestView.prefab");
  const nlohmann::json quest = nlohmann::json::parse(in);
  nlohmann::json panel;
  for (const auto& child : quest["children"])
    if (child["name"] == "SystemInfo") panel = child;
  for (auto& c : panel["components"]) {
    if (c["type"] != "SystemTestInfo") continue;
    for (auto& line : c["m_textList"]) line = line.get<std::string>().substr(std::string("SystemInfo/").size());
    c["m_clickBtn"] = c["m_clickBtn"].get<std::string>().substr(std::string("SystemInfo/").size());
  }
  return panel.dump();
}

class SystemTestInfoTest : public screenstest::ScreensWorldTest {
 protected:
  void SetUp() override {
    LoadPlayer();
    Player()->playerId = "P-20260301";
    engine::UsageStatistics::Options options;
    options.device = {"ThinkPad X1", "dev-box", "0123abcd"};
    options.identifyDevice = true;
    engine->Set(std::make_shared<engine::UsageStatistics>(options));
    Write("assets/main/ui/SystemInfoPanel.prefab", ShippedPanel());
    auto made = engine::Templates::InstantiatePath("assets/main/ui/SystemInfoPanel", canvasRoot.get());
    ASSERT_TRUE(made.error.empty()) << made.error;
    panel = made.root->GetComponent<SystemTestInfo>();
    engine->Frame();
  }
  // As the quest screen's system button does it; the copy button answers from the next frame.
  void Show() {
    panel->ShowInfo();
    engine->Frame();
  }
  std::string Line(size_t i) { return panel->m_textList[i]->text(); }
  std::string Copy() {
    panel->m_clickBtn->onClick.Invoke();
    return engine->Get<engine::Clipboard>()->GetText();
  }
  SystemTestInfo* panel = nullptr;
};

TEST_F(SystemTestInfoTest, TheLinesNameTheDeviceOnlyWithTheDeveloperTools) {
  struct Case {
    bool identify;
    const char* name;
    const char* identifier;
  } cases[] = {{true, "设备名称:dev-box", "唯一设备标识符:0123abcd"}, {false, "设备名称:", "唯一设备标识符:"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.identify);
    panel->identifyDevice = c.identify;
    Show();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(Line(0), "设备的型号:ThinkPad X1");
    EXPECT_EQ(Line(1), c.name);
    EXPECT_EQ(Line(2), c.identifier);
    EXPECT_EQ(Line(8), "玩家ID:P-20260301");
    EXPECT_EQ(Line(7).rfind("手机设备标识符:", 0), 0u);
    // A copy of line 2 holds what the line shows, the label alone without the tools.
    EXPECT_EQ(Copy(), c.identifier);
  }
}

TEST_F(SystemTestInfoTest, TheGraphicsLinesReadTheStandInHeadlessAndTheWindowsDetailsOtherwise) {
  Show();
  EXPECT_EQ(Line(3), "设备的供应商:无");
  EXPECT_EQ(Line(4), "设备的供应商标识符:0");
  EXPECT_EQ(Line(5), "显存容量:0");
  EXPECT_EQ(Line(6), "最大纹理大小:0");
  auto gpu = std::make_shared<engine::GraphicsDevice>();
  gpu->vendor = "SDL opengl";
  gpu->maxTextureSize = 16384;
  engine->Set(gpu);
  Show();
  EXPECT_EQ(Line(3), "设备的供应商:SDL opengl");
  EXPECT_EQ(Line(6), "最大纹理大小:16384");
}

TEST_F(SystemTestInfoTest, CopiesAlternateBetweenLinesTwoAndSevenFromLineTwoAfterEachShowing) {
  for (bool identify : {true, false}) {
    SCOPED_TRACE(identify);
    panel->identifyDevice = identify;
    Show();
    const std::string two = Line(2), seven = Line(7);
    EXPECT_EQ(Copy(), two);
    EXPECT_EQ(Copy(), seven);
    EXPECT_EQ(Copy(), two);
    Show();
    EXPECT_EQ(panel->index(), 0);
    EXPECT_EQ(Copy(), two);
  }
}

TEST_F(SystemTestInfoTest, NoTextRunsOverAnother) {
  Show();
  layoutkit::ExpectTextsApart(panel->gameObject(), true);
}

}  // namespace
