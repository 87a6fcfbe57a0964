// A process killed in the middle of its automatic saves leaves a store whose entities all come
// from the same save: each save of many entities is one transaction. The same holds while the
// automatic saves commit on the store's writer between player actions: every action whose commit
// was reported is in the store, and no earlier save lands over a later one.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/SettingManager.h"
#include "data/DataSource/UnitEntityManger.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/sqlite/SqlitePreferenceStore.h"
#include "framework/Common/World.h"
#include "tests/data/PlayerDataFixture.h"

namespace {

using Framework::DataSource::LobbyDS;
using Framework::DataSource::UnitEntityManger;

// The same counter in four entities, raised together before every save.
void Stamp(LobbyDS* ds, int value) {
  ds->mainPlayer()->coinJade = value;
  ds->mainBag()->maxDecompositionEquipment = value;
  ds->mainSundry()->maxContinuousHurt = value;
  ds->skillData()->maxAllKillNum = value;
}

[[noreturn]] void SaveForever(const std::string& path, int readyFd) {
  auto eng = std::make_unique<engine::Engine>();
  std::string error;
  std::shared_ptr<engine::PreferenceStore> store(engine::OpenSqlitePreferences(path, error));
  if (!store) _exit(2);
  eng->Set<engine::PreferenceStore>(store);
  if (!Framework::DataConfig::DataManager::Instance()->Init(pdtest::kTinyConfig)) _exit(3);
  LobbyDS* ds = LobbyDS::Instance();
  ds->InIt();
  bool signalled = false;
  for (int i = 1;; ++i) {
    Stamp(ds, i);
    UnitEntityManger::Instance()->SaveAll();
    if (!signalled && i >= 3) {
      const char ready = 'r';
      if (write(readyFd, &ready, 1) != 1) _exit(4);
      signalled = true;
    }
  }
}

// Automatic saves handed to the writer, each followed every few rounds by a player action (an
// entity's field and a plain value) whose commit is reported through `reportFd` once it returned.
[[noreturn]] void SaveBehindForever(const std::string& path, int reportFd) {
  auto eng = std::make_unique<engine::Engine>();
  std::string error;
  std::shared_ptr<engine::PreferenceStore> store(engine::OpenSqlitePreferences(path, error));
  if (!store) _exit(2);
  eng->Set<engine::PreferenceStore>(store);
  if (!Framework::DataConfig::DataManager::Instance()->Init(pdtest::kTinyConfig)) _exit(3);
  LobbyDS* ds = LobbyDS::Instance();
  ds->InIt();
  UnitEntityManger* saver = UnitEntityManger::Instance();
  for (int i = 1;; ++i) {
    Stamp(ds, i);
    saver->AutoSaveTick(UnitEntityManger::kAutoSaveSeconds + 1);
    if (i % 3 == 0) {
      Framework::DataSource::Ledger::Action action("test action");
      ds->mainPlayer()->coinMagic = i;
      Framework::DataSource::SettingManager::Instance()->SetInt("testAction", i);
      if (!action.Close()) _exit(5);
      if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
  }
}

TEST(PersistenceKill, KilledWhileSavesCommitBehindKeepsEveryReportedActionAndTheSavesInOrder) {
  const std::string dir = ::testing::TempDir() + "/pd_kill_behind_" + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    const std::string path = dir + "/prefs" + std::to_string(round) + ".db";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      SaveBehindForever(path, fds[1]);
    }
    close(fds[1]);
    int reported = 0, value = 0;
    // Kills land after a different number of reported actions each round, while saves are in flight.
    const int killAfter = 3 + 11 * round;
    int reports = 0;
    while (reports < killAfter && read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
      reported = value;
      ++reports;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(300 * round));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended on its own, status " << status;
    // Reports already in the pipe were committed too.
    while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) reported = value;
    close(fds[0]);
    ASSERT_GE(reported, 3);

    auto eng = std::make_unique<engine::Engine>();
    std::string error;
    std::shared_ptr<engine::PreferenceStore> store(engine::OpenSqlitePreferences(path, error));
    ASSERT_TRUE(store) << error;
    eng->Set<engine::PreferenceStore>(store);
    ASSERT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(pdtest::kTinyConfig));
    engine::LogCapture log;
    LobbyDS* ds = LobbyDS::Instance();
    ds->InIt();
    for (const auto& key : store->Keys()) EXPECT_EQ(key.find(".corrupt"), std::string::npos) << key;
    const int stamp = ds->mainPlayer()->coinJade;
    const int action = store->GetInt("testAction", 0);
    EXPECT_GE(action, reported) << "a reported action is missing";
    EXPECT_GE(ds->mainPlayer()->coinMagic, reported);
    // The action's commit held the save of its round; a save handed over earlier never lands after it.
    EXPECT_GE(stamp, action);
    EXPECT_EQ(ds->mainBag()->maxDecompositionEquipment, stamp);
    EXPECT_EQ(ds->mainSundry()->maxContinuousHurt, stamp);
    EXPECT_EQ(ds->skillData()->maxAllKillNum, stamp);
    EXPECT_FALSE(log.ContainsError("cannot be read"));
    Framework::ResetWorld();
    eng.reset();
    store.reset();
  }
  std::filesystem::remove_all(dir);
}

TEST(PersistenceKill, KilledDuringSavesLeavesConsistentEntities) {
  const std::string dir = ::testing::TempDir() + "/pd_kill_" + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    const std::string path = dir + "/prefs" + std::to_string(round) + ".db";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      SaveForever(path, fds[1]);
    }
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1) << "the saving process did not start";
    close(fds[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 37 * round));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto eng = std::make_unique<engine::Engine>();
    std::string error;
    std::shared_ptr<engine::PreferenceStore> store(engine::OpenSqlitePreferences(path, error));
    ASSERT_TRUE(store) << error;
    eng->Set<engine::PreferenceStore>(store);
    ASSERT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(pdtest::kTinyConfig));
    engine::LogCapture log;
    LobbyDS* ds = LobbyDS::Instance();
    ds->InIt();
    for (const auto& key : store->Keys()) EXPECT_EQ(key.find(".corrupt"), std::string::npos) << key;
    const int stamp = ds->mainPlayer()->coinJade;
    EXPECT_GE(stamp, 3);
    EXPECT_EQ(ds->mainBag()->maxDecompositionEquipment, stamp);
    EXPECT_EQ(ds->mainSundry()->maxContinuousHurt, stamp);
    EXPECT_EQ(ds->skillData()->maxAllKillNum, stamp);
    EXPECT_FALSE(log.ContainsError("cannot be read"));
    Framework::ResetWorld();
    eng.reset();
    store.reset();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
