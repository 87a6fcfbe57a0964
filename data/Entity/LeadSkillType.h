#pragma once
namespace Game::Scripts::Entity {

// The lead's four schools.
enum class LeadSkillType : int { JinZhan = 1, FuZhou = 2, YaoNu = 3, FeiJian = 4 };

}  // namespace Game::Scripts::Entity
