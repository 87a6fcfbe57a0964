/*
 * Builds live object trees from JSON template nodes, and copies trees that were built that way. A
 * build first makes objects and components depth first and queues their references in a context,
 * then binds those references by path, and only then activates the tree, so hooks meet finished
 * fields. A copy follows the same order, with a map from originals to copies in place of paths.
 * Components come from the engine's registry, which finds a factory and a field table by name or
 * by type. Failures inside a build travel as exceptions up to one handler, which destroys the
 * partial tree and returns the error as text.
 */
#include "engine/template/Template.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/template/FieldTable.h"

namespace engine {

using nlohmann::json;

// The state of building one document. A nested template gets a context of its own, so its default
// name, its "." and its reference paths are relative to the inner root.
struct InstantiateContext {
  const ComponentRegistry* registry = nullptr;
  const Templates::Loader* loader = nullptr;  // null or empty: nested templates cannot be loaded
  std::shared_ptr<const json> doc;
  std::string templateName;
  // Set as soon as the first object exists, not at the end of the build, because the clean-up
  // after an error destroys the tree through it.
  GameObject* root = nullptr;
  // A reference that was read but not bound yet. `bind` writes into a field of a built component,
  // so that component must stay in place until Resolve has run; it returns false when the target
  // lacks the wanted component. `from` and `field` serve the error messages.
  struct Pending {
    GameObject* from;
    std::string field;
    std::string path;
    std::function<bool(GameObject*)> bind;
  };
  std::vector<Pending> pending;
  // 0 for the outermost document, one more for each template inside another.
  int depth = 0;
};

namespace {

// The engine's template loader.
struct TemplateLoader {
  Templates::Loader load;
};

// Folds three cases into one null: no engine, no loader service, and a service holding an empty
// function. Otherwise the pointer leads into the service itself, so nothing is copied.
const Templates::Loader* LoaderOf(Engine* engine) {
  const TemplateLoader* service = engine ? engine->Get<TemplateLoader>() : nullptr;
  return service && service->load ? &service->load : nullptr;
}

// The one type that BuildNode catches to add an object's path. Errors of other types must be
// turned into it first to get that path, as BuildComponent does.
class BuildError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "assets/main/ui/Cell" gives "Cell"; a path without a slash is returned whole.
std::string LastComponent(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A placement value, read by the value codec like a component field.
template <class V>
V ReadPlacement(const json& v, const char* what) {
  V out{};
  std::string expected;
  if (!Codec<V>::Read(v, out, JsonForm::Template, expected))
    throw BuildError(std::string("'") + what + "' must be " + expected);
  return out;
}

}  // namespace

// Builds trees from template nodes and copies of live trees; a friend of the objects it fills in.
struct TemplateBuilder {
  // Touches only what the node mentions. For an instance of another template this is what lets the
  // inner root keep the placement values that the outer node leaves out.
  static void ApplyPlacement(const json& node, GameObject* o) {
    if (auto it = node.find("rect"); it != node.end()) {
      RectTransform* rt = o->rectTransform();
      // An ordinary node asks for a rect transform by having this key, but the root of an instance
      // was created from the inner template's node, which may have had none.
      if (!rt) throw BuildError("'rect' on an object without a rect transform");
      const json& r = *it;
      if (!r.is_object()) throw BuildError("'rect' must be an object");
      // Both anchors are set in one call, so a missing one is read back from the object: with only
      // "anchorMin" given, anchorMax stays as it was.
      if (r.contains("anchorMin") || r.contains("anchorMax"))
        rt->SetAnchors(r.contains("anchorMin") ? ReadPlacement<Vector2>(r["anchorMin"], "anchorMin") : rt->anchorMin(),
                       r.contains("anchorMax") ? ReadPlacement<Vector2>(r["anchorMax"], "anchorMax") : rt->anchorMax());
      if (r.contains("pivot")) rt->SetPivot(ReadPlacement<Vector2>(r["pivot"], "pivot"));
      if (r.contains("size")) rt->SetSizeDelta(ReadPlacement<Vector2>(r["size"], "size"));
      if (r.contains("pos")) rt->SetAnchoredPosition(ReadPlacement<Vector2>(r["pos"], "pos"));
    }
    if (auto it = node.find("position"); it != node.end())
      o->transform()->SetLocalPosition(ReadPlacement<Vector3>(*it, "position"));
    if (auto it = node.find("rotation"); it != node.end())
      o->transform()->SetLocalEulerAngles(ReadPlacement<Vector3>(*it, "rotation"));
    if (auto it = node.find("scale"); it != node.end())
      o->transform()->SetLocalScale(ReadPlacement<Vector3>(*it, "scale"));
  }

