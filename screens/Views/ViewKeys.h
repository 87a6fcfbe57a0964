#pragma once
// The views that one screen library opens while another one holds them. Screen libraries never
// include each other, so each such key is declared once here, where the opener and the view both
// find it; a view uses its key from here.
#include "framework/Manager/ViewKey.h"

namespace Game::Scripts::Game::UIViews::Keys {

using Framework::Manager::UIRootLayer;
using Framework::Manager::ViewKey;

// Tab pages of the bottom bar (Content layer): the skill page, the character screen, the chests.
inline constexpr ViewKey Main_SkillView{"Main_SkillView", "main", UIRootLayer::Content};
inline constexpr ViewKey Main_PlayerView{"Main_PlayerView", "main", UIRootLayer::Content};
inline constexpr ViewKey Main_BaoxiangView{"Main_BaoxiangView", "main", UIRootLayer::Content};
// The decomposition page, opened over the current tab.
inline constexpr ViewKey EquiptFenjieView{"EquiptFenjieView", "main", UIRootLayer::Content};

// The second and third parts of the opening, which the claims at tutorial steps 7 and 11 show.
inline constexpr ViewKey PianTou2View{"PianTou2View", "main", UIRootLayer::Load};
inline constexpr ViewKey PianTou3View{"PianTou3View", "main", UIRootLayer::Load};

// Pop-ups the lobby's bars and chapter screen open: the player's profile, stamina by video, the
// sign-in, the quests, the personal goal and the qi gathering.
inline constexpr ViewKey PlayerInfoView{"PlayerInfoView", "main", UIRootLayer::Load};
inline constexpr ViewKey ZengJiaTiLiView{"ZengJiaTiLiView", "main", UIRootLayer::Load};
inline constexpr ViewKey SignInView{"SignInView", "main", UIRootLayer::Load};
inline constexpr ViewKey QuestView{"QuestView", "main", UIRootLayer::Load};
inline constexpr ViewKey MyTargetView{"MyTargetView", "main", UIRootLayer::Load};
inline constexpr ViewKey TiaoXiView{"TiaoXiView", "main", UIRootLayer::Load};
// The skill page's income pop-ups: double income and seclusion.
inline constexpr ViewKey DoubleShouYiView{"DoubleShouYiView", "main", UIRootLayer::Load};
inline constexpr ViewKey BiGuanShouYiView{"BiGuanShouYiView", "main", UIRootLayer::Load};

}  // namespace Game::Scripts::Game::UIViews::Keys
