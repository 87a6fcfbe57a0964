#pragma once
// Every framework test runs in a world of its own: a new engine, and on the way out the
// application's quit plus a reset of every singleton.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/Common/World.h"
#include "framework/Manager/EventManager.h"

namespace fwtest {

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() : engine(std::make_unique<engine::Engine>()) {}
  ~WorldTest() override {
    Framework::ResetWorld();
    engine.reset();
  }
  Framework::Manager::EventManager* Bus() { return Framework::Manager::EventManager::Instance(); }

  std::unique_ptr<engine::Engine> engine;
};

}  // namespace fwtest
