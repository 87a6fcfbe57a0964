/*
 * Draws a placeholder while a video plays and keeps it in step with the advertising service.
 * Create returns the screen already in the scene or makes a root object with its own canvas, and
 * Build lays out the panel, countdown, bar and close button under a child that starts hidden.
 * Update then asks the service whether a video is playing and shows, refreshes or hides that
 * child; Close tells the service to stop. The service owns the playing state, and only the last
 * number of seconds drawn is remembered here.
 */
#include "framework/Advertisement/AdvertisementVideoScreen.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/services/AdvertisingService.h"
#include "engine/ui/Canvas.h"

namespace Framework::Manager {

namespace {

// With equal anchors, size is the node's own size; with anchors {0, 0} to {1, 1} it is added to
// the parent's, so zero size fills the parent.
engine::GameObject* Node(const char* name, engine::GameObject* parent, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                         engine::Vector2 pos, engine::Vector2 size) {
  auto* o = engine::GameObject::Create(name, parent, true);
  auto* rt = o->rectTransform();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  o->SetLayer("UI");
  return o;
}

engine::Text* Label(const char* name, engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 pos,
                    engine::Vector2 size, const char* text, int fontSize, engine::Color color) {
  auto* t = Node(name, parent, anchor, anchor, pos, size)->AddComponent<engine::Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->wrap = false;
  t->color = color;
  return t;
}

}  // namespace

AdvertisementVideoScreen* AdvertisementVideoScreen::Create() {
  // Needs a running engine, as the current one is used without a check. A root already being
  // destroyed is passed over, so a dying screen is not handed back.
  for (auto& root : engine::Engine::Current()->scene().roots())
    if (root->name() == kObjectName && !root->IsDestroying())
      if (auto* existing = root->GetComponent<AdvertisementVideoScreen>()) return existing;
  auto* go = engine::GameObject::Create(kObjectName, nullptr, true);
  go->SetLayer("UI");
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->sortOrder = kSortOrder;
  canvas->matchWidthOrHeight = 1.0f;
  auto* self = go->AddComponent<AdvertisementVideoScreen>();
  self->Build();
  return self;
}

void AdvertisementVideoScreen::Build() {
  using engine::Vector2;
  auto* root = gameObject();
  // Only this child is switched on and off. The component sits on the root, which stays active so
  // that Update keeps running and can show the child again.
  auto* s = Node("Screen", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  s->AddComponent<engine::Image>()->color = {0.02f, 0.02f, 0.04f, 1.0f};  // blocks every touch below
  auto* video = Node("Video", s, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {880, 495});
  video->AddComponent<engine::Image>()->color = {0.16f, 0.22f, 0.42f, 1.0f};
  Label("Title", video, {0.5f, 0.5f}, {0, 40}, {800, 80}, "激励视频（本地模拟）", 48, {0.95f, 0.85f, 0.55f, 1});
  countdown = Label("Countdown", video, {0.5f, 0.5f}, {0, -50}, {800, 60}, "", 32, {1, 1, 1, 1});
  auto* bar = Node("Progress", s, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -250}, {880, 14});
  bar->AddComponent<engine::Image>()->color = {0.25f, 0.25f, 0.3f, 1};
  progress = Node("Fill", bar, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<engine::Image>();
  progress->color = {0.88f, 0.72f, 0.35f, 1};
  progress->type = engine::Image::Type::Filled;
  progress->fillMethod = engine::Image::FillMethod::Horizontal;
  progress->SetFillAmount(0);
  auto* close = Node("Close", s, {1, 1}, {1, 1}, {-90, -60}, {140, 64});
  close->AddComponent<engine::Image>()->color = {0.35f, 0.35f, 0.4f, 0.9f};
  closeButton = close->AddComponent<engine::Button>();
  closeButton->onClick.AddListener(this, &AdvertisementVideoScreen::Close);
  Label("Label", close, {0.5f, 0.5f}, {0, 0}, {140, 64}, "关闭", 30, {1, 1, 1, 1});
  screen = s;
  s->SetActive(false);
}

bool AdvertisementVideoScreen::showing() const {
  auto* s = screen.get();
  return s && s->activeSelf();
}

void AdvertisementVideoScreen::Update() {
  auto* s = screen.get();
  if (!s) return;
  auto* ads = engine()->Get<engine::AdvertisingService>();
  engine::AdvertisingPlayState state;
  const bool playing = ads && ads->Playing(state);
  // Switched only on a change, not on every frame.
  if (playing != s->activeSelf()) s->SetActive(playing);
  if (!playing) {
    // No remaining time rounds to -1 while a video plays, so the next video writes its countdown
    // at once, even if it starts at the number last drawn.
    shownSeconds_ = -1;
    return;
  }
  // Rounded up: 4.2 s left reads 5, and 0 appears only when no time remains. The text is rebuilt
  // only when this whole number changes.
  const int seconds = static_cast<int>(std::ceil(state.remainingSeconds));
  if (seconds != shownSeconds_) {
    shownSeconds_ = seconds;
    if (auto* t = countdown.get()) t->SetText("视频剩余 " + std::to_string(seconds) + " 秒，看完可得奖励");
  }
  // The bar shows the share already played: 12 s left of 15 gives 1 - 0.8 = 0.2. A total of zero
  // cannot be divided by, so the bar is then full.
  if (auto* p = progress.get())
    p->SetFillAmount(state.totalSeconds > 0 ? static_cast<float>(1.0 - state.remainingSeconds / state.totalSeconds) : 1.0f);
}

void AdvertisementVideoScreen::Close() {
  if (auto* ads = engine()->Get<engine::AdvertisingService>()) ads->CloseVideo();
  // Hidden at once instead of waiting for the next Update to find that nothing plays.
  if (auto* s = screen.get()) s->SetActive(false);
  shownSeconds_ = -1;
}

}  // namespace Framework::Manager
