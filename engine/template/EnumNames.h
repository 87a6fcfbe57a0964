#pragma once
// The names an enumeration takes in templates ("MiddleCenter"), written once beside the enum:
//
//   template <> struct EnumNames<TextAnchor> {
//     static constexpr const char* names[] = {"UpperLeft", "UpperCenter", ...};  // in value order
//   };
//
// An enum without names is read from its number only. Saved records always use the number.
#include <type_traits>

namespace engine {

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

}  // namespace engine
