#pragma once
// What the idle-economy pop-ups do when a video pays: the bonus of a quest row added to the
// record, the record credited at once (inside the grant's player action, so the count that marks
// the video used and the reward land in one transaction), the watched video counted.
#include "data/Entity/SkillEarnings.h"

namespace Game::Scripts::Economy {

// Adds the (item, count) pairs of quest row `questId`'s reward to the record; a missing row is
// logged and adds nothing.
void AddQuestBonus(Entity::SkillEarnings& record, int questId);
// Credits the record's currencies, golden keys, tickets and qi pills and puts its other items in
// the bag. False (logged) without a player record.
bool CreditGrant(const Entity::SkillEarnings& record);
// One more watched rewarded video for the quests.
void CountWatchedVideo();

}  // namespace Game::Scripts::Economy
