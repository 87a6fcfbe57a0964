// Loading the shipped configuration into the tables, against bare parses of the same bytes.
// The game's full load (file read through the asset store, parse, every table filled) must take
// at most a quarter of nlohmann's bare DOM parse; the bare simdjson parse shows how much of the
// load is the walk that fills the tables.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "data/DataConfig/ConfigTables.h"
#include "data/DataConfig/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"

namespace {

#ifndef GAME_ASSET_DIR
#define GAME_ASSET_DIR "assets"
#endif

using Framework::DataConfig::DataManager;

const std::string& ShippedText() {
  static const std::string text = [] {
    std::ifstream file(GAME_ASSET_DIR "/Csv/csv.json", std::ios::binary);
    std::stringstream buffer;
    buffer << file.rdbuf();
    return buffer.str();
  }();
  return text;
}

void NlohmannParse(const std::string& text) {
  auto doc = nlohmann::json::parse(text);
  benchmark::DoNotOptimize(doc);
}

// A parser per parse, as the load makes one.
bool SimdjsonParse(const std::string& text) {
  simdjson::dom::parser parser;
  simdjson::dom::element doc;
  const bool ok = parser.parse(text.data(), text.size()).get(doc) == simdjson::SUCCESS;
  benchmark::DoNotOptimize(doc);
  return ok;
}

bool TableLoad(const std::string& text) {
  DataManager::Reset();
  return DataManager::Instance()->Init(text);
}

// What the launcher does: read "Csv/csv" through the asset store, fill the tables, release the text.
bool FullLoad(engine::AssetStore& store) {
  DataManager::Reset();
  auto text = store.Load<engine::TextAsset>("Csv/csv");
  const bool ok = text && DataManager::Instance()->Init(text->text);
  store.Release("Csv/csv");
  return ok;
}

void BM_BareJsonParse(benchmark::State& state) {
  const std::string& text = ShippedText();
  for (auto _ : state) NlohmannParse(text);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond);

void BM_BareSimdjsonParse(benchmark::State& state) {
  const std::string& text = ShippedText();
  for (auto _ : state)
    if (!SimdjsonParse(text)) state.SkipWithError("shipped configuration did not parse");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BareSimdjsonParse)->Unit(benchmark::kMillisecond);

void BM_DataManagerInit(benchmark::State& state) {
  const std::string& text = ShippedText();
  for (auto _ : state) {
    bool ok = TableLoad(text);
    benchmark::DoNotOptimize(ok);
    if (!ok) state.SkipWithError("shipped configuration did not load");
  }
  DataManager::Reset();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DataManagerInit)->Unit(benchmark::kMillisecond);

void BM_FullLoad(benchmark::State& state) {
  engine::AssetStore store(GAME_ASSET_DIR);
  for (auto _ : state) {
    bool ok = FullLoad(store);
    benchmark::DoNotOptimize(ok);
    if (!ok) state.SkipWithError("shipped configuration did not load");
  }
  DataManager::Reset();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ShippedText().size()));
}
BENCHMARK(BM_FullLoad)->Unit(benchmark::kMillisecond);

}  // namespace

// Prints the timings and the ratios after the usual table.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The tables are a singleton of the running engine, as in the game.
  engine::Engine engine;
  benchmark::RunSpecifiedBenchmarks();

  // A short direct measurement in this run: the median of a few rounds each, taken in turn so
  // that a drift of the machine's speed reaches every figure alike.
  using Clock = std::chrono::steady_clock;
  const std::string& text = ShippedText();
  engine::AssetStore store(GAME_ASSET_DIR);
  constexpr int kRounds = 9;
  std::vector<double> nlohmann, simd, table, full;
  auto time = [](std::vector<double>& into, auto fn) {
    auto start = Clock::now();
    fn();
    into.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  };
  for (int i = 0; i < kRounds; ++i) {
    time(nlohmann, [&] { NlohmannParse(text); });
    time(simd, [&] { benchmark::DoNotOptimize(SimdjsonParse(text)); });
    time(table, [&] { benchmark::DoNotOptimize(TableLoad(text)); });
    time(full, [&] { benchmark::DoNotOptimize(FullLoad(store)); });
  }
  DataManager::Reset();
  auto median = [](std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
  };
  const double nl = median(nlohmann), sj = median(simd), load = median(table), all = median(full);
  std::printf("nlohmann bare parse %.2f ms, simdjson bare parse %.2f ms, table load %.2f ms, full load %.2f ms\n", nl, sj,
              load, all);
  std::printf("full load / nlohmann bare parse %.3f (goal <= 0.25); table load / simdjson bare parse %.2f\n", all / nl,
              load / sj);
  benchmark::Shutdown();
  return 0;
}
