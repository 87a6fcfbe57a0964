// The asset loader: five loads in flight, in-order hand-over, the cache, repeated requests.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/kit/AssetWorld.h"
#include "framework/Manager/IconSourceManager.h"
#include "framework/Manager/ResourceRequestManager.h"
#include "framework/Utilities/AssetUtility.h"

using Framework::Manager::IconSourceManager;
using Framework::Manager::ResourceRequestManager;

namespace {

// Drives the loader and the icon cache against small files written for each test, and checks the
// path builder on its own. A request joins a waiting queue, a frame moves up to five requests into
// loading, and a later frame hands finished loads to their callbacks in request order. The tests
// therefore queue first, then advance frames, then compare what the callbacks put in heard. A path
// that is already cached skips the queue and answers inside the call.
class LoaderTest : public fwtest::AssetWorldTest {
 protected:
  LoaderTest() {
    for (int i = 0; i < 8; ++i) Write("t/" + std::to_string(i) + ".json", "text " + std::to_string(i));
  }
  ResourceRequestManager* Loader() { return ResourceRequestManager::Instance(); }
  // A callback that records "path=text" (or "path=null").
  ResourceRequestManager::FinishCallBack Record(std::string tag = "") {
    // The lambda captures the fixture by pointer, so it may run only while the fixture lives. A
    // missing asset and an asset that is not text both record "null", because the cast gives null
    // for either.
    return [this, tag](const std::string& path, std::shared_ptr<engine::Asset> asset, std::shared_ptr<void>) {
      auto text = std::dynamic_pointer_cast<engine::TextAsset>(asset);
      heard.push_back(tag + path + "=" + (text ? text->text : "null"));
    };
  }
  std::vector<std::string> heard;
};

TEST_F(LoaderTest, SevenRequestsStartFiveAtOnceAndTheRestAsLoadsFinish) {
  auto* loader = Loader();
  for (int i = 0; i < 7; ++i) loader->LoadAsync("t/" + std::to_string(i), Record());
  EXPECT_EQ(loader->WaitingCount(), 7u) << "requests only queue";
  // The first frame only starts loads: five of the seven leave the queue and nothing is heard yet.
  engine->Frame();
  EXPECT_EQ(loader->LoadingCount(), 5u);
  EXPECT_EQ(loader->WaitingCount(), 2u);
  engine->Frame();  // the first five complete and are handed over; the last two start
  EXPECT_EQ(heard.size(), 5u);
  EXPECT_EQ(loader->LoadingCount(), 2u);
  EXPECT_EQ(loader->WaitingCount(), 0u);
  engine->Frame();
  std::vector<std::string> expected;
  for (int i = 0; i < 7; ++i) expected.push_back("t/" + std::to_string(i) + "=text " + std::to_string(i));
  EXPECT_EQ(heard, expected);
  // The total stays at seven after both queues have emptied, so it is not a count of pending work.
  EXPECT_EQ(loader->TotalCount, 7);
}

TEST_F(LoaderTest, FinishedLoadsBehindAnUnfinishedHeadWaitAndArriveInRequestOrder) {
  auto* loader = Loader();
  store->SetLatencyFrames(4);
  loader->LoadAsync("t/0", Record());
  engine->Frame();  // t/0 starts, due in four frames
  // t/0 has already started with four frames, so lowering the latency now affects just the two
  // requests after it.
  store->SetLatencyFrames(1);
  loader->LoadAsync("t/1", Record());
  loader->LoadAsync("t/2", Record());
  engine->Frame();  // t/1 and t/2 start
  engine->Frame();  // ... and finish, behind t/0
  EXPECT_TRUE(heard.empty());
  // Stops at the first frame in which anything is heard. The full list is compared right after, so
  // all three results must arrive in that same frame, not one per frame.
  for (int i = 0; i < 3 && heard.empty(); ++i) engine->Frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"t/0=text 0", "t/1=text 1", "t/2=text 2"}));
}

