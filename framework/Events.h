#pragma once
// The events of the application framework: each key carries the event's name on the bus and its
// payload type. Every library adds its own keys to this namespace in its own Events.h; a key
// whose event belongs to a library above the code that dispatches or hears it lives in the lowest
// library that needs it, with a note.
#include <string>

#include "framework/Advertisement/AdvertisementEventArgs.h"
#include "framework/EventArgs/GameAssetLoadEventArgs.h"
#include "framework/Manager/ApplicationEventArgs.h"
#include "framework/Manager/EventKey.h"
#include "framework/Manager/SysTipsData.h"
#include "framework/Manager/TipsItemArgs.h"
#include "framework/Manager/ViewEventArgs.h"

namespace Framework::Events {

using Manager::EventKey;

// Start-up. The first progress notice carries the boxed integer 0, the later ones the float
// progress of the configuration load: one name, two payload kinds, so two keys. Nobody listens.
inline constexpr EventKey<float> Loading_CSVProgress{"Loading_CSVProgress"};
inline constexpr EventKey<int> Loading_CSVProgressStart{Loading_CSVProgress};
inline constexpr EventKey<void> Loading_CSVComplete{"Loading_CSVComplete"};
// Start-up stopped (configuration missing or broken); the text is shown on the loading view.
inline constexpr EventKey<std::string> Loading_CSVError{"Loading_CSVError"};

// Loading progress and completion, of start-up's icon atlases and of a battle's assets. They
// belong with the battle's payloads; they live here because start-up and the loading view use them.
inline constexpr EventKey<Game::Scripts::Game::EventArgs::GameAssetLoadingProgressEventArgs> OnGameLoadingProgress{
    "OnGameLoadingProgress"};
inline constexpr EventKey<Game::Scripts::Game::EventArgs::GameAssetLoadCompleteEventArgs> OnGameAssetLoadComplete{
    "OnGameAssetLoadComplete"};

// Focus changes of the application. Nobody listens.
inline constexpr EventKey<Manager::ApplicationFrontEventArgs> OnApplicationFront{"OnApplicationFront"};
inline constexpr EventKey<Manager::ApplicationBackgroundEventArgs> OnApplicationBackground{"OnApplicationBackground"};

// Views: opened and closed by the view manager.
inline constexpr EventKey<Manager::ShowViewEventArgs> Lobby_ShowGo{"Lobby_ShowGo"};
inline constexpr EventKey<Manager::CloseViewEventArgs> Lobby_CloseDialog{"Lobby_CloseDialog"};
// The lobby's top and bottom bars, hidden while a full-screen view or a battle shows.
inline constexpr EventKey<void> Main_HideTopAndBottom{"Main_HideTopAndBottom"};
inline constexpr EventKey<void> Main_ShowTopAndBottom{"Main_ShowTopAndBottom"};
// A floating line of text on the view root.
inline constexpr EventKey<Manager::SysTipsData> Lobby_SystemTips{"Lobby_SystemTips"};
// The lead's model in the lobby, shown and removed by the character and level screens.
inline constexpr EventKey<void> Player_AddModule{"Player_AddModule"};
inline constexpr EventKey<void> Player_RemoveModule{"Player_RemoveModule"};

// The breathing-cultivation view closed: the application root recomputes the idle intervals.
inline constexpr EventKey<void> Skill_CloseTiaoxi{"Skill_CloseTiaoxi"};

// Rewarded videos: the advertising service's answers, turned into events on the main thread.
inline constexpr EventKey<Manager::AdvertisementRewardLoadSuccessEventArgs> OnAdvertisementRewardLoadSuccess{
    "OnAdvertisementRewardLoadSuccess"};
inline constexpr EventKey<Manager::AdvertisementRewardLoadFailEventArgs> OnAdvertisementRewardLoadFail{
    "OnAdvertisementRewardLoadFail"};
inline constexpr EventKey<Manager::AdvertisementRewardPlayStartEventArgs> OnAdvertisementRewardPlayStart{
    "OnAdvertisementRewardPlayStart"};
inline constexpr EventKey<Manager::AdvertisementRewardPlayEndEventArgs> OnAdvertisementRewardPlayEnd{
    "OnAdvertisementRewardPlayEnd"};
inline constexpr EventKey<Manager::AdvertisementRewardPlayFailEventArgs> OnAdvertisementRewardPlayFail{
    "OnAdvertisementRewardPlayFail"};
inline constexpr EventKey<Manager::AdvertisementRewardPlayClosedEventArgs> OnAdvertisementRewardPlayClosed{
    "OnAdvertisementRewardPlayClosed"};
inline constexpr EventKey<Manager::AdvertisementRewardPlayClickEventArgs> OnAdvertisementRewardPlayClick{
    "OnAdvertisementRewardPlayClick"};
inline constexpr EventKey<Manager::AdvertisementRewardEventArgs> OnAdvertisementReward{"OnAdvertisementReward"};

// Tips and the confirm dialog. An item cell was tapped: the tips broker shows the item tip view;
// "HideTips" hides it. The chapter screen refreshes its red dots after a confirm dialog closed
// (a lobby event, here because the dialog dispatches it).
inline constexpr EventKey<Manager::TipsItemArgs> ShowItemTips{"ShowItemTips"};
inline constexpr EventKey<void> HideTips{"HideTips"};
inline constexpr EventKey<void> UpRedTips_WarView{"UpRedTips_WarView"};

}  // namespace Framework::Events
