#pragma once
namespace engine {
// Registers every user-interface control (and the camera and visual marker) for templates.
void RegisterUiComponents();
}  // namespace engine
