#include "engine/template/Template.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"

namespace engine {

using nlohmann::json;

struct InstantiateContext {
  std::shared_ptr<const json> doc;
  std::string templateName;
  GameObject* root = nullptr;
  std::string rootPathInTemplate;  // for clones of an inner node: that node's path in the template
  struct Pending {
    GameObject* from;
    std::string field;
    std::string path;
    std::function<bool(GameObject*)> bind;
  };
  std::vector<Pending> pending;
  int depth = 0;
};

namespace {

std::unordered_map<std::string, ComponentRegistry::Factory>& Factories() {
  static std::unordered_map<std::string, ComponentRegistry::Factory> f;
  return f;
}

Templates::Loader& CurrentLoader() {
  static Templates::Loader loader;
  return loader;
}

class BuildError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string LastComponent(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Vector2 ReadVec2(const json& v, const char* what) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    throw BuildError(std::string("'") + what + "' must be [x, y]");
  return {v[0].get<float>(), v[1].get<float>()};
}

Vector3 ReadVec3(const json& v, const char* what) {
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    throw BuildError(std::string("'") + what + "' must be [x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}


}  // namespace

// Builds trees from template nodes; a friend of the objects it fills in.
struct TemplateBuilder {
  static void ApplyPlacement(const json& node, GameObject* o) {
  if (auto it = node.find("rect"); it != node.end()) {
    RectTransform* rt = o->rectTransform();
    if (!rt) throw BuildError("'rect' on an object without a rect transform");
    const json& r = *it;
    if (!r.is_object()) throw BuildError("'rect' must be an object");
    if (r.contains("anchorMin") || r.contains("anchorMax"))
      rt->SetAnchors(r.contains("anchorMin") ? ReadVec2(r["anchorMin"], "anchorMin") : rt->anchorMin(),
                     r.contains("anchorMax") ? ReadVec2(r["anchorMax"], "anchorMax") : rt->anchorMax());
    if (r.contains("pivot")) rt->SetPivot(ReadVec2(r["pivot"], "pivot"));
    if (r.contains("size")) rt->SetSizeDelta(ReadVec2(r["size"], "size"));
    if (r.contains("pos")) rt->SetAnchoredPosition(ReadVec2(r["pos"], "pos"));
  }
  if (auto it = node.find("position"); it != node.end()) o->transform()->SetLocalPosition(ReadVec3(*it, "position"));
  if (auto it = node.find("rotation"); it != node.end())
    o->transform()->SetLocalEulerAngles(ReadVec3(*it, "rotation"));
  if (auto it = node.find("scale"); it != node.end()) o->transform()->SetLocalScale(ReadVec3(*it, "scale"));
}

  static GameObject* BuildNested(const json& node, GameObject* parent, InstantiateContext& ctx) {
  const std::string inner = node["template"].get<std::string>();
  if (ctx.depth > 16) throw BuildError("templates nest too deep at '" + inner + "'");
  if (!CurrentLoader()) throw BuildError("no template loader for '" + inner + "'");
  auto doc = CurrentLoader()(inner);
  if (!doc) throw BuildError("template '" + inner + "' not found");
  InstantiateContext sub;
  sub.doc = doc;
  sub.templateName = inner;
  sub.depth = ctx.depth + 1;
  GameObject* o = nullptr;
  try {
    o = BuildNode(*doc, parent, sub, "", doc);
    // The inner template's references point into the inner tree, which is complete now.
    Resolve(sub);
  } catch (...) {
    // A root that is an instance of another template: what was built goes with the clean-up.
    if (!ctx.root) ctx.root = sub.root;
    throw;
  }
  if (!ctx.root) ctx.root = o;
  if (node.contains("name") && node["name"].is_string()) o->SetName(node["name"].get<std::string>());
  ApplyPlacement(node, o);
  if (auto it = node.find("active"); it != node.end() && it->is_boolean()) o->activeSelf_ = it->get<bool>();
  return o;
}

  static GameObject* BuildNode(const json& node, GameObject* parent, InstantiateContext& ctx, const std::string& pathInTemplate,
                      const std::shared_ptr<const json>& doc) {
  if (!node.is_object()) throw BuildError("an object node must be a JSON object");
  GameObject* o = nullptr;
  if (auto t = node.find("template"); t != node.end() && t->is_string()) {
    o = BuildNested(node, parent, ctx);
  } else {
    std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>()
                       : ctx.root == nullptr                              ? LastComponent(ctx.templateName)
                                                                          : std::string("GameObject");
    o = GameObject::Create(name, parent, node.contains("rect"));
    if (!ctx.root) ctx.root = o;
    o->source_ = GameObject::Source{doc, &node, ctx.templateName};
    if (auto it = node.find("active"); it != node.end()) {
      if (!it->is_boolean()) throw BuildError("'active' must be true or false");
      o->activeSelf_ = it->get<bool>();
    }
    if (auto it = node.find("layer"); it != node.end() && it->is_string()) o->SetLayer(it->get<std::string>());
    if (auto it = node.find("tag"); it != node.end() && it->is_string()) o->SetTag(it->get<std::string>());
    ApplyPlacement(node, o);
    if (auto it = node.find("components"); it != node.end()) {
      if (!it->is_array()) throw BuildError("'components' must be an array");
      for (const json& c : *it) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          throw BuildError("a component needs a \"type\"");
        const std::string type = c["type"].get<std::string>();
        Component* comp = ComponentRegistry::Create(type, o);
        if (!comp) throw BuildError("unknown component '" + type + "'");
        if (auto en = c.find("enabled"); en != c.end() && en->is_boolean()) comp->enabled_ = en->get<bool>();
        Fields fields(c, ctx, o);
        try {
          comp->Read(fields);
        } catch (const FieldError& e) {
          throw BuildError("component '" + type + "': " + e.what());
        } catch (const json::exception& e) {
          throw BuildError("component '" + type + "': " + e.what());
        }
      }
    }
  }
  o->activeInHierarchy_ = o->activeSelf_ && (!parent || parent->activeInHierarchy());
  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) throw BuildError("'children' must be an array");
    for (const json& child : *it) {
      std::string childName = child.is_object() && child.contains("name") && child["name"].is_string()
                                  ? child["name"].get<std::string>()
                                  : std::string("GameObject");
      std::string childPath = pathInTemplate.empty() ? childName : pathInTemplate + "/" + childName;
      try {
        BuildNode(child, o, ctx, childPath, doc);
      } catch (const BuildError& e) {
        std::string msg = e.what();
        if (msg.rfind("object '", 0) == 0) throw;
        throw BuildError("object '" + o->PathFromRoot() + "/" + childName + "': " + msg);
      }
    }
  }
  return o;
}