TEST_F(LoaderTest, ACachedPathAnswersInsideTheRequest) {
  auto* loader = Loader();
  loader->LoadAsync("t/3", Record());
  // One frame starts the load and the next hands it over, so two frames are the least an uncached
  // path needs.
  engine->Step(2);
  ASSERT_EQ(heard.size(), 1u);
  loader->LoadAsync("t/3", Record("again:"));
  EXPECT_EQ(heard.back(), "again:t/3=text 3") << "called back before LoadAsync returned";
  loader->LoadAsync("t/3", nullptr);  // no callback: nothing happens
  EXPECT_EQ(heard.size(), 2u);
  ASSERT_TRUE(loader->GetAsset("t/3"));
  // Folder and name are joined to "t/3", the same key the asynchronous request used.
  EXPECT_EQ(loader->Load("t", "3"), loader->GetAsset("t/3")) << "the synchronous form shares the cache";
}

TEST_F(LoaderTest, AMissingPathAnswersNothingAndStaysCachedAsNothingUntilForgotten) {
  auto* loader = Loader();
  loader->LoadAsync("t/none", Record());
  engine->Step(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"t/none=null"}));
  EXPECT_EQ(loader->GetAsset("t/none"), nullptr);
  // The file exists from here on, yet the next request still hears null, because the remembered
  // miss is answered without looking at the store.
  Write("t/none.json", "late");
  loader->LoadAsync("t/none", Record());
  EXPECT_EQ(heard.back(), "t/none=null") << "answered at once from the cache";
  // The path is dropped from the loader and from the store before it is asked for again. The
  // request then takes two frames, like a first one.
  loader->UnLoad("t/none");
  store->Release("t/none");
  loader->LoadAsync("t/none", Record());
  engine->Step(2);
  EXPECT_EQ(heard.back(), "t/none=late");
}

// Every request for a path in flight hears back, whether it joined while waiting or loading.
TEST_F(LoaderTest, RepeatedRequestsForAPathInFlightAllGetTheirCallback) {
  auto* loader = Loader();
  loader->LoadAsync("t/4", Record("first:"));
  // Same path, still waiting: the callback joins the queued entry, so the next frame starts one
  // load, not two.
  loader->LoadAsync("t/4", Record("waiting:"));
  engine->Frame();
  ASSERT_EQ(loader->LoadingCount(), 1u);
  loader->LoadAsync("t/4", Record("loading:"));
  EXPECT_EQ(loader->Load("t", "4"), nullptr) << "a synchronous load of a path in flight answers nothing";
  EXPECT_EQ(loader->LoadingCount(), 1u) << "and leaves the pending load alone";
  engine->Frame();
  // Callbacks for one path run in the order they were added, whichever stage the load was in when
  // they joined.
  EXPECT_EQ(heard, (std::vector<std::string>{"first:t/4=text 4", "waiting:t/4=text 4", "loading:t/4=text 4"}));
  // Three requests shared one load, and the total counts it once.
  EXPECT_EQ(loader->TotalCount, 1);
}

TEST_F(LoaderTest, AThrowingCallbackIsLoggedAndTheHandOverGoesOn) {
  auto* loader = Loader();
  // The throwing callback is placed ahead of t/6, so hearing t/6 shows that the exception neither
  // left the frame nor ended the hand-over.
  loader->LoadAsync("t/5", [](const std::string&, std::shared_ptr<engine::Asset>, std::shared_ptr<void>) -> void {
    throw std::runtime_error("icon parse failed");
  });
  loader->LoadAsync("t/6", Record());
  engine::LogCapture capture;
  engine->Step(2);
  EXPECT_TRUE(capture.ContainsError("t/5  callback error  => Message:icon parse failed"));
  EXPECT_EQ(heard, (std::vector<std::string>{"t/6=text 6"}));
}

TEST_F(LoaderTest, ACallbackMayRequestMoreLoadsThatJoinTheQueue) {
  auto* loader = Loader();
  loader->LoadAsync("t/0", [&](const std::string&, std::shared_ptr<engine::Asset>, std::shared_ptr<void>) {
    // t/1 is new and joins the queue, while t/0 is already cached when its own callback runs and
    // answers inside the nested call. After two frames only the cached answer has been heard, and
    // t/1 follows one frame later.
    loader->LoadAsync("t/1", Record());
    loader->LoadAsync("t/0", Record("cached:"));
  });
  engine->Step(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"cached:t/0=text 0"}));
  engine->Frame();
  EXPECT_EQ(heard.back(), "t/1=text 1");
}

