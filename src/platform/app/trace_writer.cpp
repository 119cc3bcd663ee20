#include "platform/app/trace_writer.hpp"

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/data/registry.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <typeindex>

namespace platform {

namespace {

using TraceJson = nlohmann::ordered_json;

// Fields are floats widened to double; written as is they read 0.20000000298023224. A value that
// is exactly a float is written in the float's shortest form instead, which reads back as that float.
void TidyNumbers(TraceJson& j) {
    if (j.is_number_float()) {
        double v = j.get<double>();
        float f = static_cast<float>(v);
        if (!std::isfinite(v) || static_cast<double>(f) != v) return;
        char text[32];
        auto [end, ec] = std::to_chars(text, text + sizeof text - 1, f);
        if (ec != std::errc()) return;
        *end = '\0';
        j = std::strtod(text, nullptr);
    } else if (j.is_structured()) {
        for (auto& element : j) TidyNumbers(element);
    }
}

// An ordered object is a vector of pairs with a const key, which a growing vector copies rather than
// moves, each value deep: room for every entry is made first.
void Reserve(TraceJson& object, std::size_t entries) { object.get_ptr<TraceJson::object_t*>()->reserve(entries); }

TraceJson FieldsOf(const Component& component, const RegisteredType& type) {
    TraceJson fields = TraceJson::object();
    Reserve(fields, type.fields.size());
    for (const FieldInfo& field : type.fields) fields[field.name] = TraceJson(field.write(component));
    return fields;
}

// Whether `path` is `top` or lies below it.
bool AtOrBelow(const std::string& path, const std::string& top) {
    return path.starts_with(top) && (path.size() == top.size() || path[top.size()] == '/');
}

bool StrictlyBelow(const std::string& path, const std::string& top) {
    return path.size() > top.size() && AtOrBelow(path, top);
}

// Whether `path` is one of `only` or lies below one, or is one of `alone`; everything is wanted when
// neither names a path.
bool Wanted(const std::string& path, const std::vector<std::string>& only, const std::vector<std::string>& alone) {
    if (only.empty() && alone.empty()) return true;
    if (std::any_of(only.begin(), only.end(), [&](const std::string& top) { return AtOrBelow(path, top); })) return true;
    return std::find(alone.begin(), alone.end(), path) != alone.end();
}

// Whether an object below `path` can be wanted: the walk leaves out the subtrees that cannot.
bool WantedBelow(const std::string& path, const std::vector<std::string>& only, const std::vector<std::string>& alone) {
    if (only.empty() && alone.empty()) return true;
    const auto leadsToOne = [&](const std::string& wanted) { return StrictlyBelow(wanted, path); };
    const auto withinOne = [&](const std::string& top) { return AtOrBelow(path, top); };
    return std::any_of(only.begin(), only.end(), withinOne) || std::any_of(only.begin(), only.end(), leadsToOne) ||
           std::any_of(alone.begin(), alone.end(), leadsToOne);
}

}  // namespace

TraceWriter::TraceWriter(const Registry& registry, const std::string& file, std::vector<std::string> only,
                         std::vector<std::string> alone)
    : registry(registry), only(std::move(only)), alone(std::move(alone)), out(file) {}

bool TraceWriter::Write(const World& world) {
    if (out.Failed()) return false;
    std::string line = Snapshot(world, registry, only, alone).dump();
    line += '\n';
    // Written out at once, so that a run that stops on an error leaves every frame before it.
    return out.Write(line);
}

TraceJson TraceWriter::Snapshot(const World& world, const Registry& registry, const std::vector<std::string>& only,
                                const std::vector<std::string>& alone) {
    TraceJson objects = TraceJson::array();
    for (const auto& object : world.Objects())
        if (!object->transform.parent()) AddObject(*object, object->name, registry, {only, alone}, objects);
    return {{"frame", world.time.frameCount},
            {"time", std::round(world.time.time * 1e6) / 1e6},
            {"scene", world.scenes.ActiveBuildIndex()},
            {"objects", std::move(objects)}};
}

void TraceWriter::AddObject(const GameObject& object, const std::string& path, const Registry& registry,
                            Selection wanted, TraceJson& objects) {
    if (object.IsDestroyed()) return;
    if (Wanted(path, wanted.only, wanted.alone)) objects.push_back(Entry(object, path, registry));
    if (!WantedBelow(path, wanted.only, wanted.alone)) return;
    for (Transform* child : object.transform.children()) {
        const GameObject& below = child->gameObject();
        AddObject(below, path + "/" + below.name, registry, wanted, objects);
    }
}

TraceJson TraceWriter::Entry(const GameObject& object, std::string path, const Registry& registry) {
    TraceJson components = TraceJson::object();
    Reserve(components, object.Components().size());
    std::map<std::type_index, int> copies;
    for (const auto& component : object.Components()) {
        const Component& instance = *component;
        const RegisteredType* type = registry.Find(std::type_index(typeid(instance)));
        if (!type) continue;
        int copy = ++copies[type->type];
        std::string key = copy == 1 ? type->name : type->name + "#" + std::to_string(copy);
        components[key] = FieldsOf(*component, *type);
    }
    Vec3 p = object.transform.position();
    TraceJson entry = {{"path", std::move(path)},
                  {"name", object.name},
                  {"tag", object.tag},
                  {"active", object.activeSelf()},
                  {"position", TraceJson::array({p.x, p.y, p.z})},
                  {"components", std::move(components)}};
    TidyNumbers(entry);
    return entry;
}

}  // namespace platform
