#pragma once
// What a component's header needs to say that it describes itself, without
// the JSON library or the builder's templates: those are for the .cpp file
// that defines `describe` (platform/type_builder.hpp).
//
//   static void describe(TypeBuilder<GameController>& t);
#include <nlohmann/json_fwd.hpp>

namespace zd {

using Json = nlohmann::json;

class Resolver;
struct TypeInfo;
class TypeRegistry;
template <class T>
class TypeBuilder;

// A field value's scene-data form: decode and encode through `Json`.
// Specialisations may be declared in light headers and defined in a .cpp.
template <class T, class = void>
struct Codec;

// Enumerations name their values for scene data by specialising this.
template <class E>
struct EnumNames;

}  // namespace zd
