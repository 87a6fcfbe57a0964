/*
 * Builds a chain of kLength randomly chosen pieces in two passes: the first places and names them
 * under this object, the second points each piece's exit at the landing of the next. MapList
 * carries the result between the passes, with piece number i in slot i - 1. A piece that fails
 * leaves a null slot, which breaks the links on both sides of it while the rest of the chain is
 * still built.
 */
#include "prototype/Map/MapRandomGenerator.h"

#include <string>

#include "battle/Tags/SceneTags.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utility.h"

using Framework::Utilities::Logger;
using Framework::Utilities::Utility;

const engine::FieldTable& MapRandomGenerator::Schema() {
  static const engine::FieldTable table =
      engine::FieldTable::Of<MapRandomGenerator>().Field("MapItems", &MapRandomGenerator::MapItems);
  return table;
}

void MapRandomGenerator::Start() { Generate(); }

void MapRandomGenerator::Generate() {
  Length = kLength;
  // Filled with empty references first, so the list has its full length even when there is nothing
  // to choose from.
  MapList.assign(kLength, {});
  if (MapItems.empty()) {
    Logger::Error("MapRandomGenerator " + name() + ": no map pieces to choose from; nothing is placed");
    return;
  }
  engine::Vector3 at(0.0f);
  for (int i = 1; i <= kLength; ++i) {
    // The result is used directly as an index, so this relies on Random leaving out its upper
    // bound: with three pieces it must give 0 to 2.
    const auto& item = MapItems[Utility::Random(0, static_cast<int>(MapItems.size()))];
    engine::GameObject* piece = nullptr;
    if (item && item->doc) {
      auto made = engine::Templates::Instantiate(item->doc, item.path(), gameObject(), at, engine::Quaternion(1, 0, 0, 0));
      piece = made.root;
      if (!piece) Logger::Error("MapRandomGenerator: piece " + item.path() + " not made: " + made.error);
    } else {
      Logger::Error("MapRandomGenerator: piece " + item.path() + " not loaded");
    }
    if (piece) piece->SetName(std::to_string(i));
    const int a = Utility::Random(40, 80);
    const int b = Utility::Random(40, 80);
    const int c = Utility::Random(5, 10);
    // The sideways spread grows with i, while c - 10 is negative, so the chain always descends.
    // For i = 3, a = 70, b = 45 and c = 6 the step is (30, -4, -45). It is added after placing, so
    // the first piece stands at zero, and a failed piece still leaves its gap.
    at += engine::Vector3(static_cast<float>(i * (a - 60)), static_cast<float>(c - 10), static_cast<float>(i * (b - 60)));
    MapList[i - 1] = engine::Ref<engine::GameObject>(piece);
  }
  // Stops one short of the end, because the last piece has no successor and gets no target here.
  for (int i = 0; i + 1 < kLength; ++i) {
    engine::GameObject* piece = MapList[i].get();
    engine::GameObject* next = MapList[i + 1].get();
    auto* info = piece ? piece->GetComponent<Game::Scripts::Game::Tags::MapInfoTag>() : nullptr;
    auto* nextInfo = next ? next->GetComponent<Game::Scripts::Game::Tags::MapInfoTag>() : nullptr;
    auto* exit = info ? info->NextPointTag.get() : nullptr;
    auto* landing = nextInfo ? nextInfo->DownPointTag.get() : nullptr;
    if (!exit || !landing) {
      Logger::Error("MapRandomGenerator: piece " + std::to_string(i + 1) + " cannot be linked to piece " +
                    std::to_string(i + 2) + " (a piece without MapInfoTag or its point tags)");
      continue;
    }
    exit->Target = engine::Ref<engine::GameObject>(landing->gameObject());
  }
}
