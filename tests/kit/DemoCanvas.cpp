/*
 * Builds a fixed test scene in code. The local helpers each create one UI object and hand back its
 * component, so BuildDemoCanvas can nest, colour and wire the parts as it goes; a parent has to
 * exist before its children. Two listeners keep the scene live: the button updates a counter text
 * and the slider drives a round dial. The camera and markers are created apart from the canvas, so
 * the returned root does not hold them.
 */
#include "tests/kit/DemoCanvas.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/VisualMarker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {
namespace {

GameObject* Node(const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
  GameObject* o = GameObject::Create(name, parent, true);
  o->SetLayer("UI");
  o->rectTransform()->SetSizeDelta(size);
  o->rectTransform()->SetAnchoredPosition(pos);
  return o;
}

Image* Box(const char* name, GameObject* parent, Vector2 pos, Vector2 size, Color c) {
  Image* img = Node(name, parent, pos, size)->AddComponent<Image>();
  img->color = c;
  return img;
}

Text* Label(const char* name, GameObject* parent, Vector2 pos, Vector2 size, const std::string& text, int fontSize,
            TextAnchor align = TextAnchor::MiddleCenter) {
  Text* t = Node(name, parent, pos, size)->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->alignment = align;
  return t;
}

}  // namespace

GameObject* BuildDemoCanvas() {
  GameObject* root = GameObject::Create("DemoCanvas", nullptr, true);
  root->SetLayer("UI");
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 0.5f;

  // Alpha 0 leaves the world behind the canvas visible, and an image of this size would otherwise
  // catch presses across the whole canvas.
  Box("Background", root, {0, 0}, {1280, 720}, {0.08f, 0.09f, 0.12f, 0.0f})->raycastTarget = false;
  // Centred at x 260 and 640 wide, the panel spans -60 to 580 and leaves the left of the canvas
  // open.
  Image* panel = Box("Panel", root, {260, 0}, {640, 600}, {0.16f, 0.18f, 0.24f, 0.95f});
  GameObject* p = panel->gameObject();
  Label("Title", p, {0, 250}, {600, 60}, "修仙之路 · 界面测试", 36)->color = {1.0f, 0.86f, 0.45f, 1};
  Label("Info", p, {0, 185}, {580, 60},
        "<color=green>绿色</color>、<color=#FF6060FF>红色</color>与<color=orange>橙色</color>的富文本；"
        "a line that wraps in its rectangle.",
        20, TextAnchor::UpperLeft);

  Image* btnImg = Box("Btn", p, {0, 90}, {260, 70}, {0.25f, 0.55f, 0.95f, 1});
  Button* btn = btnImg->gameObject()->AddComponent<Button>();
  Label("Label", btnImg->gameObject(), {0, 0}, {260, 70}, "开始游戏", 28);
  Text* clicks = Label("Clicks", p, {0, 30}, {500, 36}, "点击次数：0", 22);
  // Shared ownership keeps the counter alive in the listener after this function returns. The
  // increment comes before the text is made, so the first click shows 1.
  auto count = std::make_shared<int>(0);
  btn->onClick.AddListener(clicks, [clicks, count] { clicks->SetText("点击次数：" + std::to_string(++*count)); });

  // Three exclusive tabs in a row.
  GameObject* tabs = Node("Tabs", p, {0, -40}, {540, 56});
  auto* row = tabs->AddComponent<HorizontalLayoutGroup>();
  // Three tabs of 170 and two gaps of 12 take 534 of the row's 540 units.
  row->spacing = 12;
  row->childAlignment = TextAnchor::MiddleCenter;
  ToggleGroup* group = tabs->AddComponent<ToggleGroup>();
  const char* names[3] = {"功法", "角色", "江湖"};
  for (int i = 0; i < 3; ++i) {
    Image* bg = Box(("Tab" + std::to_string(i)).c_str(), tabs, {0, 0}, {170, 56}, {0.3f, 0.3f, 0.35f, 1});
    // The mark covers y -27 to -21, just above the tab's lower edge at -28.
    Image* check = Box("Check", bg->gameObject(), {0, -24}, {150, 6}, {1.0f, 0.8f, 0.3f, 1});
    check->raycastTarget = false;
    Label("Label", bg->gameObject(), {0, 4}, {170, 50}, names[i], 24);
    Toggle* t = bg->gameObject()->AddComponent<Toggle>();
    t->graphic = check;
    // Only tab 0 starts on. Each toggle has its state before it joins the group, so the group is
    // never handed two that are on.
    t->SetIsOnWithoutNotify(i == 0);
    t->SetGroup(group);
  }

  // A slider and a radial fill that follows it.
  Image* track = Box("Slider", p, {-60, -130}, {400, 24}, {0.1f, 0.1f, 0.12f, 1});
  // Stretched anchors with a zero size make this area match the track, so the fill's anchors read
  // as fractions of the track.
  GameObject* fillArea = Node("FillArea", track->gameObject(), {0, 0}, {0, 0});
  fillArea->rectTransform()->SetAnchors({0, 0}, {1, 1});
  Image* fill = Box("Fill", fillArea, {0, 0}, {0, 0}, {0.35f, 0.85f, 0.45f, 1});
  fill->rectTransform()->SetAnchors({0, 0}, {0.5f, 1});
  fill->raycastTarget = false;
  Slider* slider = track->gameObject()->AddComponent<Slider>();
  slider->fillRect = fill->gameObject();
  Image* dial = Box("Dial", p, {230, -130}, {80, 80}, {0.95f, 0.55f, 0.25f, 1});
  dial->type = Image::Type::Filled;
  dial->fillMethod = Image::FillMethod::Radial360;
  dial->fillOrigin = 2;
  dial->raycastTarget = false;
  slider->onValueChanged.AddListener(dial, [dial](float v) { dial->SetFillAmount(v); });
  // Set after the listener is added, so that the dial can follow this first change too.
  slider->SetValue(0.65f);

  Label("Footer", p, {0, -240}, {600, 40}, "按钮、开关组、滑条与填充图像", 18)->color = {0.7f, 0.75f, 0.8f, 1};

  // A little world under the canvas: a camera and a few markers.
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  // Nine up and nine back from the target gives a view 45 degrees downward.
  cam->transform()->SetPosition({-6, 9, -9});
  cam->transform()->LookAt({-6, 0, 0});
  struct M {
    const char* name;
    Vector3 pos;
    Color c;
    VisualMarker::Shape s;
    const char* label;
  } markers[] = {
      {"Hero", {-8, 0, 0}, {0.3f, 0.8f, 1.0f, 1}, VisualMarker::Shape::Circle, "主角"},
      {"Enemy", {-4, 0, 3}, {1.0f, 0.35f, 0.3f, 1}, VisualMarker::Shape::Circle, "妖兽"},
      {"Chest", {-6, 0, -4}, {1.0f, 0.85f, 0.3f, 1}, VisualMarker::Shape::Box, "宝箱"},
  };
  for (const M& m : markers) {
    GameObject* o = GameObject::Create(m.name);
    o->transform()->SetPosition(m.pos);
    VisualMarker* v = o->AddComponent<VisualMarker>();
    v->color = m.c;
    v->shape = m.s;
    v->label = m.label;
  }
  return root;
}

}  // namespace engine::ui
