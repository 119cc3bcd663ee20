/*
 * Converts field values between JSON and C++ types, with a FieldCodec specialisation chosen at
 * compile time by the field's type. Read checks the kind of JSON before taking the value and
 * reports a mismatch through the context; the list codec calls the codec of its element, so types
 * nest. References to objects and components are resolved later through ctx.Defer, so the field
 * being read must stay at its address until then. Write gives the JSON of a value, with null for
 * an empty reference.
 */
#pragma once

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vec2.hpp"
#include "platform/core/vec3.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_context.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

using Json = nlohmann::json;

// How a field type is read from a data file and written to a trace. Specialise it for new field types:
//   static void Read(const Json&, T&, LoadContext&);   // throws through ctx.Expected / ctx.Fail
//   static Json Write(const T&);
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& v, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Expected("true or false", j);
        v = j.get<bool>();
    }
    static Json Write(bool v) { return v; }
};

template <>
struct FieldCodec<int> {
    static void Read(const Json& j, int& v, LoadContext& ctx) {
        if (!j.is_number_integer()) ctx.Expected("a whole number", j);
        // Taken in 64 bits first, so that 3000000000 is seen to be out of range and refused, not
        // narrowed to some other int. A number written 3.0 is refused above, as the parser stores
        // it as floating point.
        auto n = j.get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            ctx.Expected("a 32-bit whole number", j);
        v = static_cast<int>(n);
    }
    static Json Write(int v) { return v; }
};

template <>
struct FieldCodec<float> {
    static void Read(const Json& j, float& v, LoadContext& ctx) {
        // Whole numbers pass too: 3 is read as 3.0.
        if (!j.is_number()) ctx.Expected("a number", j);
        v = j.get<float>();
    }
    static Json Write(float v) { return v; }
};

template <>
struct FieldCodec<double> {
    static void Read(const Json& j, double& v, LoadContext& ctx) {
        if (!j.is_number()) ctx.Expected("a number", j);
        v = j.get<double>();
    }
    static Json Write(double v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string()) ctx.Expected("a string", j);
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};

namespace detail {
// Returns between `min` and `max` floats, so a caller may index the first `min` freely and must
// look at the size before going further. One element that is not a number refuses the whole list,
// reported with `what`.
inline std::vector<float> ReadNumbers(const Json& j, std::size_t min, std::size_t max, const char* what,
                                      LoadContext& ctx) {
    if (!j.is_array() || j.size() < min || j.size() > max) ctx.Expected(what, j);
    std::vector<float> out;
    for (auto& e : j) {
        if (!e.is_number()) ctx.Expected(what, j);
        out.push_back(e.get<float>());
    }
    return out;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static void Read(const Json& j, Vec2& v, LoadContext& ctx) {
        auto n = detail::ReadNumbers(j, 2, 2, "[x, y]", ctx);
        v = {n[0], n[1]};
    }
    static Json Write(Vec2 v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
    static void Read(const Json& j, Vec3& v, LoadContext& ctx) {
        auto n = detail::ReadNumbers(j, 2, 3, "[x, y] or [x, y, z]", ctx);
        // [4, 5] becomes (4, 5, 0).
        v = {n[0], n[1], n.size() > 2 ? n[2] : 0.0f};
    }
    static Json Write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};

// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& v, LoadContext& ctx);
    static Json Write(const Color& v);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) ctx.Expected("a list", j);
        v.clear();
        // Sized once, before the elements are read: a codec such as that of Ref keeps the address
        // of v[i] for its deferred step, and growing the list in between could move the elements.
        // After the clear, each element starts from its default value, not from what the list
        // held.
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            auto scope = ctx.Enter(i);
            FieldCodec<T>::Read(j[i], v[i], ctx);
        }
    }
    static Json Write(const std::vector<T>& v) {
        Json out = Json::array();
        for (auto& e : v) out.push_back(FieldCodec<T>::Write(e));
        return out;
    }
};

// An object of the same file by path "#Root/Child", or null.
template <>
struct FieldCodec<Ref<GameObject>> {
    static void Read(const Json& j, Ref<GameObject>& v, LoadContext& ctx) {
        if (j.is_null()) return v.reset();
        if (!j.is_string()) ctx.Expected("an object path \"#Root/Child\" or null", j);
        std::string path = j.get<std::string>();
        // The object may not exist yet, so the lookup waits. `path` is copied because the local
        // string is gone by then; `v` and `ctx` are held by reference and have to outlive the
        // wait.
        ctx.Defer([&v, &ctx, path] { v = &ctx.ResolveObject(path); });
    }
    static Json Write(const Ref<GameObject>& v) { return v ? Json(v->Path()) : Json(nullptr); }
};

// A component of type T on the object at the path.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) return v.reset();
        if (!j.is_string()) ctx.Expected("an object path \"#Root/Child\" or null", j);
        std::string path = j.get<std::string>();
        ctx.Defer([&v, &ctx, path] {
            T* found = ctx.ResolveObject(path).template GetComponent<T>();
            // An object without a T fails the load here, so the reference is not quietly left
            // empty.
            if (!found) ctx.Fail("expected an object with the wanted component at \"" + path + "\"");
            v = found;
        });
    }
    static Json Write(const Ref<T>& v) { return v ? Json(v->gameObject().Path()) : Json(nullptr); }
};

// An asset of the assets folder by relative path, or null.
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::void_t<decltype(&A::AssetPath)>> {
    using Loaded = std::remove_const_t<A>;
    static void Read(const Json& j, std::shared_ptr<A>& v, LoadContext& ctx) {
        if (j.is_null()) return v.reset();
        if (!j.is_string()) ctx.Expected("an asset path such as \"sprites/name.svg\" or null", j);
        const std::string& path = j.get_ref<const std::string&>();
        try {
            // Loads by the type without const, so a field of shared_ptr<const X> asks for X and
            // the result converts back.
            v = ctx.assets.Load<Loaded>(path);
        } catch (const std::exception& e) {
            ctx.FailOnAsset(path, e);
        }
    }
    static Json Write(const std::shared_ptr<A>& v) { return v ? Json(v->AssetPath()) : Json(nullptr); }
};

// Enumerations list their names: template <> struct EnumNames<Kind> { static constexpr const char* names[] = {...}; };
template <class E>
struct EnumNames;

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    // The position of a name in EnumNames is taken as the enumerator's value, so the enumerators
    // must run from 0 in the order of the names: with names "Left", "Right", the text "Right"
    // gives 1. JSON that is not a string matches no name and ends at the message listing them all.
    static void Read(const Json& j, E& v, LoadContext& ctx) {
        std::string all;
        int i = 0;
        for (const char* name : EnumNames<E>::names) {
            if (j.is_string() && j.get<std::string>() == name) {
                v = static_cast<E>(i);
                return;
            }
            all += (i++ ? ", " : "") + std::string("\"") + name + "\"";
        }
        ctx.Expected("one of " + all, j);
    }
    static Json Write(E v) { return EnumNames<E>::names[static_cast<int>(v)]; }
};

}  // namespace platform
