#include "engine/render/VisualMarker.h"

#include "engine/template/Template.h"

namespace engine {

void VisualMarker::Read(Fields& f) {
  int s = static_cast<int>(shape);
  f.GetEnum("shape", s, {"Circle", "Box"});
  shape = static_cast<Shape>(s);
  f.Get("color", color);
  f.Get("size", size);
  f.Get("label", label);
}

}  // namespace engine
