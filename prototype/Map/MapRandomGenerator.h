#pragma once
// Lays 20 randomly chosen map pieces in a descending chain under itself and links each piece's
// exit to the next piece's landing point.
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class FieldTable;
}

class MapRandomGenerator : public engine::Component {
 public:
  static constexpr int kLength = 20;

  std::vector<engine::AssetRef<engine::TemplateAsset>> MapItems;
  int Length = 0;
  std::vector<engine::Ref<engine::GameObject>> MapList;

  static const engine::FieldTable& Schema();
  void Start() override;
  void Generate();
};
