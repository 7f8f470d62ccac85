// How each field value type reads from and writes to scene JSON.
#pragma once

#include <algorithm>
#include <cctype>
#include <concepts>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Color.h"
#include "engine/core/Json.h"
#include "engine/core/LoadContext.h"
#include "engine/core/LoadError.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/render/Sprite.h"

namespace groove {

// Converts field values between scene JSON and C++ types, picking the branch at compile time from
// the value's type. Read checks the JSON's shape and throws LoadError on a mismatch, asking the
// LoadContext for assets, objects and prefabs; Write produces JSON, Remap redirects references
// through a CloneMap, and Follow picks out a single reference. Lists recurse into the codec of
// their element type. A type that meets CustomValue is tested for first and supplies its own
// behaviour for everything but Follow.
class Component;
class GameObject;

namespace detail {
template <class T>
struct IsRef : std::false_type {};
// Target keeps the referenced type, which the codec needs for its casts from Object and Component.
template <class U>
struct IsRef<Ref<U>> : std::true_type {
  using Target = U;
};
template <class T>
struct IsVector : std::false_type {};
template <class U>
struct IsVector<std::vector<U>> : std::true_type {
  using Element = U;
};

GameObject* OwnerOf(Object* o);  // the object itself, or a component's object
const std::string& NameOf(Object* o);
const std::string& NameOfObject(GameObject* go);
Component* FindComponent(GameObject* go, Component* (*cast)(Component*));
std::string JsonTypeName(const Json& j);
// A JSON number as a float; throws LoadError when it does not fit one (a float
// of 1e39 would be infinity).
float FiniteFloat(const Json& j);
// Whether a number turns into a finite float: past the largest float plus half
// its spacing, it rounds to infinity (and NaN fits nothing). Readers of text
// that must write the float back as a number check with it.
bool FitsFloat(double v);
}  // namespace detail

// A value type can bring its own JSON form (a button's click entry, say) by
// having kTypeName, ReadJson, ToJson, kHasRefs and Remap.
template <class T>
concept CustomValue = requires(const T& v, T& m, const Json& j, LoadContext& ctx,
                               const CloneMap& map) {
  {T::kTypeName};
  T::ReadJson(j, m, ctx);
  { v.ToJson() } -> std::convertible_to<Json>;
  m.Remap(map);
};

// How one value type reads from and writes to JSON.
template <class T>
struct ValueCodec {
  // The order of the tests matters: bool is also an integral type, so it has to come before "int".
  // List names nest, so a vector of Vec2 reads "list of vec2". The final assertion depends on T,
  // so it fires only when a type without a codec is really used.
  static std::string TypeName() {
    if constexpr (CustomValue<T>)
      return T::kTypeName;
    else if constexpr (std::is_same_v<T, bool>)
      return "bool";
    else if constexpr (std::is_enum_v<T>)
      return "enum";
    else if constexpr (std::is_integral_v<T>)
      return "int";
    else if constexpr (std::is_floating_point_v<T>)
      return "float";
    else if constexpr (std::is_same_v<T, std::string>)
      return "string";
    else if constexpr (std::is_same_v<T, Vec2>)
      return "vec2";
    else if constexpr (std::is_same_v<T, Vec3>)
      return "vec3";
    else if constexpr (std::is_same_v<T, Color>)
      return "color";
    else if constexpr (std::is_same_v<T, Sprite>)
      return "sprite";
    else if constexpr (std::is_same_v<T, AudioClip>)
      return "audio clip";
    else if constexpr (detail::IsRef<T>::value)
      return "reference";
    else if constexpr (detail::IsVector<T>::value)
      return "list of " + ValueCodec<typename detail::IsVector<T>::Element>::TypeName();
    else
      static_assert(sizeof(T) == 0, "no codec for this field type");
  }

