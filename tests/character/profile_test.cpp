// The profile on its shipped template: the counters (the damage total whole and clamped, counter 2
// as the template has it, counter 4 always "0"), the nickname's length in UTF-16 units with its
// tips, the name shown and stored as typed, the top bar's name at once, the vibration label, the
// volume sliders, and one handler per press however often the profile is shown.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/Manager/GameAppStatisticsManager.h"
#include "character/Views/PlayerInfoView.h"
#include "data/DataSource/PlayerSoundVolumes.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/SkillEntity.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "framework/Manager/UIManager.h"
#include "tests/kit/LayoutBoxes.h"
#include "CharacterWorld.h"

namespace {

using Game::Scripts::Game::Manager::GameAppStatisticsManager;

// Drives the profile page through its real buttons, sliders and input field, then reads the result
// back from the player, the preference store, the delivered tips and the top bar. Show and close
// requests go through the view manager's queue, so the helpers drain it before a test looks at
// anything. Data that a showing must display is set before the page is opened, because the texts
// are checked right after opening. The world and its player are shared by all steps of one test,
// so values set in one case carry into the next.
class ProfileTest : public charactertest::CharacterWorldTest {
 protected:
  void SetUp() override {
    CopyShipped("main/ui/PlayerInfoView.prefab");
    Framework::DataSource::PlayerSoundVolumes::Install(*engine);
    // A top bar with its name text, as the lobby's carries it.
    Write("assets/main/ui/MainTopView.prefab",
          R"({"name": "MainTopView", "layer": "UI", "components": [{"type": "ProbeTabView"}],
              "children": [{"name": "m_playerNameTxt", "layer": "UI", "components": [{"type": "Text", "richText": false}]}]})");
    SetUpCharacter();
    Framework::Manager::ShowView({"MainTopView", "main", Framework::Manager::UIRootLayer::Root});
    Drain();
    engine->Step(3);
  }

  // Gives null when the manager holds no profile object, so callers assert on it first. After a
  // close it hands back the same component rather than a new one, as the close button's test
  // checks.
  PlayerInfoView* Open() {
    Framework::Manager::ShowView(PlayerInfoView::Key);
    Drain();
    engine->Step(3);
    const auto* m = Framework::Manager::UIManager::Instance()->Find("PlayerInfoView");
    return m && m->UI ? m->UI->GetComponent<PlayerInfoView>() : nullptr;
  }
  void Close() {
    Framework::Manager::CloseView(PlayerInfoView::Key);
    Drain();
  }
  // A delivered entry is the event's name, a space, then its JSON. Everything after the first
  // space is parsed, so spaces inside the tip do no harm. Draining first lets a tip dispatched by
  // the last press arrive.
  std::string LastTip() {
    Drain();
    auto tips = Delivered("Lobby_SystemTips");
    return tips.empty() ? "" : nlohmann::json::parse(tips.back().substr(tips.back().find(' ') + 1))["tipsValue"];
  }
  // An empty preference is answered before parsing, since the JSON parser throws on empty text.
  // Saved data without a name also reads as "".
  std::string StoredName() {
    const std::string text = engine->Get<engine::PreferenceStore>()->GetString("PlayerMain", "");
    return text.empty() ? "" : nlohmann::json::parse(text).value("playerName", "");
  }
  std::string TopBarName() {
    auto* top = Framework::Manager::UIManager::Instance()->mainTopView();
    auto* go = top ? top->gameObject()->FindByName("m_playerNameTxt") : nullptr;
    return go ? go->GetComponent<engine::Text>()->text() : "<none>";
  }
  static std::string Counter(PlayerInfoView* v, size_t i) { return v->achievementTextS[i]->text(); }
};

