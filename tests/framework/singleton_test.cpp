// Singleton bases and the logger switch.
#include <gtest/gtest.h>

#include <memory>

#include "tests/kit/World.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/Common/MonoSingleton.h"
#include "framework/Common/SingletonManager.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"

namespace Sample::Inner {
// Defines one plain and one component singleton and checks that their lifetime follows an engine,
// not the process. Instance creates the object on first use in the current engine's world and
// gives the same one afterwards. Without an engine it answers null, as the component kind also
// does once its object is destroyed or its engine has quit. Callers must therefore ask again after
// a change of engine and not keep the pointer. The last test covers the logger's debug switch.
struct Counter : Framework::Common::SingletonManager<Counter> {
  int value = 0;
};
// Counts its hook calls, so a hook that ran twice on one object would show as 2.
struct Service : Framework::Common::MonoSingleton<Service> {
  int created = 0;
  int firstFrames = 0;
  void OnCreated() override { ++created; }
  void OnFirstFrame() override { ++firstFrames; }
};
}  // namespace Sample::Inner

namespace {

using Sample::Inner::Counter;
using Sample::Inner::Service;

class SingletonTest : public fwtest::WorldTest {};

TEST_F(SingletonTest, ComponentSingletonIsCreatedOnceOnANamedObjectAndRunsItsHooks) {
  Service* s = Service::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Service::Instance(), s);
  // The object is named after the full type name, with dots in place of the C++ double colons.
  EXPECT_EQ(s->gameObject()->name(), "[singleton]Sample.Inner.Service");
  EXPECT_EQ(s->created, 1);
  engine->Frame();
  engine->Frame();
  EXPECT_EQ(s->firstFrames, 1);
  EXPECT_EQ(Framework::Manager::EventManager::Instance()->gameObject()->name(),
            "[singleton]Framework.Manager.EventManager");
}

TEST_F(SingletonTest, AfterDestructionInstanceIsNullForTheRestOfTheRun) {
  Service* s = Service::Instance();
  engine::Destroy(s->gameObject());
  engine->Frame();
  // Null is the lasting answer here: asking again does not build a replacement, so a caller that
  // got a pointer earlier must still check.
  EXPECT_EQ(Service::Instance(), nullptr);
  EXPECT_EQ(engine->scene().FindRoot("[singleton]Sample.Inner.Service"), nullptr) << "no new object was made";
  engine->Quit();
  EXPECT_EQ(Framework::Manager::EventManager::Instance(), nullptr);
}

TEST_F(SingletonTest, ANewEngineStartsEverySingletonAfresh) {
  Counter::Instance()->value = 7;
  Service::Instance()->created = 42;
  engine->Quit();
  EXPECT_EQ(Service::Instance(), nullptr);
  // The old engine is released before the new one is built. Assigning directly would construct the
  // second while the first was still alive.
  engine.reset();
  engine = std::make_unique<engine::Engine>();
  EXPECT_EQ(Counter::Instance()->value, 0) << "the older world's plain singleton was dropped";
  ASSERT_NE(Service::Instance(), nullptr);
  // The hook ran once on a new object: the 42 written to the old one is gone.
  EXPECT_EQ(Service::Instance()->created, 1);
}

TEST_F(SingletonTest, ResetWorldDropsPlainSingletons) {
  Counter* c = Counter::Instance();
  c->value = 3;
  EXPECT_EQ(Counter::Instance(), c);
  // The pointer c must not be used after this call, so the value is read through a new Instance
  // call.
  Framework::ResetWorld();
  EXPECT_EQ(Counter::Instance()->value, 0);
}

// Two engines alive at once: each has its own singletons, and one quitting leaves the other's.
TEST(SingletonEnginesTest, TwoLiveEnginesHaveTheirOwnSingletons) {
  auto a = std::make_unique<engine::Engine>();
  Counter::Instance()->value = 1;
  Service* sa = Service::Instance();
  // Constructing b makes it the current engine, so the same calls now reach b's world, where the
  // counter starts at 0 again.
  auto b = std::make_unique<engine::Engine>();
  EXPECT_EQ(Counter::Instance()->value, 0);
  Counter::Instance()->value = 2;
  Service* sb = Service::Instance();
  ASSERT_NE(sb, nullptr);
  EXPECT_NE(sb, sa);
  EXPECT_EQ(&sb->gameObject()->engine(), b.get());
  EXPECT_EQ(Service::Existing(), sb);
  b->Quit();
  EXPECT_EQ(Service::Instance(), nullptr) << "b has quit";
  // Between Quit and this reset, b is still current and Instance answers null. Once b is gone, a
  // is current again with its objects and values unchanged.
  b.reset();
  EXPECT_EQ(Service::Instance(), sa) << "a's survived b's quit";
  EXPECT_EQ(Counter::Instance()->value, 1);
  Framework::ResetWorld();  // a's world only
  EXPECT_EQ(Counter::Instance()->value, 0);
  EXPECT_EQ(Service::Instance(), nullptr);
}

TEST(SingletonEnginesTest, APlainSingletonWithoutAnEngineLogsAndAnswersNull) {
  // The case means something only if no earlier test has left an engine alive.
  ASSERT_EQ(engine::Engine::Current(), nullptr);
  engine::LogCapture log;
  EXPECT_EQ(Counter::Instance(), nullptr);
  EXPECT_EQ(Service::Instance(), nullptr);
  EXPECT_TRUE(log.ContainsError("Sample::Inner::Counter::Instance used without an engine"));
  EXPECT_EQ(engine::Engine::Current(), nullptr);
}

TEST(LoggerTest, WritesNothingWhileTheDebugSwitchIsOff) {
  using Framework::Utilities::Logger;
  engine::LogCapture capture;
  const bool verbose = engine::Log::Verbose();
  // Verbose output is turned on so that the silence below can come only from IsDebug. The old
  // setting is kept and put back because it is shared by the whole process.
  engine::Log::SetVerbose(true);
  Logger::IsDebug = false;
  Logger::Info("i");
  Logger::Warning("w");
  Logger::Error("e");
  EXPECT_TRUE(capture.lines().empty());
  Logger::IsDebug = true;
  Logger::Error("e2");
  Logger::Info("信息");
  engine::Log::SetVerbose(verbose);
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[0].text, "e2") << "no prefix, time or format";
  EXPECT_EQ(capture.lines()[1].text, "信息");
}

}  // namespace
