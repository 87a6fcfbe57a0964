#pragma once
// `game --check-assets [DIR]`: the battle's asset checker and the asset file check over an asset
// folder.
#include <ostream>
#include <string>

// Prints one line per problem and a summary; 0 when clean, 1 with problems, 2 when the folder is
// not there.
int RunCheckAssets(const std::string& assetsDir, std::ostream& out);
