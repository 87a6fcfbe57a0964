/*
 * Collects named steps and runs those of one stage in an order worked out from what they say about
 * each other. Add only appends to steps_; Sort turns the waits into a list of indices into it, and
 * Run keeps that list in sorted_ until the step count changes. A failed sort runs nothing: it
 * leaves the text in failure_ and sends it over the event bus. Order sorts afresh and stores
 * nothing, so it can be asked at any time.
 */
#include "framework/Common/StartupSequence.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/core/Engine.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"

namespace Framework::Common {

StartupSequence& StartupSequence::Of(engine::Engine& engine) { return engine.GetOrAdd<StartupSequence>(); }

StartupSequence* StartupSequence::Current() {
  auto* eng = engine::Engine::Current();
  return eng ? &Of(*eng) : nullptr;
}

void StartupSequence::Add(StartupStage stage, std::string name, StartupOrder order, std::function<void()> step) {
  // Calling an empty function would throw, so such a step is never stored; another step that names
  // it then fails the sort.
  if (!step) return;
  for (const Step& s : steps_)
    if (s.stage == stage && s.name == name) {
      Utilities::Logger::Error("start-up step \"" + name + "\" added twice; the second is left out");
      return;
    }
  steps_.push_back(Step{stage, std::move(name), std::move(order), std::move(step)});
}

bool StartupSequence::Sort(StartupStage stage, std::vector<std::size_t>& out, std::string& error) const {
  out.clear();
  std::vector<std::size_t> mine;  // indices into steps_, in the order they were added
  std::unordered_map<std::string, std::size_t> byName;  // name -> position in `mine`
  for (std::size_t i = 0; i < steps_.size(); ++i)
    if (steps_[i].stage == stage) {
      // Only this stage's names go in, so a step cannot wait on one of another stage.
      byName.emplace(steps_[i].name, mine.size());
      mine.push_back(i);
    }
  const std::size_t n = mine.size();
  std::vector<std::vector<std::size_t>> earlier(n);  // the steps each one must follow
  for (std::size_t k = 0; k < n; ++k) {
    const Step& s = steps_[mine[k]];
    auto find = [&](const std::string& other, std::size_t& at) {
      auto it = byName.find(other);
      if (it == byName.end()) {
        error = "start-up step \"" + s.name + "\" names \"" + other + "\", which no step carries";
        return false;
      }
      at = it->second;
      return true;
    };
    std::size_t at = 0;
    // Both lists are resolved before anything is placed, so an unknown name returns with `out`
    // still empty.
    for (const std::string& other : s.order.after) {
      if (!find(other, at)) return false;
      earlier[k].push_back(at);
    }
    for (const std::string& other : s.order.before) {
      if (!find(other, at)) return false;
      // A `before` is stored as an `after` of the other step, so one list holds both kinds. A wait
      // stated from both sides appears twice, which only repeats a test.
      earlier[at].push_back(k);
    }
  }
  // Repeatedly the first step, in the order they were added, whose earlier steps have all run.
  std::vector<bool> placed(n, false);
  // Each round places one step and scans again from the start. With A, B, C added in that order
  // and A after C, the rounds place B, C, then A.
  for (std::size_t round = 0; round < n; ++round) {
    std::size_t next = n;
    for (std::size_t k = 0; k < n && next == n; ++k)
      if (!placed[k] && std::all_of(earlier[k].begin(), earlier[k].end(), [&](std::size_t e) { return placed[e]; }))
        next = k;
    // With no step free, each one left has an unplaced step in its `earlier` list, so the find_if
    // below always finds one and the walk must return to a step it has met.
    if (next == n) {
      // Every step left waits on another that is left: follow the waits until one comes round.
      std::size_t k = 0;
      while (placed[k]) ++k;
      std::vector<std::size_t> path;
      while (std::find(path.begin(), path.end(), k) == path.end()) {
        path.push_back(k);
        k = *std::find_if(earlier[k].begin(), earlier[k].end(), [&](std::size_t e) { return !placed[e]; });
      }
      // The walk may begin outside the cycle, so the text starts at the first repeated step. If A
      // and B each follow the other, it reads "A" after "B" after "A".
      std::string cycle;
      for (auto it = std::find(path.begin(), path.end(), k); it != path.end(); ++it)
        cycle += "\"" + steps_[mine[*it]].name + "\" after ";
      error = "start-up steps wait on each other round a cycle: " + cycle + "\"" + steps_[mine[k]].name + "\"";
      out.clear();
      return false;
    }
    placed[next] = true;
    out.push_back(mine[next]);
  }
  return true;
}

std::vector<std::string> StartupSequence::Order(StartupStage stage, std::string* error) const {
  std::vector<std::size_t> order;
  std::string problem;
  std::vector<std::string> names;
  if (!Sort(stage, order, problem)) {
    if (error) *error = problem;
    return names;
  }
  for (std::size_t i : order) names.push_back(steps_[i].name);
  return names;
}

void StartupSequence::Run(StartupStage stage) {
  auto sorted = std::find_if(sorted_.begin(), sorted_.end(), [&](const Sorted& s) { return s.stage == stage; });
  // Steps are never removed, so an unequal count means some were added, to this stage or another,
  // and the order is sorted again.
  if (sorted == sorted_.end() || sorted->added != steps_.size()) {
    std::vector<std::size_t> order;
    std::string error;
    if (!Sort(stage, order, error)) {
      Utilities::Logger::Error(error + "; start-up stopped");
      // Set before the event goes out, so failure() already holds the text when a listener hears
      // it. The failed order is not kept, so the next Run sorts and reports again.
      Fail(kOrderFailureText);
      if (auto* bus = Manager::EventManager::Instance()) bus->DispatchEvent(Events::Loading_CSVError, std::string(kOrderFailureText));
      return;
    }
    std::string shown;
    for (std::size_t i : order) shown += (shown.empty() ? "" : ", ") + steps_[i].name;
    Utilities::Logger::Info("start-up order: " + shown);
    if (sorted == sorted_.end()) sorted = sorted_.insert(sorted_.end(), Sorted{stage, 0, {}});
    sorted->added = steps_.size();
    sorted->order = std::move(order);
  }
  // Copied: a step may add steps, which run from the next time the stage runs.
  std::vector<std::pair<std::string, std::function<void()>>> runs;
  for (std::size_t i : sorted->order) runs.emplace_back(steps_[i].name, steps_[i].run);
  for (auto& [name, run] : runs) {
    try {
      run();
    } catch (const std::exception& e) {
      Utilities::Logger::Error("start-up step \"" + name + "\" failed: " + e.what());
    } catch (...) {
      Utilities::Logger::Error("start-up step \"" + name + "\" failed");
    }
  }
}

}  // namespace Framework::Common