TEST(AssetUtilityTest, PathsAreBuiltInOnePlace) {
  using Framework::Utilities::AssetUtility;
  // Prefab and map paths repeat the name as folder and file, as in lead_01/lead_01. The atlas path
  // has no assets/ prefix. FileName returns its input unchanged when there is no slash in it.
  struct Case {
    std::string got, want;
  } cases[] = {
      {AssetUtility::GetUIPath("main", "LoadDialog"), "assets/main/ui/LoadDialog"},
      {AssetUtility::GetSoundPath("game", "hit"), "assets/game/audio/hit"},
      {AssetUtility::GetVFXPath("main", "fx_anniu"), "assets/main/vfx/fx_anniu"},
      {AssetUtility::GetWizardPath("game", "lead_01"), "assets/game/prefab/lead_01/lead_01"},
      {AssetUtility::GetMapPath("10001"), "assets/maps/10001/10001"},
      {AssetUtility::GetConfigPath("atlasicon"), "assets/config/atlasicon"},
      {AssetUtility::GetAtlasIconPath("Item"), "AtlasIcon/Item"},
      {AssetUtility::FileName("AtlasIcon/Item"), "Item"},
      {AssetUtility::FileName("Item"), "Item"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

class IconTest : public fwtest::AssetWorldTest {};

TEST_F(IconTest, TexturesAndAtlasesBecomeSpritesAndTheFirstOfANameIsKept) {
  WritePng("AtlasIcon/coin.png", 8, 4);
  WritePng("AtlasIcon/items.png", 64, 32);
  // This "coin" is 16 wide and the single texture is 8 wide, so the width read back later tells
  // which of the two was kept.
  Write("AtlasIcon/items.atlas",
        R"({"texture": "items.png", "sprites": [{"name": "sword", "x": 0, "y": 0, "w": 32, "h": 32},
                                                  {"name": "coin", "x": 32, "y": 0, "w": 16, "h": 16}]})");
  auto* icons = IconSourceManager::Instance();
  EXPECT_FALSE(icons->IsLoad());
  icons->Init();
  EXPECT_TRUE(icons->IsLoad());
  // The result is the number of sprites newly added. The atlas holds two, but one name is taken,
  // so the second call returns 1.
  EXPECT_EQ(icons->AddIconSprite("coin", store->Load("AtlasIcon/coin")), 1);
  EXPECT_EQ(icons->AddIconSprite("items", store->Load("AtlasIcon/items")), 1) << "\"coin\" was there already";
  const engine::Sprite* coin = icons->GetIconSprite("coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->rect.width, 8) << "the whole texture, the first sprite of the name";
  ASSERT_NE(icons->GetIconSprite("sword"), nullptr);
  EXPECT_EQ(icons->GetIconSprite("sword")->rect.height, 32);
  EXPECT_EQ(icons->GetIconSprite("shield"), nullptr);
  auto* registry = engine->Get<engine::SpriteRegistry>();
  ASSERT_NE(registry, nullptr);
  EXPECT_TRUE(registry->Has("sword")) << "images find icons by name";
  // An asset that is neither a texture nor an atlas adds nothing and returns 0.
  EXPECT_EQ(icons->AddIconSprite("text", std::make_shared<engine::TextAsset>()), 0);
}

TEST_F(IconTest, TheGreyMaterialIsLoadedOnFirstUse) {
  auto* icons = IconSourceManager::Instance();
  // The material file does not exist yet. The null result must not be remembered, or the call
  // after the file is written would fail too.
  EXPECT_EQ(icons->GetUIDefaultGrayMaterial(), nullptr);
  Write("Material/UI_Default_Gray.mat", R"({"shader": "UI/Gray"})");
  auto mat = icons->GetUIDefaultGrayMaterial();
  ASSERT_NE(mat, nullptr) << "an empty reference is loaded again";
  EXPECT_EQ(icons->GetUIDefaultGrayMaterial(), mat);
}

}  // namespace
