#pragma once
// The one place asset paths are built. Plain concatenations; the arguments are not checked.
#include <string>
#include <string_view>

namespace Framework::Utilities {

class AssetUtility {
 public:
  static std::string GetUIPath(std::string_view module, std::string_view name);
  static std::string GetSoundPath(std::string_view module, std::string_view name);
  static std::string GetVFXPath(std::string_view module, std::string_view name);
  // GetVFXPath written into `out`, which keeps its capacity: no allocation once it is large enough.
  static void AssignVFXPath(std::string& out, std::string_view module, std::string_view name);
  static std::string GetWizardPath(std::string_view module, std::string_view name);
  static std::string GetMapPath(std::string_view name);
  static std::string GetConfigPath(std::string_view name);
  static std::string GetAtlasIconPath(std::string_view name);
  // The last component of a path: "AtlasIcon/Item" -> "Item".
  static std::string FileName(std::string_view path);
};

}  // namespace Framework::Utilities