  static void Read(const Json& j, T& out, LoadContext& ctx) {
    // Always throws, so the code after each check can rely on the JSON having the right shape.
    auto wrong = [&] {
      throw LoadError("expected " + TypeName() + ", found " + detail::JsonTypeName(j));
    };
    if constexpr (CustomValue<T>) {
      T::ReadJson(j, out, ctx);
    } else if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) wrong();
      out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
      // A number written as 2.0 is stored as a float and is refused here, even though it is whole.
      if (!j.is_number_integer()) wrong();
      using Int = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                              std::type_identity<T>>::type;
      // The getter follows how the JSON stores the number, so a huge unsigned value is not taken
      // for a negative one before the test. For an 8-bit unsigned field both 256 and -1 fail. An
      // enum is held to the range of its underlying type, not to its named values.
      const bool fits = j.is_number_unsigned() ? std::in_range<Int>(j.get<unsigned long long>())
                                               : std::in_range<Int>(j.get<long long>());
      if (!fits)
        throw LoadError(j.dump() + " is out of range (" +
                        std::to_string(std::numeric_limits<Int>::min()) + " to " +
                        std::to_string(std::numeric_limits<Int>::max()) + ")");
      out = static_cast<T>(j.get<long long>());
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!j.is_number()) wrong();
      out = static_cast<T>(detail::FiniteFloat(j));
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!j.is_string()) wrong();
      out = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3>) {
      constexpr size_t n = std::is_same_v<T, Vec2> ? 2 : 3;
      // A Vec3 may leave out z, which then stays 0: [1, 2] reads as (1, 2, 0). A Vec2 takes
      // exactly two numbers.
      if (!j.is_array() || j.size() < 2 || j.size() > n) wrong();
      float v[3] = {0, 0, 0};
      for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) wrong();
        v[i] = detail::FiniteFloat(j[i]);
      }
      if constexpr (n == 2)
        out = Vec2{v[0], v[1]};
      else
        out = Vec3{v[0], v[1], v[2]};
    } else if constexpr (std::is_same_v<T, Color>) {
      ReadColor(j, out);
    } else if constexpr (std::is_same_v<T, Sprite>) {
      // Null clears the sprite, and Write emits null for an empty name, so "no sprite" survives a
      // round trip.
      if (j.is_null()) {
        out = {};
        return;
      }
      if (!j.is_string()) wrong();
      out.name = j.get<std::string>();
      out.id = 0;
      // Without an asset library the name is kept unchecked and the id stays 0. With one, the name
      // must exist before its id is looked up.
      if (AssetLibrary* assets = ctx.Assets()) {
        if (!assets->SpriteExists(out.name))
          throw LoadError("no sprite named \"" + out.name + "\"");
        out.id = assets->SpriteId(out.name);
      }
    } else if constexpr (std::is_same_v<T, AudioClip>) {
      if (j.is_null()) {
        out = {};
        return;
      }
      if (!j.is_string()) wrong();
      out.name = j.get<std::string>();
      // This lookup is static, so unlike the sprite check it runs whether or not the context has
      // an asset library.
      if (!AssetLibrary::ClipExists(out.name))
        throw LoadError("no audio clip named \"" + out.name + "\"");
    } else if constexpr (detail::IsRef<T>::value) {
      using Target = typename detail::IsRef<T>::Target;
      if (j.is_null()) {
        out = nullptr;
        return;
      }
      GameObject* go = nullptr;
      // "ref" is tested first, so it wins if an object holds both keys. Only the prefab form looks
      // at "copiesReady".
      if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
        go = ctx.ResolveObject(j["ref"].get<std::string>());
      } else if (j.is_object() && j.contains("prefab") && j["prefab"].is_string()) {
        go = ctx.LoadPrefab(j["prefab"].get<std::string>());
        if (j.contains("copiesReady")) ctx.KeepCopiesReady(*go, j["copiesReady"]);
      } else {
        throw LoadError("expected a reference {\"ref\": ID} or {\"prefab\": PATH}, found " +
                        detail::JsonTypeName(j));
      }
      if constexpr (std::is_same_v<Target, GameObject>) {
        out = go;
      } else {
        // The dynamic_cast lets a reference to a base type match a derived component. A null
        // object finds nothing and so ends in the error below, with an empty name.
        Component* c = detail::FindComponent(
            go, [](Component* x) -> Component* { return dynamic_cast<Target*>(x); });
        if (!c)
          throw LoadError("object \"" + detail::NameOfObject(go) +
                          "\" has no component of the referenced type");
        // A static_cast is enough, since the search has already proved that this component is a
        // Target.
        out = static_cast<Target*>(c);
      }
    } else if constexpr (detail::IsVector<T>::value) {
      using E = typename detail::IsVector<T>::Element;
      if (!j.is_array()) wrong();
      // Clearing before the resize makes every element start from its default, so nothing from the
      // earlier list shows through.
      out.clear();
      out.resize(j.size());
      for (size_t i = 0; i < j.size(); ++i) {
        try {
          // Elements of a vector<bool> are proxies that cannot bind to the bool& Read takes, so
          // the value goes through a local.
          if constexpr (std::is_same_v<E, bool>) {
            bool b = false;
            ValueCodec<bool>::Read(j[i], b, ctx);
            out[i] = b;
          } else {
            ValueCodec<E>::Read(j[i], out[i], ctx);
          }
        } catch (const LoadError& e) {
          // Each list level puts its index in front, so a bad entry in a nested list reports as
          // "[2]: [0]: expected int, found a string".
          throw LoadError("[" + std::to_string(i) + "]: " + e.what());
        }
      }
    }
  }

  static Json Write(const T& v) {
    if constexpr (CustomValue<T>)
      return v.ToJson();
    else if constexpr (std::is_enum_v<T>)
      return static_cast<long long>(v);
    else if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> ||
                       std::is_floating_point_v<T> || std::is_same_v<T, std::string>)
      return v;
    else if constexpr (std::is_same_v<T, Vec2>)
      return Json::array({v.x, v.y});
    else if constexpr (std::is_same_v<T, Vec3>)
      return Json::array({v.x, v.y, v.z});
    else if constexpr (std::is_same_v<T, Color>)
      return Json::array({v.r, v.g, v.b, v.a});
    else if constexpr (std::is_same_v<T, Sprite> || std::is_same_v<T, AudioClip>)
      return v.name.empty() ? Json(nullptr) : Json(v.name);
    else if constexpr (detail::IsRef<T>::value) {
      Object* o = v.get();
      return o ? Json(detail::NameOf(o)) : Json(nullptr);
    } else if constexpr (detail::IsVector<T>::value) {
      Json a = Json::array();
      for (const auto& e : v) {
        if constexpr (std::is_same_v<typename detail::IsVector<T>::Element, bool>)
          a.push_back(static_cast<bool>(e));
        else
          a.push_back(ValueCodec<typename detail::IsVector<T>::Element>::Write(e));
      }
      return a;
    }
  }

  // A list answers for its element type, however deep the nesting, so a vector of vectors of Ref
  // counts as having references.
  static constexpr bool kHasRefs = [] {
    if constexpr (CustomValue<T>)
      return T::kHasRefs;
    else if constexpr (detail::IsRef<T>::value)
      return true;
    else if constexpr (detail::IsVector<T>::value)
      return ValueCodec<typename detail::IsVector<T>::Element>::kHasRefs;
    else
      return false;
  }();

  static void Remap(T& v, const CloneMap& m) {
    if constexpr (CustomValue<T>) {
      v.Remap(m);
    } else if constexpr (detail::IsRef<T>::value) {
      using Target = typename detail::IsRef<T>::Target;
      // A null reference stays null and is not looked up. The cast is unchecked, so the map must
      // hand back an object of the referenced type.
      if (Object* o = v.get()) v = static_cast<Target*>(m.Map(o));
    } else if constexpr (detail::IsVector<T>::value) {
      // Settled at compile time, so a list of plain values is not walked at all.
      if constexpr (kHasRefs)
        for (auto& e : v) ValueCodec<typename detail::IsVector<T>::Element>::Remap(e, m);
    }
  }

  // A reference (or a list entry that is one) for the runner's field paths.
  static Object* Follow(const T& v, int index) {
    if constexpr (detail::IsRef<T>::value) {
      // A single reference has no entries, so it answers only when the index is negative, meaning
      // none was given.
      return index < 0 ? v.get() : nullptr;
    } else if constexpr (detail::IsVector<T>::value) {
      // Only a direct list of references can answer, and only for an index within it; a list of
      // lists gives null.
      if constexpr (detail::IsRef<typename detail::IsVector<T>::Element>::value)
        if (index >= 0 && static_cast<size_t>(index) < v.size()) return v[index].get();
      return nullptr;
    } else {
      return nullptr;
    }
  }

 private:
  static void ReadColor(const Json& j, Color& out) {
    if (j.is_string()) {  // "#rrggbb" or "#rrggbbaa"
      std::string s = j.get<std::string>();
      // The size test keeps begin() + 1 valid for an empty string. Checking every digit up front
      // also means stoi below cannot throw or accept a sign or a space.
      const bool digits = s.size() > 1 && std::all_of(s.begin() + 1, s.end(), [](char c) {
                            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                          });
      if ((s.size() == 7 || s.size() == 9) && s[0] == '#' && digits) {
        // Reads two digits from position i and scales 0..255 to 0..1: "#ff8000" gives 1, 128/255
        // (about 0.502) and 0, with alpha 1 because the string has only seven characters.
        auto hex = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.f; };
        out = Color{hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f};
        return;
      }
      throw LoadError("expected a colour \"#rrggbb[aa]\" or [r, g, b, a], found \"" + s + "\"");
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4)
      throw LoadError("expected a colour \"#rrggbb[aa]\" or [r, g, b, a], found " +
                      detail::JsonTypeName(j));
    // Starting from 1 makes a three-number colour opaque: [0.2, 0.4, 0.6] gets alpha 1. Numbers
    // are stored as given, without clamping to 0..1.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) throw LoadError("expected numbers in a colour");
      v[i] = detail::FiniteFloat(j[i]);
    }
    out = Color{v[0], v[1], v[2], v[3]};
  }
};

}  // namespace groove
