#pragma once

#include "platform/core/component_type.hpp"
#include "platform/data/config_sections.hpp"
#include "platform/data/registered_type.hpp"
#include "platform/data/type_builder.hpp"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

namespace platform {

// Every component type that data files may name, and every section of config.json. Each subsystem has
// one Register...(Registry&) list.
class Registry : public TypeDirectory {
public:
    ConfigSections& Sections() { return sections; }
    const ConfigSections& Sections() const { return sections; }

    // Registers T under `name`; T needs a default constructor and a static Describe(TypeBuilder<T>&).
    template <class T>
    RegisteredType& Add(std::string name) {
        if (byName.count(name)) throw std::logic_error("component type registered twice: " + name);
        auto type = std::make_unique<RegisteredType>(name, std::type_index(typeid(T)),
                                                     [] { return std::unique_ptr<Component>(Component::Make<T>()); });
        TypeBuilder<T> builder(*type);
        T::Describe(builder);
        RegisteredType& ref = *type;
        byType[ref.type] = &ref;
        byName[name] = std::move(type);
        return ref;
    }

    const RegisteredType* Find(std::type_index type) const override {
        auto it = byType.find(type);
        return it == byType.end() ? nullptr : it->second;
    }
    const RegisteredType* FindByName(std::string_view name) const override {
        auto it = byName.find(std::string(name));
        return it == byName.end() ? nullptr : it->second.get();
    }
    std::string Names() const;

private:
    std::map<std::string, std::unique_ptr<RegisteredType>> byName;
    std::map<std::type_index, const RegisteredType*> byType;
    ConfigSections sections;
};

}  // namespace platform
