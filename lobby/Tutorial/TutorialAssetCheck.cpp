/*
 * Loads a fixed set of tutorial templates from the asset store, builds them and records as text
 * what their screens would lack. The view checks share one path: Build makes the object, the check
 * looks up the view component on its root, and findings go through Problem into one list that Run
 * hands back. A check stops early where later tests need what is missing; otherwise it goes on, so
 * one asset can yield several lines. A Built guard owns each object, so no built template outlives
 * its check.
 */
#include "lobby/Tutorial/TutorialAssetCheck.h"

#include <cmath>
#include <string_view>

#include "engine/assets/AssetRef.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/Template.h"
#include "framework/Utilities/AssetUtility.h"
#include "lobby/Tutorial/NewFunctionView.h"
#include "lobby/Tutorial/PianTouItem.h"
#include "lobby/Tutorial/PianTouView.h"
#include "lobby/Tutorial/ShouShiTip.h"

namespace Game::Scripts::Game::UIViews {

namespace {

using Framework::Utilities::AssetUtility;

// Good for one Run, because the list is moved out at the end. The store is held by reference and
// must outlive the checker.
class Checker {
 public:
  explicit Checker(engine::AssetStore& store) : store_(store) {}

  std::vector<std::string> Run() {
    CheckOpening<PianTouView>("PianTouView", PianTouItem::Kind(), [](PianTouView& v) {
      // Only this part is asked for xuhuanBtn and text; the two calls below pass true and so skip
      // that test.
      return Strips{v.piantouItem1.get(), v.piantouItem6.get(), v.xuhuanBtn.get() && v.text.get()};
    });
    CheckOpening<PianTou2View>("PianTou2View", PianTou2Item::Kind(), [](PianTou2View& v) {
      return Strips{v.piantouItem2.get(), v.piantouItem3.get(), true};
    });
    CheckOpening<PianTou3View>("PianTou3View", PianTou3Item::Kind(), [](PianTou3View& v) {
      return Strips{v.piantouItem4.get(), v.piantouItem5.get(), true};
    });
    CheckNotice();
    CheckOverlay();
    // The hand's and the gestures' effects, and the school choice's burst (the first step's choice).
    for (const char* fx : {"fx_yindaobtn", "fx_yindao_dong1", "fx_yindao_dong2", "fx_xuanliupai"}) {
      // Declared inside the loop so that each effect is destroyed before the next is built. The
      // result of Build is not needed, since a failure has already been recorded.
      Built built;
      Build(AssetUtility::GetVFXPath("main", fx), built);
    }
    return std::move(problems_);
  }

 private:
  struct Built {
    engine::GameObject* root = nullptr;
    // Covers the early returns too; a failed Build leaves root null and there is nothing to
    // destroy.
    ~Built() {
      if (root) engine::DestroyImmediate(root);
    }
  };
  struct Strips {
    engine::GameObject* first;
    engine::GameObject* second;
    bool ownFields;  // the part's own fields beyond its strips
  };

  void Problem(const std::string& asset, const std::string& what) { problems_.push_back(asset + " " + what); }

  // On failure the reason is already recorded and out.root stays null, so callers simply return.
  // On success the caller's Built owns the object.
  bool Build(const std::string& path, Built& out) {
    auto asset = store_.Load<engine::TemplateAsset>(path);
    if (!asset || !asset->doc) {
      Problem(path, "the template is missing or unreadable");
      return false;
    }
    auto made = engine::Instantiate(*asset);
    if (!made.root) {
      Problem(path, "the template does not build: " + made.error);
      return false;
    }
    out.root = made.root;
    return true;
  }

