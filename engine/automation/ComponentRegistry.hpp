// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What `call` and `inspect` see of a component: the fields and operations it describes.
#include <string>
#include <vector>

#include "engine/core/Reflect.hpp"

namespace velora {

class ComponentRegistry final : public Reflector {
  public:
    struct FieldEntry {
        std::string name;
        Getter get;
        Setter set;
    };
    struct MethodEntry {
        std::string name;
        int arity;
        Caller call;
    };

    explicit ComponentRegistry(Component* c);
    void AddField(std::string_view name, Getter get, Setter set) override;
    void AddMethod(std::string_view name, int arity, Caller call) override;

    Value Fields() const;
    // Every operation as {name, arity}, so a client can find what it may call.
    Value Methods() const;
    // Tries every operation of that name and argument count; false with a reason otherwise.
    bool Call(const std::string& method, const std::vector<Value>& args, Value& result,
              std::string& error) const;

    // The component of that type on `object`, or the first one in the loaded scenes
    // (active objects first).
    static Component* Find(const std::string& typeName, GameObject* object);

  private:
    std::vector<FieldEntry> fields_;
    std::vector<MethodEntry> methods_;
};

}  // namespace velora