  static GameObject* ResolveFrom(GameObject* root, const std::string& path) {
  if (path == "." || path.empty()) return root;
  return root->Find(path);
}

// Binds the references of a finished tree.
  static void Resolve(InstantiateContext& ctx) {
  for (auto& p : ctx.pending) {
    std::string path = p.path;
    if (!ctx.rootPathInTemplate.empty()) {
      // A copy of an inner node: references are written from the template root; re-base them.
      const std::string prefix = ctx.rootPathInTemplate + "/";
      if (path == ctx.rootPathInTemplate)
        path = ".";
      else if (path.rfind(prefix, 0) == 0)
        path = path.substr(prefix.size());
      else if (!path.empty() && path != ".")
        throw BuildError("object '" + p.from->PathFromRoot() + "': field '" + p.field + "' refers to '" + p.path +
                         "' outside the copied object");
    }
    GameObject* target = path.empty() ? nullptr : ResolveFrom(ctx.root, path);
    if (!path.empty() && !target)
      throw BuildError("object '" + p.from->PathFromRoot() + "': field '" + p.field + "' refers to missing '" + p.path +
                       "'");
    if (!p.bind(target))
      throw BuildError("object '" + p.from->PathFromRoot() + "': field '" + p.field + "' refers to '" + p.path +
                       "', which lacks the expected component");
  }
  ctx.pending.clear();
}

  static InstantiateResult Run(InstantiateContext& ctx, const json& node, GameObject* parent, const std::string& pathInTemplate) {
  InstantiateResult result;
  try {
    BuildNode(node, parent, ctx, pathInTemplate, ctx.doc);
    Resolve(ctx);
  } catch (const std::exception& e) {
    result.error = "template '" + ctx.templateName + "': " + e.what();
    Log::Error(result.error);
    if (ctx.root) DestroyImmediate(ctx.root);
    return result;
  }
  result.root = ctx.root;
  Engine::Current()->scene().ActivateTree(ctx.root);
  return result;
}

};

// ---- Fields ----

Fields::Fields(const json& node, InstantiateContext& ctx, GameObject* object) : node_(node), ctx_(ctx), object_(object) {}

