#pragma once
// A component's template fields, described once: name -> member (or a getter and setter pair),
// references to objects and components of the same template and lists of them, and the step
// that keeps the values consistent once they are all in. The same table reads a template's
// component node and writes a live component's current values into its copy (Templates::Clone).
//
//   const FieldTable& Slider::Schema() {
//     static const FieldTable table = FieldTable::Of<Slider>()
//                                         .Include(Selectable::Schema())  // the base class's fields
//                                         .Field("minValue", &Slider::min_)
//                                         .Field("fillRect", &Slider::fillRect)  // Ref<GameObject>
//                                         .After(&Slider::KeepInRange);
//     return table;
//   }
//
// Values go through the value codec (ValueCodec.h) in its template form.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/template/Template.h"
#include "engine/template/ValueCodec.h"

namespace engine {

template <class V>
void Fields::Get(std::string_view key, V& out) const {
  const nlohmann::json* v = Raw(key);
  if (!v) return;
  std::string expected;
  if (!Codec<V>::Read(*v, out, JsonForm::Template, expected)) Fail(key, expected);
}

// The objects and components of a copied tree and their copies; anything else maps to itself.
class CloneMap {
 public:
  void Add(const Object* from, Object* to) { map_[from] = to; }
  template <class T>
  T* Map(T* from) const {
    if (!from) return nullptr;
    auto it = map_.find(static_cast<const Object*>(from));
    return it == map_.end() ? from : static_cast<T*>(it->second);
  }
  template <class T>
  Ref<T> Map(const Ref<T>& from) const {
    return Ref<T>(Map(from.get()));
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

namespace fields {
template <class V>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class V>
struct IsRefList : std::false_type {};
template <class T>
struct IsRefList<std::vector<Ref<T>>> : std::true_type {
  using Target = T;
};
}  // namespace fields

class FieldTable {
 public:
  template <class C>
  class Builder;
  template <class C>
  static Builder<C> Of();

  // Reads the fields the node names; throws FieldError on a bad one.
  void Read(Component& c, Fields& f) const {
    for (const auto& e : entries_) e->Read(c, f);
  }
  // Gives `to` the current values of `from` (a component of the same type).
  void Copy(const Component& from, Component& to, const CloneMap& map) const {
    for (const auto& e : entries_) e->Copy(from, to, map);
  }

  // What a field of a live component holds, looked up by its name (older names aside): the
  // objects a reference or a list of references points at now (null where empty or destroyed),
  // for tools that reach a view's controls the way its template names them.
  struct Reference {
    enum class Kind { Missing, Value, Single, List };
    Kind kind = Kind::Missing;
    std::vector<Object*> targets;  // one for Single, one per entry for List
  };
  Reference Lookup(const Component& c, std::string_view name) const {
    for (const auto& e : entries_)
      if (!e->names.empty() && name == e->names.front()) return e->Refer(c);
    return {};
  }

 private:
  struct Entry {
    virtual ~Entry() = default;
    virtual void Read(Component& c, Fields& f) const = 0;
    virtual void Copy(const Component& from, Component& to, const CloneMap& map) const = 0;
    virtual Reference Refer(const Component&) const { return {Reference::Kind::Value, {}}; }
    // The main name first, then older names it is also read from (the main name wins).
    std::vector<const char*> names;
    // Reads the value under each name in turn, older names first.
    template <class V>
    void ReadValue(Fields& f, V& v) const {
      for (size_t i = names.size(); i-- > 0;) f.Get(names[i], v);
    }
    bool Named(const Fields& f) const {
      for (const char* n : names)
        if (f.Has(n)) return true;
      return false;
    }
  };
  template <class C, class V>
  struct MemberEntry;
  template <class C, class G, class S>
  struct AccessorEntry;
  template <class C>
  struct AfterEntry;

  std::vector<std::shared_ptr<Entry>> entries_;
};

template <class C, class V>
struct FieldTable::MemberEntry final : FieldTable::Entry {
  explicit MemberEntry(V C::*m) : member(m) {}
  void Read(Component& c, Fields& f) const override {
    V& v = static_cast<C&>(c).*member;
    if constexpr (std::is_same_v<V, Ref<GameObject>>) {
      f.GetObject(names.front(), v);
    } else if constexpr (std::is_same_v<V, std::vector<Ref<GameObject>>>) {
      f.GetObjects(names.front(), v);
    } else if constexpr (fields::IsRef<V>::value) {
      f.GetRef(names.front(), v);
    } else if constexpr (fields::IsRefList<V>::value) {
      f.GetRefs(names.front(), v);
    } else {
      ReadValue(f, v);
    }
  }
  void Copy(const Component& from, Component& to, const CloneMap& map) const override {
    const V& src = static_cast<const C&>(from).*member;
    V& dst = static_cast<C&>(to).*member;
    if constexpr (fields::IsRef<V>::value) {
      dst = map.Map(src);
    } else if constexpr (fields::IsRefList<V>::value) {
      dst.clear();
      for (const auto& r : src) dst.push_back(map.Map(r));
    } else {
      dst = src;
    }
  }
  Reference Refer(const Component& c) const override {
    const V& v = static_cast<const C&>(c).*member;
    Reference r;
    if constexpr (fields::IsRef<V>::value) {
      r.kind = Reference::Kind::Single;
      r.targets.push_back(v.get());
    } else if constexpr (fields::IsRefList<V>::value) {
      r.kind = Reference::Kind::List;
      for (const auto& ref : v) r.targets.push_back(ref.get());
    } else {
      r.kind = Reference::Kind::Value;
    }
    return r;
  }
  V C::*member;
};

template <class C, class G, class S>
struct FieldTable::AccessorEntry final : FieldTable::Entry {
  using V = std::remove_cvref_t<std::invoke_result_t<G, const C&>>;
  AccessorEntry(G g, S s) : get(g), set(s) {}
  void Read(Component& c, Fields& f) const override {
    if (!Named(f)) return;
    C& obj = static_cast<C&>(c);
    V v = (obj.*get)();
    ReadValue(f, v);
    (obj.*set)(std::move(v));
  }
  void Copy(const Component& from, Component& to, const CloneMap&) const override {
    (static_cast<C&>(to).*set)((static_cast<const C&>(from).*get)());
  }
  G get;
  S set;
};

template <class C>
struct FieldTable::AfterEntry final : FieldTable::Entry {
  explicit AfterEntry(void (C::*f)()) : fn(f) {}
  void Read(Component& c, Fields&) const override { (static_cast<C&>(c).*fn)(); }
  void Copy(const Component&, Component& to, const CloneMap&) const override { (static_cast<C&>(to).*fn)(); }
  void (C::*fn)();
};

template <class C>
class FieldTable::Builder {
  static_assert(std::is_base_of_v<Component, C>);

 public:
  // The fields of a base class's table, at this place in the order.
  Builder& Include(const FieldTable& base) {
    for (const auto& e : base.entries_) table_.entries_.push_back(e);
    return *this;
  }
  // A member of C (or of a base of C): a value, a Ref<GameObject> or Ref<Component type>, or a
  // list of either.
  template <class V, class B>
    requires std::is_base_of_v<B, C>
  Builder& Field(const char* name, V B::*member) {
    auto e = std::make_shared<MemberEntry<B, V>>(member);
    e->names.push_back(name);
    table_.entries_.push_back(std::move(e));
    return *this;
  }
  // A value read and written through its getter and setter (which keep caches in step).
  template <class G, class S>
  Builder& Field(const char* name, G getter, S setter) {
    using B = ClassOf<S>;
    static_assert(std::is_base_of_v<B, C>);
    auto e = std::make_shared<AccessorEntry<B, G, S>>(getter, setter);
    e->names.push_back(name);
    table_.entries_.push_back(std::move(e));
    return *this;
  }
  // An older name the value field just described is also read from; the field's own name wins.
  Builder& Alias(const char* older) {
    table_.entries_.back()->names.push_back(older);
    return *this;
  }
  // Runs after the fields were read or copied, to keep them consistent (a range in order, a
  // layout marked for a new run).
  template <class B>
    requires std::is_base_of_v<B, C>
  Builder& After(void (B::*fn)()) {
    table_.entries_.push_back(std::make_shared<AfterEntry<B>>(fn));
    return *this;
  }

  operator FieldTable() const { return table_; }

 private:
  template <class S>
  struct SetterClass;
  template <class B, class A>
  struct SetterClass<void (B::*)(A)> {
    using type = B;
  };
  template <class S>
  using ClassOf = typename SetterClass<S>::type;

  FieldTable table_;
};

template <class C>
FieldTable::Builder<C> FieldTable::Of() {
  return Builder<C>();
}

}  // namespace engine