  // Builds the inner document completely, references included, before applying the outer node's
  // overrides. The outer node's children are added later by BuildNode, so inner paths are looked
  // up in the inner tree alone.
  static GameObject* BuildNested(const json& node, GameObject* parent, InstantiateContext& ctx) {
    const std::string inner = node["template"].get<std::string>();
    // Stops a template that contains itself, directly or through others. The outermost document
    // has depth 0 and a context at depth 16 may still nest, so 17 levels fit below the outermost
    // one.
    if (ctx.depth > 16) throw BuildError("templates nest too deep at '" + inner + "'");
    if (!ctx.loader) throw BuildError("no template loader for '" + inner + "'");
    auto doc = (*ctx.loader)(inner);
    if (!doc) throw BuildError("template '" + inner + "' not found");
    InstantiateContext sub;
    sub.registry = ctx.registry;
    sub.loader = ctx.loader;
    sub.doc = doc;
    sub.templateName = inner;
    sub.depth = ctx.depth + 1;
    GameObject* o = nullptr;
    try {
      o = BuildNode(*doc, parent, sub);
      // The inner template's references point into the inner tree, which is complete now.
      Resolve(sub);
    } catch (...) {
      // A root that is an instance of another template: what was built goes with the clean-up.
      if (!ctx.root) ctx.root = sub.root;
      throw;
    }
    // When the instance is the outer document's own root node, the object is the root of both
    // contexts, and "." in the outer document means it too.
    if (!ctx.root) ctx.root = o;
    if (node.contains("name") && node["name"].is_string()) o->SetName(node["name"].get<std::string>());
    ApplyPlacement(node, o);
    if (auto it = node.find("active"); it != node.end() && it->is_boolean()) o->activeSelf_ = it->get<bool>();
    return o;
  }

  // Creates the component first and fills it afterwards, since the field table reads into an
  // existing object. A missing registry is reported like an unknown type.
  static void BuildComponent(const json& c, GameObject* o, InstantiateContext& ctx) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      throw BuildError("a component needs a \"type\"");
    const std::string type = c["type"].get<std::string>();
    const ComponentRegistry::Entry* entry = ctx.registry ? ctx.registry->Find(type) : nullptr;
    if (!entry) throw BuildError("unknown component '" + type + "'");
    Component* comp = entry->create(o);
    if (auto en = c.find("enabled"); en != c.end() && en->is_boolean()) comp->enabled_ = en->get<bool>();
    if (!entry->fields) return;
    // This reader lives only for the call, while the references it queues live until Resolve; they
    // therefore hold copies of the key and the path.
    Fields fields(c, ctx, o);
    try {
      entry->fields->Read(*comp, fields);
    } catch (const FieldError& e) {
      // FieldError and the JSON library's exceptions are not BuildErrors, so they are converted
      // here; otherwise they would pass BuildNode's handler without an object path.
      throw BuildError("component '" + type + "': " + e.what());
    } catch (const json::exception& e) {
      throw BuildError("component '" + type + "': " + e.what());
    }
  }