TEST_F(ProfileTest, CountersShowTheirValuesAndTheDamageTotalWholeAndClamped) {
  auto* ds = Framework::DataSource::LobbyDS::Instance();
  Player()->maxGetCoinMagic = 123456;
  Player()->maxCutCoinJade = 2100000000;
  ds->skillData()->maxAllKillNum = 4321;
  ds->MainEquipment()->QiangHuaLv = 17;
  ds->mainQuest()->mWatchPlayNum = 3;
  // The large totals would show a cut to 32 bits: 3,000,000,000 would turn negative, 2^32 + 5
  // would become 5 and 2^40 would become 0. All three must instead read 21亿, which is
  // 2,100,000,000.
  struct Case {
    int64_t damage;
    const char* shown;
  } cases[] = {{0, "0"}, {99999, "99999"}, {3'000'000'000, "21亿"}, {(int64_t{1} << 32) + 5, "21亿"}, {int64_t{1} << 40, "21亿"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    GameAppStatisticsManager::Instance()->SetEnemyTotalHitHurtValue(c.damage);
    PlayerInfoView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->achievementTextS.size(), PlayerInfoView::kCounters);
    EXPECT_EQ(Counter(view, 1), c.shown);
    Close();
  }
  PlayerInfoView* view = Open();
  EXPECT_EQ(Counter(view, 0), "4");
  EXPECT_EQ(Counter(view, 2), "初入仙途") << "counter 2 keeps the template's text";
  // 123456 / 10000 = 12.3456, shown with two decimals as 12.35 and the unit 万.
  EXPECT_EQ(Counter(view, 3), "12.35万");
  EXPECT_EQ(Counter(view, 4), "0");
  EXPECT_EQ(Counter(view, 6), "17");
  EXPECT_EQ(Counter(view, 9), "") << "beyond the amount text's range";
  EXPECT_EQ(Counter(view, 12), "3");
  EXPECT_EQ(Counter(view, 14), "4321");
}

TEST_F(ProfileTest, ANicknameOfOneToSixUtf16UnitsIsTakenAsTypedAndStored) {
  // The limit is six UTF-16 units, not six characters: "abc😀de" has six characters but 5 + 2 = 7
  // units and is refused, while "ab😀cd" has 4 + 2 = 6 and is taken. Markup counts like other text,
  // so "<b>红" is 4 units and "<size=9>" is 8.
  struct Case {
    const char* typed;
    const char* tip;  // the name changes only with the success tip
  } cases[] = {{"", PlayerInfoView::kEmptyNickTip},
               {"青衫白马踏歌行", PlayerInfoView::kLongNickTip},
               {"abc😀de", PlayerInfoView::kLongNickTip},
               {"青衫白马踏歌", PlayerInfoView::kNickDoneTip},
               {"ab😀cd", PlayerInfoView::kNickDoneTip},
               {"<b>红", PlayerInfoView::kNickDoneTip},
               {"<size=9>", PlayerInfoView::kLongNickTip}};
  PlayerInfoView* view = Open();
  ASSERT_NE(view, nullptr);
  view->upNickBtn->onClick.Invoke();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string before = Player()->playerName;
    // A taken name closes the panel, so it is opened again for each case.
    view->upNickBg->SetActive(true);
    view->newNick->SetText(c.typed);
    view->xiuGaiNick->onClick.Invoke();
    EXPECT_EQ(LastTip(), c.tip);
    const bool taken = std::string(c.tip) == PlayerInfoView::kNickDoneTip;
    const std::string expected = taken ? c.typed : before;
    EXPECT_EQ(Player()->playerName, expected);
    EXPECT_EQ(StoredName(), taken ? expected : StoredName());
    if (!taken) continue;
    EXPECT_EQ(StoredName(), c.typed) << "the new name lands in the store with its action";
    EXPECT_EQ(TopBarName(), c.typed) << "the top bar shows it at once";
    EXPECT_EQ(view->basicInfoTextList[PlayerInfoView::kName]->text(), c.typed);
    EXPECT_FALSE(view->basicInfoTextList[PlayerInfoView::kName]->richText) << "markup shows as typed";
    EXPECT_FALSE(view->upNickBg->activeSelf());
  }
}

