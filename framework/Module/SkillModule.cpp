/*
 * Creation only records the id for GetID, ignores the context and always succeeds.
 */
#include "framework/Module/SkillModule.h"

namespace Game::Scripts::Game::Manager {

bool SkillModule::Create(Framework::IInterface::ICom* /*context*/, uint32_t id) {
  m_nModuleID = id;
  return true;
}

}  // namespace Game::Scripts::Game::Manager