  // Makes one object, then its children by recursion. Parents come before children, so a child can
  // take its parent's active state, and siblings keep the order of the array.
  static GameObject* BuildNode(const json& node, GameObject* parent, InstantiateContext& ctx) {
    if (!node.is_object()) throw BuildError("an object node must be a JSON object");
    GameObject* o = nullptr;
    // A "template" value that is not a string is ignored, and the node is built as an ordinary
    // object.
    if (auto t = node.find("template"); t != node.end() && t->is_string()) {
      o = BuildNested(node, parent, ctx);
    } else {
      std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>()
                         : ctx.root == nullptr                              ? LastComponent(ctx.templateName)
                                                                            : std::string("GameObject");
      o = GameObject::Create(name, parent, node.contains("rect"));
      // Must come before the steps below that can throw, or a failing root would be left behind in
      // the scene.
      if (!ctx.root) ctx.root = o;
      // `&node` points into the document, so the shared pointer stored beside it keeps that node
      // alive as long as the object holds its source. Clone also relies on the document being set.
      o->source_ = GameObject::Source{ctx.doc, &node, ctx.templateName};
      if (auto it = node.find("active"); it != node.end()) {
        if (!it->is_boolean()) throw BuildError("'active' must be true or false");
        o->activeSelf_ = it->get<bool>();
      }
      if (auto it = node.find("layer"); it != node.end() && it->is_string()) o->SetLayer(it->get<std::string>());
      if (auto it = node.find("tag"); it != node.end() && it->is_string()) o->SetTag(it->get<std::string>());
      ApplyPlacement(node, o);
      if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) throw BuildError("'components' must be an array");
        for (const json& c : *it) BuildComponent(c, o, ctx);
      }
    }
    // Computed after an instance's "active" override has been applied. An object without a parent
    // depends on its own flag alone.
    o->activeInHierarchy_ = o->activeSelf_ && (!parent || parent->activeInHierarchy());
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array()) throw BuildError("'children' must be an array");
      for (const json& child : *it) {
        try {
          BuildNode(child, o, ctx);
        } catch (const BuildError& e) {
          std::string msg = e.what();
          // The innermost handler adds the path, and each handler further up sees the prefix and
          // passes the error on unchanged. Without this test, every level would add its own path
          // in front. Errors from a nested Resolve already carry the prefix.
          if (msg.rfind("object '", 0) == 0) throw;
          std::string childName = child.is_object() && child.contains("name") && child["name"].is_string()
                                      ? child["name"].get<std::string>()
                                      : std::string("GameObject");
          // The failed child's pointer never came back, so its path is put together from the
          // parent's path and the name in the JSON.
          throw BuildError("object '" + o->PathFromRoot() + "/" + childName + "': " + msg);
        }
      }
    }
    return o;
  }

  // Binds the references of a finished tree.
  static void Resolve(InstantiateContext& ctx) {
    for (auto& p : ctx.pending) {
      const std::string& path = p.path;
      // An empty path means no target and binds null, "." is the root itself, and "Bar/Fill" is
      // searched from the root. Only a non-empty path that finds nothing is an error.
      GameObject* target = path.empty() ? nullptr : path == "." ? ctx.root : ctx.root->Find(path);
      if (!path.empty() && !target)
        throw BuildError("object '" + p.from->PathFromRoot() + "': field '" + p.field + "' refers to missing '" +
                         p.path + "'");
      if (!p.bind(target))
        throw BuildError("object '" + p.from->PathFromRoot() + "': field '" + p.field + "' refers to '" + p.path +
                         "', which lacks the expected component");
    }
    ctx.pending.clear();
  }

  // The common end of both Instantiate overloads. World position and rotation replace the root's
  // template values after binding and before activation, so hooks see the final place; the scale
  // stays the template's.
  static InstantiateResult Run(InstantiateContext& ctx, const json& node, GameObject* parent,
                               const Vector3* position = nullptr, const Quaternion* rotation = nullptr) {
    InstantiateResult result;
    try {
      BuildNode(node, parent, ctx);
      Resolve(ctx);
      if (position) ctx.root->transform()->SetPosition(*position);
      if (rotation) ctx.root->transform()->SetRotation(*rotation);
    } catch (const std::exception& e) {
      result.error = "template '" + ctx.templateName + "': " + e.what();
      Log::Error(result.error);
      // There is no root when the failure came before the first object, for example when the
      // document is not a JSON object.
      if (ctx.root) DestroyImmediate(ctx.root);
      return result;
    }
    result.root = ctx.root;
    // Stands outside the try block, so an exception leaving the activation reaches the caller
    // instead of becoming a result with an error.
    ctx.root->engine().scene().ActivateTree(ctx.root);
    return result;
  }

  // ---- copies of live trees ----

  struct CopiedComponent {
    const Component* from;
    Component* to;
    const FieldTable* fields;
  };

  // Whether every component of the tree has a registered type; else names the first that has not.
  static bool AllRegistered(const GameObject* o, const ComponentRegistry& registry, std::string& problem) {
    // Skips the same dying components and children as CopyNode does. The two must agree, because
    // CopyNode uses the registry entry without testing it for null.
    for (const auto& c : o->components_) {
      if (c->IsDestroying()) continue;
      const Component& component = *c;
      // Applied to a reference, typeid gives the component's actual class, not the Component base.
      if (!registry.FindType(typeid(component))) {
        problem = "component " + c->TypeName() + " on '" + o->PathFromRoot() + "' is not registered";
        return false;
      }
    }
    for (const auto& child : o->children_)
      if (!child->IsDestroying() && !AllRegistered(child.get(), registry, problem)) return false;
    return true;
  }

  // Expects both objects to have a rect transform or neither, which CopyNode ensures when it
  // creates the copy.
  static void CopyPlacement(const GameObject* from, GameObject* to) {
    const Transform* src = from->transform();
    Transform* dst = to->transform();
    if (const RectTransform* rs = from->rectTransform()) {
      RectTransform* rd = to->rectTransform();
      rd->SetAnchors(rs->anchorMin(), rs->anchorMax());
      rd->SetPivot(rs->pivot());
      rd->SetSizeDelta(rs->sizeDelta());
      rd->SetAnchoredPosition(rs->anchoredPosition());
      // The anchored position covers two axes only. Depth is copied separately, keeping the x and
      // y that the copy already has.
      if (src->localPosition().z != dst->localPosition().z)
        dst->SetLocalPosition({dst->localPosition().x, dst->localPosition().y, src->localPosition().z});
    } else {
      dst->SetLocalPosition(src->localPosition());
    }
    dst->SetLocalRotation(src->localRotation());
    dst->SetLocalScale(src->localScale());
  }

  // Makes the copy's objects and components; their fields are copied once the whole tree exists.
  static GameObject* CopyNode(const GameObject* from, GameObject* parent, const ComponentRegistry& registry,
                              CloneMap& map, std::vector<CopiedComponent>& copied) {
    GameObject* o = GameObject::Create(from->name(), parent, from->rectTransform() != nullptr);
    map.Add(from, o);
    o->source_ = from->source_;
    o->activeSelf_ = from->activeSelf_;
    o->SetLayer(from->layer());
    o->SetTag(from->tag());
    CopyPlacement(from, o);
    for (const auto& c : from->components_) {
      if (c->IsDestroying()) continue;
      const Component& source = *c;
      const ComponentRegistry::Entry* entry = registry.FindType(typeid(source));
      Component* comp = entry->create(o);
      comp->enabled_ = c->enabled_;
      map.Add(c.get(), comp);
      // Fields wait for a second pass, since a reference may point to an object later in the tree
      // that has no copy yet.
      copied.push_back({c.get(), comp, entry->fields});
    }
    o->activeInHierarchy_ = o->activeSelf_ && (!parent || parent->activeInHierarchy());
    for (const auto& child : from->children_)
      if (!child->IsDestroying()) CopyNode(child.get(), o, registry, map, copied);
    return o;
  }
};

