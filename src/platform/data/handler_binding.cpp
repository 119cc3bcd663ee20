/*
 * Reads, writes and calls handler bindings. Read checks the shape and copies the names at once,
 * then defers the search for the target until objects can be resolved; that step finds a component
 * with the handler, fills in target and info, and reads the argument by the kind the handler
 * declares. Invoke then uses target and info without any lookup by name.
 */
#include "platform/data/handler_binding.hpp"

#include "platform/core/world.hpp"
#include "platform/data/known_keys.hpp"
#include "platform/data/registry.hpp"

namespace platform {

namespace {
const char* KindName(HandlerArgKind kind) {
    switch (kind) {
        case HandlerArgKind::None: return "no argument";
        case HandlerArgKind::Object: return "an object path";
        case HandlerArgKind::Int: return "a whole number";
        case HandlerArgKind::Float: return "a number";
        case HandlerArgKind::Bool: return "true or false";
        case HandlerArgKind::String: return "a string";
    }
    return "";
}

// Runs inside the deferred step, so an object path is resolved on the spot. A left-out argument
// arrives as null: required for None, allowed for Object, where v.arg keeps what it held, and
// refused for the other kinds.
void ReadArg(const Json& j, HandlerBinding& v, HandlerArgKind kind, LoadContext& ctx) {
    auto scope = ctx.Enter("arg");
    bool ok = true;
    switch (kind) {
        case HandlerArgKind::None: ok = j.is_null(); break;
        case HandlerArgKind::Object:
            if (j.is_null()) break;
            ok = j.is_string();
            if (ok) v.arg.value = Ref<GameObject>(&ctx.ResolveObject(j.get<std::string>()));
            break;
        case HandlerArgKind::Int:
            ok = j.is_number_integer();
            if (ok) v.arg.value = j.get<int>();
            break;
        case HandlerArgKind::Float:
            ok = j.is_number();
            if (ok) v.arg.value = j.get<float>();
            break;
        case HandlerArgKind::Bool:
            ok = j.is_boolean();
            if (ok) v.arg.value = j.get<bool>();
            break;
        case HandlerArgKind::String:
            ok = j.is_string();
            if (ok) v.arg.value = j.get<std::string>();
            break;
    }
    if (!ok) ctx.Expected(std::string(KindName(kind)) + " for handler " + v.handler, j);
}
}  // namespace

bool HandlerBinding::Invoke() const { return Invoke(arg); }

bool HandlerBinding::Invoke(const HandlerArg& a) const {
    Component* c = target.get();
    // info stays null until the deferred step has found the handler, so a binding not yet resolved
    // answers false as well.
    if (!c || !info) return false;
    info->call(*c, a);
    return true;
}

void FieldCodec<HandlerBinding>::Read(const Json& j, HandlerBinding& v, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("target") || !j.contains("handler"))
        ctx.Expected("a binding {\"target\": \"#Path\", \"handler\": \"Name\"}", j);
    RequireKnownKeys(j, {"target", "component", "handler", "arg"}, "a handler binding", ctx);
    // A target that is not a string becomes empty text here, so one check refuses both.
    std::string targetPath = j["target"].is_string() ? j["target"].get<std::string>() : "";
    if (targetPath.empty()) {
        auto scope = ctx.Enter("target");
        ctx.Expected("an object path \"#Root/Child\"", j["target"]);
    }
    if (!j["handler"].is_string()) {
        auto scope = ctx.Enter("handler");
        ctx.Expected("a handler name", j["handler"]);
    }
    v.handler = j["handler"].get<std::string>();
    v.component = j.value("component", "");
    Json arg = j.value("arg", Json());
    ctx.Defer([&v, &ctx, targetPath, arg] {
        GameObject& object = ctx.ResolveObject(targetPath);
        const TypeDirectory* types = ctx.world.types;
        for (auto& c : object.Components()) {
            const Component& instance = *c;
            auto* type = types ? dynamic_cast<const RegisteredType*>(types->Find(std::type_index(typeid(instance)))) : nullptr;
            // With no component named, the first one in the object's order that has the handler
            // wins; with a name, components of other types are passed over.
            if (!type || (!v.component.empty() && type->name != v.component)) continue;
            if (const HandlerInfo* info = type->FindHandler(v.handler)) {
                v.target = c.get();
                v.info = info;
                // Fills in a left-out name with the type found, so that Write gives it.
                v.component = type->name;
                ReadArg(arg, v, info->arg, ctx);
                return;
            }
        }
        // Reached when no component matched, which includes a world without a type directory.
        auto scope = ctx.Enter("handler");
        ctx.Fail("expected a handler of " + (v.component.empty() ? std::string("a component") : v.component) +
                 " on \"" + targetPath + "\", found none named \"" + v.handler + "\"");
    });
}

Json FieldCodec<HandlerBinding>::Write(const HandlerBinding& v) {
    Json out{{"target", v.target ? Json(v.target->gameObject().Path()) : Json(nullptr)},
             {"component", v.component},
             {"handler", v.handler}};
    return out;
}

}  // namespace platform
