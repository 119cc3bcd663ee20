/*
 * Fills a component type's tables of fields and handlers from typed member pointers, wrapping each
 * in functions that take a plain Component. A field's functions cast the component to T and hand
 * the member to its codec; a handler's function casts the same way, unpacks the argument and calls
 * the method. The casts are static and unchecked, so these functions must be given a component of
 * the type they were registered for.
 */
#pragma once

#include "platform/data/field_check.hpp"
#include "platform/data/field_codec.hpp"
#include "platform/data/registered_type.hpp"

#include <string>
#include <type_traits>

namespace platform {

// Describes a component type T, in T's own `static void Describe(TypeBuilder<T>&)`:
//   t.Field("speed", &Obstacle::speed);          // set from files, traced
//   t.Field("minTime", &Spawner::minTime, PositiveNumber());  // the same, keeping a rule (field_check.hpp)
//   t.State("health", &Player::health);          // traced only
//   t.Handler("MoveUP", &MovePlayer::MoveUP);    // callable from buttons, toggles, animation events, Invoke
// Field types are deduced from the member pointer through FieldCodec.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(RegisteredType& type) : type(type) {}

    template <class F, class Owner>
    TypeBuilder& Field(std::string name, F Owner::*member) {
        // Owner is deduced apart from T because a pointer to an inherited member has the base
        // class as its owner.
        static_assert(std::is_base_of_v<Owner, T>);
        type.fields.push_back(MakeField(std::move(name), member, true));
        return *this;
    }
    template <class F, class Owner>
    TypeBuilder& Field(std::string name, F Owner::*member, FieldCheck<F> check) {
        static_assert(std::is_base_of_v<Owner, T>);
        FieldInfo info = MakeField(std::move(name), member, true);
        // Replaces the plain reader from MakeField. The value is stored before it is checked, so a
        // refused one is already in the component when Expected throws.
        info.read = [member, check](Component& c, const Json& j, LoadContext& ctx) {
            F& value = static_cast<T&>(c).*member;
            FieldCodec<F>::Read(j, value, ctx);
            if (!check.accepts(value)) ctx.Expected(check.expected, j);
        };
        info.rule = check.expected;
        // Judges the component's present value without any JSON, which lets the loader test a
        // default that the file left alone.
        info.keepsRule = [member, accepts = check.accepts](const Component& c) {
            return accepts(static_cast<const T&>(c).*member);
        };
        type.fields.push_back(std::move(info));
        return *this;
    }
    template <class F, class Owner>
    TypeBuilder& State(std::string name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        // The entry gets a reader all the same; it is the settable flag that makes the scene
        // loader refuse the key.
        type.fields.push_back(MakeField(std::move(name), member, false));
        return *this;
    }

    template <class Owner>
    TypeBuilder& Handler(std::string name, void (Owner::*fn)()) {
        // Whatever argument is bound is ignored.
        return Add(std::move(name), HandlerArgKind::None, [fn](T& t, const HandlerArg&) { (t.*fn)(); });
    }
    template <class Owner>
    TypeBuilder& Handler(std::string name, void (Owner::*fn)(int)) {
        return Add(std::move(name), HandlerArgKind::Int, [fn](T& t, const HandlerArg& a) { (t.*fn)(Get<int>(a)); });
    }
    template <class Owner>
    TypeBuilder& Handler(std::string name, void (Owner::*fn)(float)) {
        return Add(std::move(name), HandlerArgKind::Float,
                   [fn](T& t, const HandlerArg& a) { (t.*fn)(Get<float>(a)); });
    }
    template <class Owner>
    TypeBuilder& Handler(std::string name, void (Owner::*fn)(bool)) {
        return Add(std::move(name), HandlerArgKind::Bool, [fn](T& t, const HandlerArg& a) { (t.*fn)(Get<bool>(a)); });
    }
    template <class Owner>
    TypeBuilder& Handler(std::string name, void (Owner::*fn)(std::string)) {
        return Add(std::move(name), HandlerArgKind::String,
                   [fn](T& t, const HandlerArg& a) { (t.*fn)(Get<std::string>(a)); });
    }
    template <class Owner>
    TypeBuilder& Handler(std::string name, void (Owner::*fn)(const std::string&)) {
        return Add(std::move(name), HandlerArgKind::String,
                   [fn](T& t, const HandlerArg& a) { (t.*fn)(Get<std::string>(a)); });
    }
    // An object argument: a GameObject*, or a component of the bound object (null when it has none).
    template <class Owner, class A>
    TypeBuilder& Handler(std::string name, void (Owner::*fn)(A*)) {
        return Add(std::move(name), HandlerArgKind::Object, [fn](T& t, const HandlerArg& a) {
            // Stays null when the argument holds no object reference. The method is called even
            // then, so it must accept null.
            GameObject* object = nullptr;
            if (auto* r = std::get_if<Ref<GameObject>>(&a.value)) object = r->get();
            if constexpr (std::is_same_v<A, GameObject>) {
                (t.*fn)(object);
            } else {
                (t.*fn)(object ? object->GetComponent<A>() : nullptr);
            }
        });
    }

private:
    // Gives the argument as a V. An int also serves a float handler, so 3 arrives as 3.0f, but not
    // the other way round: a float bound to an int handler arrives as 0. Any other mismatch
    // likewise gives the empty value of V.
    template <class V>
    static V Get(const HandlerArg& a) {
        if (auto* v = std::get_if<V>(&a.value)) return *v;
        if constexpr (std::is_same_v<V, float>)
            if (auto* i = std::get_if<int>(&a.value)) return static_cast<float>(*i);
        return V{};
    }
    // Leaves the rule and its test empty, which marks a field without a rule; the checked Field
    // fills them in afterwards.
    template <class F, class Owner>
    static FieldInfo MakeField(std::string name, F Owner::*member, bool settable) {
        FieldInfo info;
        info.name = std::move(name);
        info.settable = settable;
        info.read = [member](Component& c, const Json& j, LoadContext& ctx) {
            FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx);
        };
        info.write = [member](const Component& c) { return FieldCodec<F>::Write(static_cast<const T&>(c).*member); };
        return info;
    }
    template <class Fn>
    TypeBuilder& Add(std::string name, HandlerArgKind kind, Fn fn) {
        // Wraps the typed callable so that handlers of every argument kind fit in one list.
        type.handlers.push_back(
            {std::move(name), kind, [fn](Component& c, const HandlerArg& a) { fn(static_cast<T&>(c), a); }});
        return *this;
    }

    RegisteredType& type;
};

}  // namespace platform