bool Fields::Has(std::string_view key) const { return node_.contains(key); }
const json* Fields::Raw(std::string_view key) const {
  auto it = node_.find(key);
  return it == node_.end() ? nullptr : &*it;
}
void Fields::Fail(std::string_view key, std::string_view expected) const {
  throw FieldError("field '" + std::string(key) + "' must be " + std::string(expected));
}
// A number as an integer in [lo, hi]; a fraction is cut towards zero as before, anything out of
// range (which would overflow the conversion) is an error.
int64_t Fields::WholeNumber(std::string_view key, const json& v, int64_t lo, int64_t hi) const {
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > static_cast<uint64_t>(hi)) Fail(key, "a whole number in range");
    return static_cast<int64_t>(v.get<uint64_t>());
  }
  if (v.is_number_integer()) {
    int64_t i = v.get<int64_t>();
    if (i < lo || i > hi) Fail(key, "a whole number in range");
    return i;
  }
  double d = std::trunc(v.get<double>());
  // 2^63 is exact as a double while INT64_MAX is not: compare against the bound that is.
  if (!(d >= static_cast<double>(lo)) || !(d < static_cast<double>(hi) + 1.0)) Fail(key, "a whole number in range");
  return static_cast<int64_t>(d);
}

void Fields::Get(std::string_view key, bool& out) const {
  auto* v = Raw(key);
  if (!v) return;
  if (!v->is_boolean()) Fail(key, "true or false");
  out = v->get<bool>();
}
void Fields::Get(std::string_view key, int& out) const {
  auto* v = Raw(key);
  if (!v) return;
  if (!v->is_number()) Fail(key, "a number");
  out = static_cast<int>(WholeNumber(key, *v, INT_MIN, INT_MAX));
}
void Fields::Get(std::string_view key, int64_t& out) const {
  auto* v = Raw(key);
  if (!v) return;
  if (!v->is_number()) Fail(key, "a number");
  out = WholeNumber(key, *v, INT64_MIN, INT64_MAX);
}
void Fields::Get(std::string_view key, float& out) const {
  auto* v = Raw(key);
  if (!v) return;
  if (!v->is_number()) Fail(key, "a number");
  out = v->get<float>();
}
void Fields::Get(std::string_view key, double& out) const {
  auto* v = Raw(key);
  if (!v) return;
  if (!v->is_number()) Fail(key, "a number");
  out = v->get<double>();
}
void Fields::Get(std::string_view key, std::string& out) const {
  auto* v = Raw(key);
  if (!v) return;
  if (!v->is_string()) Fail(key, "a text");
  out = v->get<std::string>();
}
void Fields::Get(std::string_view key, Vector2& out) const {
  auto* v = Raw(key);
  if (!v) return;
  if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) Fail(key, "[x, y]");
  out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
}
void Fields::Get(std::string_view key, Vector3& out) const {
  auto* v = Raw(key);
  if (!v) return;
  if (!v->is_array() || v->size() != 3) Fail(key, "[x, y, z]");
  for (auto& e : *v)
    if (!e.is_number()) Fail(key, "[x, y, z]");
  out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}
void Fields::Get(std::string_view key, Color& out) const {
  auto* v = Raw(key);
  if (!v) return;
  if (v->is_string()) {
    if (!ParseColor(v->get<std::string>().c_str(), out)) Fail(key, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return;
  }
  if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v->size(); ++i) {
      if (!(*v)[i].is_number()) Fail(key, "a colour");
      c[i] = (*v)[i].get<float>();
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return;
  }
  Fail(key, "a colour");
}
void Fields::Get(std::string_view key, std::vector<int>& out) const {
  auto* v = Raw(key);
  if (!v) return;
  if (!v->is_array()) Fail(key, "a list of numbers");
  out.clear();
  for (auto& e : *v) {
    if (!e.is_number()) Fail(key, "a list of numbers");
    out.push_back(static_cast<int>(WholeNumber(key, e, INT_MIN, INT_MAX)));
  }
}
void Fields::Get(std::string_view key, std::vector<float>& out) const {
  auto* v = Raw(key);
  if (!v) return;
  if (!v->is_array()) Fail(key, "a list of numbers");
  out.clear();
  for (auto& e : *v) {
    if (!e.is_number()) Fail(key, "a list of numbers");
    out.push_back(e.get<float>());
  }
}
void Fields::Get(std::string_view key, std::vector<std::string>& out) const {
  auto* v = Raw(key);
  if (!v) return;
  if (!v->is_array()) Fail(key, "a list of texts");
  out.clear();
  for (auto& e : *v) {
    if (!e.is_string()) Fail(key, "a list of texts");
    out.push_back(e.get<std::string>());
  }
}
void Fields::GetEnum(std::string_view key, int& out, std::initializer_list<const char*> names) const {
  auto* v = Raw(key);
  if (!v) return;
  if (v->is_number_integer()) {
    const int64_t i = v->get<int64_t>();  // an unsigned value beyond int64 reads back negative
    if (i < 0 || i >= static_cast<int64_t>(names.size())) Fail(key, "a known value");
    out = static_cast<int>(i);
    return;
  }
  if (v->is_string()) {
    int i = 0;
    for (const char* n : names) {
      if (v->get<std::string>() == n) {
        out = i;
        return;
      }
      ++i;
    }
  }
  std::string list;
  for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
  Fail(key, "one of " + list);
}

