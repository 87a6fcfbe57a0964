/*
 * Answers for a backend without pixels: drawing succeeds unless a screenshot path is given, which
 * logs an error.
 */
#include "engine/render/RenderBackend.h"

#include "engine/core/Log.h"

namespace engine {

bool RenderBackend::Draw(const DrawList&, const std::string& screenshotPath) {
  if (screenshotPath.empty()) return true;
  Log::Error("screenshot \"" + screenshotPath + "\" not saved: this backend draws no pixels");
  return false;
}

}  // namespace engine
