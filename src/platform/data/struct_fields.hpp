#pragma once

#include "platform/data/field_check.hpp"
#include "platform/data/field_codec.hpp"
#include "platform/data/json_text.hpp"
#include "platform/data/known_keys.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace platform {

// The fields of a value type that data files hold (a sound entry, a text gradient, a language file),
// listed once in the type's own `static void Describe(StructFields<S>&)`, as a component lists its own:
//   s.Name("Sound").Required("name", &Sound::name).Field("clip", &Sound::clip).State("source", &Sound::source);
//   s.Field("volume", &AudioMixerGroup::volume, UnitInterval());   // keeping a rule (field_check.hpp)
// FieldCodec<S> then reads an object of those keys and writes one back for traces. A key that is not
// listed, a missing required one, run-time state, a value of the wrong kind and a value that breaks its
// field's rule are load errors worded as for a component's fields, at the key's JSON path.
template <class S>
class StructFields {
public:
    // The one table of S, built from S::Describe on first use.
    static const StructFields& Of() {
        static const StructFields table = [] {
            StructFields t;
            S::Describe(t);
            return t;
        }();
        return table;
    }

    // The type's name in messages: "unknown key "gain" of AudioMixerGroup; ...".
    StructFields& Name(std::string name) {
        typeName = std::move(name);
        return *this;
    }
    // Set from files when present.
    template <class F>
    StructFields& Field(std::string key, F S::*member) {
        return Add(std::move(key), member, Kind::Optional, std::nullopt);
    }
    template <class F>
    StructFields& Field(std::string key, F S::*member, FieldCheck<F> check) {
        return Add(std::move(key), member, Kind::Optional, std::move(check));
    }
    // Set from files, and a file must give it.
    template <class F>
    StructFields& Required(std::string key, F S::*member) {
        return Add(std::move(key), member, Kind::Required, std::nullopt);
    }
    template <class F>
    StructFields& Required(std::string key, F S::*member, FieldCheck<F> check) {
        return Add(std::move(key), member, Kind::Required, std::move(check));
    }
    // Written to traces, never read from files.
    template <class F>
    StructFields& State(std::string key, F S::*member) {
        return Add(std::move(key), member, Kind::State, std::nullopt);
    }

    void Read(const Json& j, S& v, LoadContext& ctx) const {
        if (!j.is_object()) ctx.Expected("an object of " + typeName + " keys (" + SettableKeys() + ")", j);
        for (auto& [key, value] : j.items()) {
            auto scope = ctx.Enter(key);
            const Entry* entry = Find(key);
            if (!entry) ctx.Fail(UnknownKey(key, typeName, SettableKeys()));
            if (entry->kind == Kind::State) ctx.Fail(RunTimeState(key, typeName));
            entry->read(value, v, ctx);
        }
        for (const Entry& entry : entries)
            if (entry.kind == Kind::Required && !j.contains(entry.key)) ctx.Fail(MissingKey(entry.key, typeName));
    }

    Json Write(const S& v) const {
        Json out = Json::object();
        for (const Entry& entry : entries) out[entry.key] = entry.write(v);
        return out;
    }

    // Whether files may set `key`.
    bool Settable(std::string_view key) const {
        const Entry* entry = Find(key);
        return entry && entry->kind != Kind::State;
    }
    // The field of `v` listed under `key`, or null when there is none or it is not an F.
    template <class F>
    const F* Member(const S& v, std::string_view key) const {
        const Entry* entry = Find(key);
        if (!entry || entry->type != std::type_index(typeid(F))) return nullptr;
        return static_cast<const F*>(entry->address(v));
    }

private:
    enum class Kind { Optional, Required, State };
    struct Entry {
        std::string key;
        Kind kind;
        std::type_index type;
        std::function<void(const Json&, S&, LoadContext&)> read;
        std::function<Json(const S&)> write;
        std::function<const void*(const S&)> address;
    };

    template <class F>
    StructFields& Add(std::string key, F S::*member, Kind kind, std::optional<FieldCheck<std::type_identity_t<F>>> check) {
        entries.push_back({std::move(key), kind, std::type_index(typeid(F)),
                           [member, check = std::move(check)](const Json& j, S& v, LoadContext& ctx) {
                               FieldCodec<F>::Read(j, v.*member, ctx);
                               if (check && !check->accepts(v.*member)) ctx.Expected(check->expected, j);
                           },
                           [member](const S& v) { return FieldCodec<F>::Write(v.*member); },
                           [member](const S& v) -> const void* { return &(v.*member); }});
        return *this;
    }
    const Entry* Find(std::string_view key) const {
        auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == key; });
        return it == entries.end() ? nullptr : &*it;
    }
    std::string SettableKeys() const {
        std::vector<std::string> keys;
        for (const Entry& entry : entries)
            if (entry.kind != Kind::State) keys.push_back(entry.key);
        return KeyList(keys);
    }

    std::string typeName = "a value";
    std::vector<Entry> entries;
};

template <class S>
concept DescribedStruct = requires(StructFields<S>& fields) { S::Describe(fields); };

template <DescribedStruct S>
struct FieldCodec<S> {
    static void Read(const Json& j, S& v, LoadContext& ctx) { StructFields<S>::Of().Read(j, v, ctx); }
    static Json Write(const S& v) { return StructFields<S>::Of().Write(v); }
};

// Reads `v` from the whole text of the assets file `file`, one object of S's keys (a language file, a
// mixer group). Throws LoadError naming the file and the JSON path of what is wrong.
template <DescribedStruct S>
void ReadFileText(Assets& assets, std::string_view text, const std::string& file, S& v) {
    const Json j = ParseJsonText(text, file);
    LoadContext ctx(assets.world, assets, file);
    FieldCodec<S>::Read(j, v, ctx);
}

}  // namespace platform