  // The strips function maps the differently named fields of each view onto one Strips value, so
  // the same tests serve all three parts. A missing veil or own field is noted and the check goes
  // on; a missing strip ends it, since the tests below dereference both.
  template <class View, class F>
  void CheckOpening(const char* name, const StripKind& kind, F strips) {
    const std::string path = AssetUtility::GetUIPath("main", name);
    Built built;
    if (!Build(path, built)) return;
    auto* view = built.root->GetComponent<View>();
    if (!view) {
      Problem(path, std::string("has no ") + name + " on its root");
      return;
    }
    if (!view->xuhuaBg.get()) Problem(path, "has no veil (xuhuaBg)");
    const Strips s = strips(*view);
    if (!s.ownFields) Problem(path, "lacks its start press or its line (xuhuanBtn, text)");
    if (!s.first || !s.second) {
      Problem(path, "lacks one of its two comic strips");
      return;
    }
    if (s.second->name() != kind.closingStrip)
      Problem(path, "names its second strip \"" + s.second->name() + "\" where the end of the part expects \"" +
                        kind.closingStrip + "\"");
    // Only y and z count, with a tolerance of 0.001: a y of 0.0005 passes, 0.01 is reported. The
    // strip's x is free.
    const engine::Vector3 at = s.first->transform()->localPosition();
    if (std::fabs(at.y) > 1e-3f || std::fabs(at.z) > 1e-3f)
      Problem(path, "has its first strip off local y 0 and z 0, so the second strip never starts");
    for (engine::GameObject* strip : {s.first, s.second}) {
      auto* item = strip->GetComponent<PianTouStrip>();
      // Comparing class names also catches a strip that belongs to another part. Its panels are
      // then skipped, since they would be measured against the wrong reveals.
      if (!item || std::string_view(item->kind().className) != kind.className) {
        Problem(path, "strip \"" + strip->name() + "\" is no " + kind.className);
        continue;
      }
      if (!item->upBtn.get()) Problem(path, "strip \"" + strip->name() + "\" has no press (upBtn)");
      CheckPanels(path, kind, strip);
    }
  }

  // Every panel needs a picture; a named one the children its reveal fades and moves.
  void CheckPanels(const std::string& path, const StripKind& kind, engine::GameObject* strip) {
    // Goes through direct children only. A panel that no reveal names needs just its image, and
    // the inner loop does not stop at a match, so several reveals for one panel are all checked.
    for (size_t k = 0; k < strip->childCount(); ++k) {
      engine::GameObject* panel = strip->GetChild(k);
      const std::string where = "panel \"" + strip->name() + "/" + panel->name() + "\"";
      if (!panel->GetComponent<engine::Image>()) Problem(path, where + " has no image");
      for (const PanelReveal& r : kind.reveals) {
        if (r.panel != panel->name()) continue;
        auto need = [&](const char* child) {
          // A null or empty name means that no child is asked for.
          if (!child || !*child) return;
          engine::GameObject* c = panel->Find(child);
          if (!c || !c->GetComponent<engine::Image>()) Problem(path, where + " has no image child \"" + child + "\"");
        };
        for (const char* child : r.fades) need(child);
        for (const PanelMotion& m : r.motions)
          if (m.kind != PanelMotion::Kind::None) need(m.child);
      }
    }
  }

  void CheckNotice() {
    const std::string path = AssetUtility::GetUIPath("main", NewFunctionView::Key.name);
    Built built;
    if (!Build(path, built)) return;
    auto* view = built.root->GetComponent<NewFunctionView>();
    if (!view) {
      Problem(path, "has no NewFunctionView on its root");
      return;
    }
    // The five fields share one line, so the report does not tell which of them is unbound.
    if (!view->newIcon.get() || !view->newTxt.get() || !view->closeBtn.get() || !view->functionBg.get() ||
        !view->_objParent.get())
      Problem(path, "lacks one of newIcon, newTxt, closeBtn, functionBg, _objParent");
  }

  void CheckOverlay() {
    const std::string path = AssetUtility::GetUIPath("main", ShouShiTip::Key.name);
    Built built;
    if (!Build(path, built)) return;
    auto* tip = built.root->GetComponent<ShouShiTip>();
    if (!tip) {
      Problem(path, "has no ShouShiTip on its root");
      return;
    }
    if (!built.root->Find(ShouShiTip::kCopyParentName))
      Problem(path, std::string("has no copy holder \"") + ShouShiTip::kCopyParentName + "\"");
    // The anchor is looked up through tipsImage, so it is tested only once all four fields are
    // bound; while one is missing, the anchor goes unreported.
    if (!tip->shouShi.get() || !tip->zheZhao.get() || !tip->tipsImage.get() || !tip->tipsTxt.get())
      Problem(path, "lacks one of shouShi, zheZhao, tipsImage, tipsTxt");
    else if (!tip->tipsImage->Find("baquan"))
      Problem(path, "has no gesture anchor \"baquan\" under its battle tip");
  }

  engine::AssetStore& store_;
  std::vector<std::string> problems_;
};

}  // namespace

// An empty list means that no problem was found. Without a store nothing can be loaded, and that
// single line is the whole answer.
std::vector<std::string> CheckTutorialAssets(engine::Engine& engine) {
  auto* store = engine.Get<engine::AssetStore>();
  if (!store) return {"(assets): no asset store"};
  return Checker(*store).Run();
}

}  // namespace Game::Scripts::Game::UIViews
