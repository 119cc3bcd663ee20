#pragma once

#include "platform/data/field_codec.hpp"
#include "platform/data/known_keys.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The fields of a value type that data files hold (a sound entry, a text gradient, a language file),
// listed once in the type's own `static void Describe(StructFields<S>&)`, as a component lists its own:
//   s.Name("Sound").Required("name", &Sound::name).Field("clip", &Sound::clip).State("source", &Sound::source);
// FieldCodec<S> then reads an object of those keys and writes one back for traces. A key that is not
// listed, a missing required one, run-time state and a value of the wrong kind are load errors worded as
// for a component's fields, at the key's JSON path.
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
        return Add(std::move(key), member, Kind::Optional);
    }
    // Set from files, and a file must give it.
    template <class F>
    StructFields& Required(std::string key, F S::*member) {
        return Add(std::move(key), member, Kind::Required);
    }
    // Written to traces, never read from files.
    template <class F>
    StructFields& State(std::string key, F S::*member) {
        return Add(std::move(key), member, Kind::State);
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

private:
    enum class Kind { Optional, Required, State };
    struct Entry {
        std::string key;
        Kind kind;
        std::function<void(const Json&, S&, LoadContext&)> read;
        std::function<Json(const S&)> write;
    };

    template <class F>
    StructFields& Add(std::string key, F S::*member, Kind kind) {
        entries.push_back({std::move(key), kind,
                           [member](const Json& j, S& v, LoadContext& ctx) { FieldCodec<F>::Read(j, v.*member, ctx); },
                           [member](const S& v) { return FieldCodec<F>::Write(v.*member); }});
        return *this;
    }
    const Entry* Find(const std::string& key) const {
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

}  // namespace platform
