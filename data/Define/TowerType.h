#pragma once
// The kind of a level (a level row's `towerType`).
namespace Game::Scripts::Define {

enum class TowerType { None = 0, MainLine = 1, LineShouWei = 2, LineShiLian = 3, LineZhenMoTa = 4, LineGuMu = 5 };

}  // namespace Game::Scripts::Define