// ---- Fields ----

Fields::Fields(const json& node, InstantiateContext& ctx, GameObject* object) : node_(node), ctx_(ctx), object_(object) {}

// True also for a key whose value is null, which DeferRef treats like an absent one.
bool Fields::Has(std::string_view key) const { return node_.contains(key); }
const json* Fields::Raw(std::string_view key) const {
  auto it = node_.find(key);
  return it == node_.end() ? nullptr : &*it;
}
void Fields::Fail(std::string_view key, std::string_view expected) const {
  throw FieldError("field '" + std::string(key) + "' must be " + std::string(expected));
}

// An absent or null key queues nothing and leaves the field at its default, whereas "" is queued
// and sets the reference to null.
void Fields::DeferRef(std::string_view key, std::function<bool(GameObject*)> bind) {
  auto* v = Raw(key);
  if (!v || v->is_null()) return;
  if (!v->is_string()) Fail(key, "an object path");
  ctx_.pending.push_back({object_, std::string(key), v->get<std::string>(), std::move(bind)});
}

// Queues one entry per element, each with its own index. An empty list queues nothing, so the
// target vector stays as it is; null is refused here, unlike in DeferRef.
void Fields::DeferRefList(std::string_view key, std::function<bool(size_t, GameObject*)> bind) {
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
  DeferRefList(key, [&out](size_t i, GameObject* o) {
    // Entries are bound in list order, so three paths grow an empty vector to 1, 2 and then 3. A
    // vector that is already longer keeps its remaining elements.
    if (out.size() <= i) out.resize(i + 1);
    out[i] = Ref<GameObject>(o);
    return true;
  });
}

// ---- registry ----

ComponentRegistry& ComponentRegistry::Of(Engine& engine) { return engine.GetOrAdd<ComponentRegistry>(); }

