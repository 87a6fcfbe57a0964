#pragma once
// Every update order in one place, so the order of a frame can be read here rather than pieced
// together from the types that take part in it.
//
// UpdateOrder: where a component type runs in FixedUpdate, Update and LateUpdate (its
// kUpdateOrder, lowest first; see Component.h). HookOrder: where an engine module's callback runs
// inside its frame phase (Engine::AddFrameHook, lowest first; see Engine.h for the phases).
// Equal orders run in creation (or registration) order.
namespace engine {

namespace UpdateOrder {
// Work posted by other threads (the advertising service's answers), seen by this frame's updates.
inline constexpr int kMainThreadTasks = -10000;
// The battle's launcher, before the fighters it ticks.
inline constexpr int kBattleLauncher = -100;
// Every type that declares no order of its own.
inline constexpr int kDefault = 0;
// The enemies' controllers run among the types of no order.
inline constexpr int kEnemies = kDefault;
// The other fighters (the lead among them), after the animators have delivered the frame's events.
inline constexpr int kFighters = 50;
// Virtual camera rigs, once what they follow has moved.
inline constexpr int kCameraRigs = 100;
// Attack cameras: after the dolly carts have moved, before the brain places the camera.
inline constexpr int kAttackCameras = 150;
// The camera brain, after the rigs' targets and the dolly carts.
inline constexpr int kCameraBrain = 200;
}  // namespace UpdateOrder

namespace HookOrder {
// Input: the local advertising service's answers are posted before the interface takes the
// frame's pointer events.
inline constexpr int kAdvertisingService = -100;
inline constexpr int kUiInput = 0;
// Assets: finished loads are handed over, then the request queue starts the next ones.
inline constexpr int kAssetHandOver = 0;
inline constexpr int kAssetRequests = 100;
// Physics (inside each fixed step): the physics world's step and its trigger notices.
inline constexpr int kPhysicsStep = 0;
// Animate: tweens, animators, particle systems and the rewarded videos' timeout in the order
// their systems were made, then the audio sources.
inline constexpr int kTweens = 0;
inline constexpr int kAnimators = 0;
inline constexpr int kParticles = 0;
inline constexpr int kAdvertisementTimeout = 0;
inline constexpr int kAudio = 100;
// Events: the event bus drains its queue.
inline constexpr int kEventBus = 0;
// Render: the interface prepares the frame's draw list.
inline constexpr int kUiPrepare = 0;
}  // namespace HookOrder

}  // namespace engine
