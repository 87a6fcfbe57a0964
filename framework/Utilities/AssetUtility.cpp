/*
 * Joins module and asset names into the fixed folder layout, with no file extension added. The
 * builders share one concatenation helper, which can also refill a caller's string.
 */
#include "framework/Utilities/AssetUtility.h"

namespace Framework::Utilities {

namespace {
// Clears `out` before reading the parts, so no part may be a view into `out` itself.
void CatInto(std::string& out, std::initializer_list<std::string_view> parts) {
  out.clear();
  for (auto p : parts) out += p;
}
std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  CatInto(out, parts);
  return out;
}
}  // namespace

std::string AssetUtility::GetUIPath(std::string_view module, std::string_view name) {
  return Cat({"assets/", module, "/ui/", name});
}
std::string AssetUtility::GetSoundPath(std::string_view module, std::string_view name) {
  return Cat({"assets/", module, "/audio/", name});
}
std::string AssetUtility::GetVFXPath(std::string_view module, std::string_view name) {
  std::string out;
  AssignVFXPath(out, module, name);
  return out;
}
void AssetUtility::AssignVFXPath(std::string& out, std::string_view module, std::string_view name) {
  CatInto(out, {"assets/", module, "/vfx/", name});
}
// The name serves as both folder and file: module "main" and name "Box" give
// "assets/main/prefab/Box/Box".
std::string AssetUtility::GetWizardPath(std::string_view module, std::string_view name) {
  return Cat({"assets/", module, "/prefab/", name, "/", name});
}
std::string AssetUtility::GetMapPath(std::string_view name) { return Cat({"assets/maps/", name, "/", name}); }
std::string AssetUtility::GetConfigPath(std::string_view name) { return Cat({"assets/config/", name}); }
std::string AssetUtility::GetAtlasIconPath(std::string_view name) { return Cat({"AtlasIcon/", name}); }

std::string AssetUtility::FileName(std::string_view path) {
  // A path without a slash comes back whole; one that ends in a slash gives an empty name.
  auto pos = path.rfind('/');
  return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

}  // namespace Framework::Utilities
