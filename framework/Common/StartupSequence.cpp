#include "framework/Common/StartupSequence.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "engine/core/Engine.h"
#include "framework/Utilities/Logger.h"

namespace Framework::Common {

StartupSequence& StartupSequence::Of(engine::Engine& engine) { return engine.GetOrAdd<StartupSequence>(); }

StartupSequence* StartupSequence::Current() {
  auto* eng = engine::Engine::Current();
  return eng ? &Of(*eng) : nullptr;
}

void StartupSequence::Add(StartupStage stage, int rank, std::string name, std::function<void()> step) {
  if (!step) return;
  auto pos = std::upper_bound(steps_.begin(), steps_.end(), std::pair{stage, rank}, [](const auto& key, const Step& s) {
    return key.first < s.stage || (key.first == s.stage && key.second < s.rank);
  });
  steps_.insert(pos, Step{stage, rank, std::move(name), std::move(step)});
}

void StartupSequence::Run(StartupStage stage) {
  // Copied: a step may add steps, which run from the next time the stage runs.
  std::vector<Step> steps;
  for (const Step& s : steps_)
    if (s.stage == stage) steps.push_back(s);
  for (Step& s : steps) {
    try {
      s.run();
    } catch (const std::exception& e) {
      Utilities::Logger::Error("start-up step \"" + s.name + "\" failed: " + e.what());
    } catch (...) {
      Utilities::Logger::Error("start-up step \"" + s.name + "\" failed");
    }
  }
}

}  // namespace Framework::Common