void Fields::DeferRef(std::string_view key, std::function<bool(GameObject*)> bind) {
  auto* v = Raw(key);
  if (!v || v->is_null()) return;
  if (!v->is_string()) Fail(key, "an object path");
  ctx_.pending.push_back({object_, std::string(key), v->get<std::string>(), std::move(bind)});
}

void Fields::DeferRefList(std::string_view key, size_t, std::function<bool(size_t, GameObject*)> bind) {
  auto* v = Raw(key);
  if (!v) return;
  if (!v->is_array()) Fail(key, "a list of object paths");
  for (size_t i = 0; i < v->size(); ++i) {
    if (!(*v)[i].is_string()) Fail(key, "a list of object paths");
    ctx_.pending.push_back(
        {object_, std::string(key), (*v)[i].get<std::string>(), [bind, i](GameObject* o) { return bind(i, o); }});
  }
}

void Fields::GetObject(std::string_view key, Ref<GameObject>& out) {
  DeferRef(key, [&out](GameObject* o) {
    out = Ref<GameObject>(o);
    return true;
  });
}

void Fields::GetObjects(std::string_view key, std::vector<Ref<GameObject>>& out) {
  DeferRefList(key, 0, [&out](size_t i, GameObject* o) {
    if (out.size() <= i) out.resize(i + 1);
    out[i] = Ref<GameObject>(o);
    return true;
  });
}

// ---- registry ----

void ComponentRegistry::Add(const std::string& name, Factory factory) { Factories()[name] = std::move(factory); }
bool ComponentRegistry::Has(const std::string& name) { return Factories().count(name) != 0; }
Component* ComponentRegistry::Create(const std::string& name, GameObject* object) {
  auto it = Factories().find(name);
  return it == Factories().end() ? nullptr : it->second(object);
}

// ---- templates ----

void Templates::SetLoader(Loader loader) { CurrentLoader() = std::move(loader); }

InstantiateResult Templates::Instantiate(std::shared_ptr<const json> doc, const std::string& templateName,
                                         GameObject* parent) {
  if (!doc) {
    InstantiateResult r;
    r.error = "template '" + templateName + "': no document";
    Log::Error(r.error);
    return r;
  }
  InstantiateContext ctx;
  ctx.doc = doc;
  ctx.templateName = templateName;
  return TemplateBuilder::Run(ctx, *doc, parent, "");
}

InstantiateResult Templates::InstantiatePath(const std::string& path, GameObject* parent) {
  std::shared_ptr<const json> doc = CurrentLoader() ? CurrentLoader()(path) : nullptr;
  if (!doc) {
    InstantiateResult r;
    r.error = "template '" + path + "' not found";
    Log::Error(r.error);
    return r;
  }
  return Instantiate(doc, path, parent);
}

GameObject* Templates::Clone(const GameObject* original, GameObject* parent) {
  if (!original) return nullptr;
  const auto& src = original->source();
  if (!src.doc || !src.node) {
    Log::Error("cannot copy '" + original->name() + "': it was not made from a template");
    return nullptr;
  }
  InstantiateContext ctx;
  ctx.doc = std::static_pointer_cast<const json>(src.doc);
  ctx.templateName = src.templateName;
  // The node's path inside its template, so references into it can be re-based on the copy.
  std::string path;
  for (const GameObject* o = original; o && o->source().doc == src.doc && o->parent() &&
                                       o->parent()->source().doc == src.doc;
       o = o->parent())
    path = path.empty() ? o->name() : o->name() + "/" + path;
  ctx.rootPathInTemplate = path;
  const json& node = *static_cast<const json*>(src.node);
  InstantiateResult r = TemplateBuilder::Run(ctx, node, parent, path);
  if (r.root) r.root->SetName(original->name());
  return r.root;
}

GameObject* Templates::Clone(const GameObject* original, GameObject* parent, const Vector3& position,
                             const Quaternion& rotation) {
  GameObject* o = Clone(original, parent);
  if (o) {
    o->transform()->SetPosition(position);
    o->transform()->SetRotation(rotation);
  }
  return o;
}

}  // namespace engine