TEST_F(ProfileTest, TheUtf16LengthCountsCharactersBeyondTheBasicPlaneTwice) {
  // Bytes would give other numbers: in UTF-8 "青衫" is six bytes for 2 units, and "é" two bytes for
  // 1. The emoji is one character stored as a surrogate pair, hence 2.
  struct Case {
    const char* text;
    size_t units;
  } cases[] = {{"", 0}, {"abc", 3}, {"青衫", 2}, {"😀", 2}, {"ab😀cd", 6}, {"abc😀de", 7}, {"é", 1}};
  for (const auto& c : cases) EXPECT_EQ(PlayerInfoView::Utf16Length(c.text), c.units) << c.text;
}

TEST_F(ProfileTest, TheVibrationLabelFollowsTheSwitchAndEachShowingBindsEachButtonOnce) {
  PlayerInfoView* view = Open();
  ASSERT_NE(view, nullptr);
  for (int again = 0; again < 2; ++again) {  // the view manager subscribes again at each showing
    Close();
    view = Open();
  }
  ASSERT_TRUE(Player()->isShock) << "a new player";
  view->settingBtn->onClick.Invoke();
  EXPECT_TRUE(view->settingBg->activeSelf());
  auto* label = view->basicInfoTextList[PlayerInfoView::kShockLabel].get();
  // The label names what the next press will do, not the present state: "关" (off) while vibration
  // is on, "开" (on) while it is off.
  EXPECT_EQ(label->text(), "关");
  view->shockBtn->onClick.Invoke();
  EXPECT_FALSE(Player()->isShock) << "one press flips it once";
  EXPECT_EQ(label->text(), "开");
  view->shockBtn->onClick.Invoke();
  EXPECT_TRUE(Player()->isShock);
  EXPECT_EQ(label->text(), "关");
  view->closeSettingBtn->onClick.Invoke();
  EXPECT_FALSE(view->settingBg->activeSelf());
}

TEST_F(ProfileTest, TheSlidersSetTheVolumesAndShowingTheProfileWritesNone) {
  Player()->MusicVolume = 0.25f;
  Player()->SoundVolume = 0.75f;
  PlayerInfoView* view = Open();
  ASSERT_NE(view, nullptr);
  // Had showing the page pushed the template's slider positions into the player, these values
  // would be lost. Two different volumes also reveal sliders bound to each other's setting.
  EXPECT_FLOAT_EQ(view->musicBtn->value(), 0.25f);
  EXPECT_FLOAT_EQ(view->soundBtn->value(), 0.75f);
  view->musicBtn->SetValue(0.5f);
  view->soundBtn->SetValue(0.1f);
  EXPECT_FLOAT_EQ(Player()->MusicVolume, 0.5f);
  EXPECT_FLOAT_EQ(Player()->SoundVolume, 0.1f);
}

TEST_F(ProfileTest, TheCloseButtonClosesTheProfileAndKeepsIt) {
  PlayerInfoView* view = Open();
  ASSERT_NE(view, nullptr);
  view->closePlayerInfoView->onClick.Invoke();
  Drain();
  // Closing shrinks the page to zero scale and leaves the object alive, so the pointer is still
  // good here and the next opening returns it.
  EXPECT_EQ(view->transform()->localScale().x, 0.0f);
  EXPECT_EQ(Open(), view);
}

TEST_F(ProfileTest, NoTextRunsOverAnotherWithLongValuesAndEitherPanelOpen) {
  // Six units is the longest nickname the page accepts.
  Player()->playerName = "青衫白马踏歌";
  Player()->lvPlayer = 200;
  // One less than the 2,100,000,000 that leaves counter 9 empty in the counters test.
  Player()->maxGetCoinMagic = 2099999999;
  PlayerInfoView* view = Open();
  ASSERT_NE(view, nullptr);
  engine->Frame();
  layoutkit::ExpectTextsApart(view->gameObject(), false);
  view->settingBtn->onClick.Invoke();
  engine->Frame();
  layoutkit::ExpectTextsApart(view->settingBg.get(), false);
  // The settings panel is closed before the nickname panel opens, so each is measured on its own,
  // after a frame has run with it open.
  view->closeSettingBtn->onClick.Invoke();
  view->upNickBtn->onClick.Invoke();
  engine->Frame();
  layoutkit::ExpectTextsApart(view->upNickBg.get(), false);
}

}  // namespace
