#pragma once
// A world in which views are opened and closed through the view manager as the game does it: a
// 720x1280 portrait screen, one canvas per root layer (later layers drawn over earlier ones, as
// the view root lays them out), the sound manager, and a record of every delivered bus event.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/Events.h"
#include "framework/Manager/EventBase.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/UIManager.h"
#include "framework/Manager/ViewEventArgs.h"
#include "tests/kit/AssetWorld.h"

namespace viewkit {

using Framework::Manager::UIRootLayer;

class ViewWorldTest : public fwtest::AssetWorldTest {
 protected:
  static constexpr int kFps = 60;

  ViewWorldTest(Install install, std::initializer_list<UIRootLayer> layers) : fwtest::AssetWorldTest(install) {
    engine::Screen::SetSize(*engine, 720, 1280);
    engine::UiSystem::Install(*engine);
    engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    for (UIRootLayer layer : layers) {
      const char* name = layer == UIRootLayer::Game ? "GameCanvas" : layer == UIRootLayer::Root ? "RootCanvas" : "LoadCanvas";
      auto* canvas = engine::GameObject::Create(name, nullptr, true);
      canvas->SetLayer("UI");
      auto* c = canvas->AddComponent<engine::Canvas>();
      c->referenceResolution = {720, 1280};
      c->sortOrder = static_cast<int>(layer);
      layers_[layer] = engine::Ref<engine::GameObject>(canvas);
    }
    Framework::Manager::SoundManager::Instance();  // made by start-up in the game
    Framework::Manager::UIManager::Instance()->SetLayerContainers(
        [this](UIRootLayer layer) { return layers_.count(layer) ? layers_[layer].get() : nullptr; });
    Bus()->SetDeliveryObserver([this](const Framework::Manager::EventBase& e) {
      delivered.push_back(std::string(e.EventName()) + " " + e.PayloadJson());
    });
  }

  void Show(UIRootLayer layer, const char* view, const char* module) {
    Bus()->DispatchEvent(Framework::Events::Lobby_ShowGo,
                         std::make_shared<Framework::Manager::ShowViewEventArgs>(layer, view, module, ""));
    engine->Step(1);
    for (int i = 0; i < 10 && !IsOpen(view); ++i) engine->Step(1);  // a first showing loads its template
  }
  void Close(UIRootLayer layer, const char* view) {
    Bus()->DispatchEvent(Framework::Events::Lobby_CloseDialog,
                         std::make_shared<Framework::Manager::CloseViewEventArgs>(layer, view, false));
    engine->Step(1);
  }
  template <class V>
  V* View(const char* name) {
    const auto* m = Framework::Manager::UIManager::Instance()->Find(name);
    return m && m->UI ? m->UI->GetComponent<V>() : nullptr;
  }
  // Open: shown at full scale by the view manager (a closed view is kept at scale 0).
  bool IsOpen(const char* name) {
    const auto* m = Framework::Manager::UIManager::Instance()->Find(name);
    return m && m->UI && m->UI->transform()->localScale().x > 0.0f;
  }
  void Seconds(double s) { engine->Step(static_cast<int>(std::lround(s * kFps))); }

  // The delivered events ("name payload") whose line begins with `prefix`.
  std::vector<std::string> Delivered(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& d : delivered)
      if (d.rfind(prefix, 0) == 0) out.push_back(d);
    return out;
  }
  size_t CountOf(const std::string& name) const { return Delivered(name + " ").size(); }

  std::vector<std::string> delivered;

 private:
  std::map<UIRootLayer, engine::Ref<engine::GameObject>> layers_;
};

}  // namespace viewkit
