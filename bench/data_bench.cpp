// Loading the shipped configuration into the tables against a bare parse of the same bytes.
// The load must stay within twice the bare parse: the tables add a walk over the parsed
// document, never a second parse.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DataConfig/ConfigTables.h"
#include "data/DataConfig/DataManager.h"

namespace {

#ifndef GAME_ASSET_DIR
#define GAME_ASSET_DIR "assets"
#endif

const std::string& ShippedText() {
  static const std::string text = [] {
    std::ifstream file(GAME_ASSET_DIR "/Csv/csv.json", std::ios::binary);
    std::stringstream buffer;
    buffer << file.rdbuf();
    return buffer.str();
  }();
  return text;
}

void BM_BareJsonParse(benchmark::State& state) {
  const std::string& text = ShippedText();
  for (auto _ : state) {
    auto doc = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond);

void BM_DataManagerInit(benchmark::State& state) {
  using Framework::DataConfig::DataManager;
  const std::string& text = ShippedText();
  for (auto _ : state) {
    DataManager::Reset();
    bool ok = DataManager::Instance()->Init(text);
    benchmark::DoNotOptimize(ok);
    if (!ok) state.SkipWithError("shipped configuration did not load");
  }
  DataManager::Reset();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DataManagerInit)->Unit(benchmark::kMillisecond);

}  // namespace

// Prints both timings and their ratio after the usual table.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();

  // A short direct measurement of the ratio in this run (median of a few rounds each).
  using Clock = std::chrono::steady_clock;
  const std::string& text = ShippedText();
  auto median = [](auto fn) {
    std::vector<double> ms;
    for (int i = 0; i < 7; ++i) {
      auto start = Clock::now();
      fn();
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
  };
  const double parse = median([&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); });
  const double load = median([&] {
    Framework::DataConfig::DataManager::Reset();
    benchmark::DoNotOptimize(Framework::DataConfig::DataManager::Instance()->Init(text));
  });
  Framework::DataConfig::DataManager::Reset();
  std::printf("bare parse %.2f ms, table load %.2f ms, ratio %.2f (goal <= 2.00)\n", parse, load, load / parse);
  benchmark::Shutdown();
  return 0;
}
