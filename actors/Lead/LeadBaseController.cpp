#include "actors/Lead/LeadBaseController.h"

namespace Game::Scripts::Game::Lead {

void LeadAttackHandler::Init() { WizardMove::Init(); }
void LeadAttackHandler::DeInit() { WizardMove::DeInit(); }
void LeadAttackHandler::InitData() { WizardMove::InitData(); }
engine::GameObject* LeadAttackHandler::GetAttackTarget() { return nullptr; }
void LeadAttackHandler::AttackUpdate() {}
void LeadAttackHandler::RemoveAttackType() {}

void LeadHurtHandler::Init() { LeadAttackHandler::Init(); }
void LeadHurtHandler::DeInit() { LeadAttackHandler::DeInit(); }

void LeadBaseController::Init() { LeadHurtHandler::Init(); }
void LeadBaseController::OnStart() { LeadHurtHandler::OnStart(); }
void LeadBaseController::OnStop() { LeadHurtHandler::OnStop(); }
void LeadBaseController::DeInit() { LeadHurtHandler::DeInit(); }
void LeadBaseController::InitData() { LeadHurtHandler::InitData(); }
void LeadBaseController::Updater() {}
void LeadBaseController::Rebirth() {}

}  // namespace Game::Scripts::Game::Lead
