#include "engine/render/VisualMarker.h"

#include "engine/template/FieldTable.h"

namespace engine {

const FieldTable& VisualMarker::Schema() {
  static const FieldTable table = FieldTable::Of<VisualMarker>()
                                      .Field("shape", &VisualMarker::shape)
                                      .Field("color", &VisualMarker::color)
                                      .Field("size", &VisualMarker::size)
                                      .Field("label", &VisualMarker::label);
  return table;
}

}  // namespace engine