// Keeps two maps in step: each name has one entry, and each type has one main name for FindType.
// Say type A holds "X" and "Y", with "X" as its main name. Giving "X" to type B drops A's link to
// "X", finds "Y" and makes that A's main name.
void ComponentRegistry::Add(const std::string& name, std::type_index type, Factory factory, const FieldTable* fields) {
  // A name given to another type no longer names the old one, which keeps another name if it has one.
  if (auto old = byName_.find(name); old != byName_.end() && old->second.type != type) {
    const std::type_index oldType = old->second.type;
    if (auto t = byType_.find(oldType); t != byType_.end() && t->second == name) {
      byType_.erase(t);
      for (const auto& [other, entry] : byName_)
        if (other != name && entry.type == oldType) {
          byType_.emplace(oldType, other);
          break;
        }
    }
  }
  byName_.insert_or_assign(name, Entry{name, type, std::move(factory), fields});
  // emplace does nothing when the type already has a name, so the first one stays its main name,
  // while the line above does replace an existing entry.
  byType_.emplace(type, name);
}

// The pointer leads into the map. An unordered_map does not move its elements when it grows, so
// later additions leave it valid; registering the same name again changes the entry in place.
const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

// Goes from type to main name to entry. The match is exact: a class derived from a registered one
// is not found.
const ComponentRegistry::Entry* ComponentRegistry::FindType(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : Find(it->second);
}

// ---- templates ----

void Templates::SetLoader(Engine& engine, Loader loader) {
  engine.Set(std::make_shared<TemplateLoader>(TemplateLoader{std::move(loader)}));
}

InstantiateResult Templates::Instantiate(std::shared_ptr<const json> doc, const std::string& templateName,
                                         GameObject* parent) {
  InstantiateResult r;
  Engine* engine = Engine::Current();
  if (!doc || !engine) {
    r.error = "template '" + templateName + "': " + (doc ? "no engine" : "no document");
    Log::Error(r.error);
    return r;
  }
  InstantiateContext ctx;
  ctx.registry = engine->Get<ComponentRegistry>();
  ctx.loader = LoaderOf(engine);
  ctx.doc = doc;
  ctx.templateName = templateName;
  return TemplateBuilder::Run(ctx, *doc, parent);
}

InstantiateResult Templates::Instantiate(std::shared_ptr<const json> doc, const std::string& templateName,
                                         GameObject* parent, const Vector3& position, const Quaternion& rotation) {
  Engine* engine = Engine::Current();
  // Hands the failure to the other overload, which words and logs the error and returns before
  // building anything.
  if (!doc || !engine) return Instantiate(doc, templateName, parent);
  InstantiateContext ctx;
  ctx.registry = engine->Get<ComponentRegistry>();
  ctx.loader = LoaderOf(engine);
  ctx.doc = doc;
  ctx.templateName = templateName;
  return TemplateBuilder::Run(ctx, *doc, parent, &position, &rotation);
}

InstantiateResult Templates::InstantiatePath(const std::string& path, GameObject* parent) {
  const Loader* loader = LoaderOf(Engine::Current());
  std::shared_ptr<const json> doc = loader ? (*loader)(path) : nullptr;
  if (!doc) {
    InstantiateResult r;
    r.error = "template '" + path + "' not found";
    Log::Error(r.error);
    return r;
  }
  return Instantiate(doc, path, parent);
}

// Both checks come before the first object is made, so a refused copy leaves nothing to undo.
// After that the order is fixed: all objects and components, then their fields, then activation.
GameObject* Templates::Clone(const GameObject* original, GameObject* parent) {
  if (!original) return nullptr;
  if (!original->source().doc) {
    Log::Error("cannot copy '" + original->name() + "': it was not made from a template");
    return nullptr;
  }
  // The copy joins the original's engine, and its components are made by that engine's registry.
  Engine* engine = &original->engine();
  const ComponentRegistry& registry = ComponentRegistry::Of(*engine);
  std::string unregistered;
  if (!TemplateBuilder::AllRegistered(original, registry, unregistered)) {
    Log::Error("cannot copy '" + original->name() + "': " + unregistered);
    return nullptr;
  }
  CloneMap map;
  std::vector<TemplateBuilder::CopiedComponent> copied;
  GameObject* root = TemplateBuilder::CopyNode(original, parent, registry, map, copied);
  // Every copy exists now, so references into the copied tree find their targets.
  for (const auto& c : copied)
    if (c.fields) c.fields->Copy(*c.from, *c.to, map);
  engine->scene().ActivateTree(root);
  return root;
}

// Position and rotation are set once the plain Clone has returned, which is after the copy was
// activated.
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
