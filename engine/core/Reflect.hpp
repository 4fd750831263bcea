// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How components show their fields and public operations to the automation protocol.
//
//   void GameplayHandler::Describe(Reflector& r) {
//       VELORA_FIELDS(r, coinsText, raceButton);  // each member under its own name
//       r.Field("wait", wait.waitTime);           // a name that is not the member's
//       r.Flatten(record);                        // a held record's fields at this level
//       r.Method("UpdateCoins", &GameplayHandler::UpdateCoins);
//   }
//
// Plain values convert as they are, enums as numbers, objects and components as their
// paths (handles too: null once the target is gone), lists as arrays, and records (types with
// a Describe) as objects of their fields.
#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Value.hpp"

namespace velora {

// Turns C++ members and methods into named entries that can be read, written and called through
// Value. A type's Describe calls Field, Computed and Method on a Reflector, which wraps each in
// closures and passes them to the virtual AddField and AddMethod. The closures convert with
// ToValue and FromValue, which pick a branch by type at compile time. Records nest: ToValue runs
// their Describe against a RecordCollector, which reads each field at once into an object.
class Reflector;

namespace reflect {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
// Components are excluded although they have a Describe too: they are shown as paths, and
// expanding them as records could follow references from one to the next.
template <class T>
concept Record = requires(T& t, Reflector& r) {
    t.Describe(r);
}
&&!std::derived_from<T, Component>;
template <class T>
concept SelfValued = requires(const T& t) {
    { t.ToValue() } -> std::convertible_to<Value>;
};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};
// Matched by shape, not by name: a type with element_type and get() passes.
template <class T>
concept UniquePtr = requires(const T& t) {
    typename T::element_type;
    t.get();
};

// The first name of a comma-separated list, trimmed; `names` keeps the rest.
inline std::string_view TakeName(std::string_view& names) {
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t comma = names.find(',');
    // Without a comma the length is npos, and substr then takes all that is left. From "coinsText,
    // raceButton" the first call returns "coinsText" and leaves " raceButton"; the second trims
    // the blank and leaves names empty.
    std::string_view name = names.substr(0, comma);
    names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
    // The search gives npos for a blank name; min clamps that to the size, so the name becomes
    // empty instead of being cut past its end.
    name.remove_prefix(std::min(name.find_first_not_of(kSpace), name.size()));
    name.remove_suffix(name.size() - (name.find_last_not_of(kSpace) + 1));
    return name;
}
}  // namespace reflect

// Registers each listed member under its own name, so the list is written once.
#define VELORA_FIELDS(r, ...) (r).Fields(#__VA_ARGS__, __VA_ARGS__)

// Declared ahead of Reflector because its templates call both, while the definitions need
// RecordCollector, which derives from Reflector.
template <class T>
Value ToValue(const T& v);
template <class T>
bool FromValue(const Value& in, T& out);

class Reflector {
  public:
    using Getter = std::function<Value()>;
    using Setter = std::function<bool(const Value&)>;
    using Caller =
        std::function<bool(const std::vector<Value>&, Value& result, std::string& error)>;

    // The owner may be null when only fields are collected, as RecordCollector does. Method binds
    // its calls to the owner, so a reflector that really runs them needs one.
    explicit Reflector(Component* owner = nullptr) : owner_(owner) {}
    virtual ~Reflector() = default;
    Component* owner() const { return owner_; }

    virtual void AddField(std::string_view name, Getter get, Setter set) = 0;
    virtual void AddMethod(std::string_view name, int arity, Caller call) = 0;

    template <class T>
    void Field(std::string_view name, T& ref) {
        // Both closures hold a reference to the member, not a copy, so they must not be used after
        // the described object is gone.
        AddField(
            name, [&ref] { return ToValue(ref); },
            [&ref](const Value& v) { return FromValue(v, ref); });
    }
    // `names` spells the members of `refs` in order, separated by commas (VELORA_FIELDS).
    template <class... T>
    void Fields(std::string_view names, T&... refs) {
        (Field(reflect::TakeName(names), refs), ...);
    }
    // A record's fields at this level, under the names the record gives them.
    template <reflect::Record T>
    void Flatten(T& record) {
        // The record writes into this same reflector, so no nested object appears and its names
        // share one level with the fields around it.
        record.Describe(*this);
    }
    // A computed, read-only field.
    template <class F>
    void Computed(std::string_view name, F get) {
        // The null setter marks the field as read-only, so an AddField that keeps setters must
        // test for it before calling.
        AddField(
            name, [get] { return ToValue(get()); }, nullptr);
    }

    template <class C, class R, class... A>
    void Method(std::string_view name, R (C::*fn)(A...)) {
        // The cast is unchecked: the owner has to be a C, which holds when a component describes
        // its own methods.
        C* self = static_cast<C*>(owner_);
        // Parameters are decayed, so one taken as const std::string& is held as a std::string that
        // lives through the call.
        Bind<R, std::decay_t<A>...>(
            name, [self, fn](std::decay_t<A>... a) -> R { return (self->*fn)(std::move(a)...); });
    }
    template <class F>
    void Method(std::string_view name, F fn) {
        // std::function deduces the signature from the callable, so fn needs a single,
        // non-template call operator.
        BindLambda(name, std::function(fn));
    }

  private:
    template <class R, class... A>
    void BindLambda(std::string_view name, std::function<R(A...)> fn) {
        Bind<R, std::decay_t<A>...>(name, std::move(fn));
    }

    template <class R, class... A, class F>
    void Bind(std::string_view name, F fn) {
        Component* owner = owner_;
        // The closure reads one entry of args per parameter without checking the size, so whoever
        // invokes it must first match args against the arity given here.
        AddMethod(name, sizeof...(A),
                  [owner, fn](const std::vector<Value>& args, Value& result, std::string& error) {
                      (void)owner;  // only a routine method uses it
                      // The values are default-constructed and then filled in, so each parameter
                      // type needs a default constructor.
                      std::tuple<A...> values;
                      bool ok = true;
                      std::size_t i = 0;
                      // The fold runs left to right and && stops converting at the first failure.
                      // Since i has already moved past that argument, it gives the position
                      // counted from 1: if the second of three fails, i is 2 and the message says
                      // "argument 2".
                      std::apply([&](auto&... v) { ((ok = ok && FromValue(args[i++], v)), ...); },
                                 values);
                      if (!ok) {
                          error = "argument " + std::to_string(i) +
                                  " has the wrong type or does not fit its parameter";
                          return false;
                      }
                      if constexpr (std::is_void_v<R>) {
                          std::apply(fn, std::move(values));
                      } else if constexpr (std::is_same_v<R, Routine>) {
                          // The routine is handed to the owner and result is left as it came: true
                          // here means the routine was handed over, not that it has finished.
                          owner->StartCoroutine(std::apply(fn, std::move(values)));
                      } else {
                          result = ToValue(std::apply(fn, std::move(values)));
                      }
                      return true;
                  });
    }

    Component* owner_;
};

// Collects a record's fields into an object value.
class RecordCollector final : public Reflector {
  public:
    Value result = Value::Object{};
    // The getter is called right away, while the record it refers to is still alive, and the
    // setter is dropped. Nothing collected keeps a reference into the record.
    void AddField(std::string_view name, Getter get, Setter) override {
        result.set(std::string(name), get());
    }
    void AddMethod(std::string_view, int, Caller) override {}
};

std::string PathOf(const GameObject* o);
GameObject* ObjectAtPath(std::string_view path);

template <class T>
Value ToValue(const T& v) {
    using namespace reflect;
    // The order of the branches matters, as a type can fit several. bool must come before the
    // integral test or it would turn into a number, and text before the pointer test or a const
    // char* would be taken for a pointer to one character.
    if constexpr (std::is_same_v<T, Value>) {
        return v;
    } else if constexpr (SelfValued<T>) {
        return v.ToValue();
    } else if constexpr (std::is_same_v<T, bool>) {
        return v;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<long long>(v);
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<long long>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        return Value(v);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(v));
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return Value::Array{Value(v.x), Value(v.y), Value(v.z)};
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return Value::Array{v.x, v.y};
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return ToValue(QuaternionToEuler(v));
    } else if constexpr (std::is_same_v<T, Color>) {
        return Value::Array{v.r, v.g, v.b, v.a};
    } else if constexpr (IsHandle<T>::value) {
        // Goes on through the pointer branch, which turns a null target into a null value.
        return ToValue(v.get());
    } else if constexpr (std::is_pointer_v<T>) {
        using P = std::remove_cv_t<std::remove_pointer_t<T>>;
        // Tested before the kinds of pointer are told apart, so the branches below may
        // dereference. A component gives the path of its object, so two components on one object
        // give the same value.
        if (!v) return nullptr;
        if constexpr (std::is_same_v<P, GameObject>)
            return PathOf(v);
        else if constexpr (std::derived_from<P, Component>)
            return PathOf(v->gameObject());
        else
            return ToValue(*v);
    } else if constexpr (UniquePtr<T>) {
        return v ? ToValue(*v) : Value();
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        Value::Array out;
        for (const auto& e : v) out.push_back(ToValue(e));
        return out;
    } else if constexpr (Record<T>) {
        RecordCollector c;
        // Describe is not const because it hands out references for writing. The cast is needed to
        // call it here, where the collector only reads through them.
        const_cast<T&>(v).Describe(c);
        return c.result;
    } else {
        // The condition depends on T, so it fails only when this branch is instantiated for an
        // unsupported type, not whenever the header is included.
        static_assert(sizeof(T) == 0, "no conversion to Value for this type");
    }
}

template <class T>
bool FromValue(const Value& in, T& out) {
    // False means the value was refused. Except for a GameObject pointer whose path finds nothing,
    // out then keeps its old content.
    if constexpr (std::is_same_v<T, Value>) {
        out = in;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (in.isBool())
            out = in.asBool();
        else if (in.isNumber())
            out = in.asDouble() != 0;
        else
            return false;
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        // Only the range of the underlying type is checked, so a number that names no enumerator
        // is still accepted.
        const auto n = in.numberAs<std::underlying_type_t<T>>();
        if (n) out = static_cast<T>(*n);
        return n.has_value();
    } else if constexpr (std::is_arithmetic_v<T>) {
        // Refused rather than wrapped or narrowed: 2^40 into an int, 2.5 into an index.
        const auto n = in.numberAs<T>();
        if (n) out = *n;
        return n.has_value();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!in.isString()) return false;
        out = in.asString();
        return true;
    } else if constexpr (std::is_same_v<T, Vector3> || std::is_same_v<T, Vector2> ||
                         std::is_same_v<T, Color>) {
        constexpr int n = std::is_same_v<T, Vector2> ? 2 : std::is_same_v<T, Vector3> ? 3 : 4;
        // The length must match exactly: [1, 0, 0] is a Vector3 but is refused for a Color, which
        // needs its fourth number.
        if (!in.isArray() || static_cast<int>(in.asArray().size()) != n) return false;
        float f[4] = {0, 0, 0, 1};
        for (int i = 0; i < n; ++i) {
            const auto c = in.asArray()[i].numberAs<float>();
            // The numbers are gathered in f first, so a bad third one does not leave out half
            // written.
            if (!c) return false;
            f[i] = *c;
        }
        if constexpr (std::is_same_v<T, Vector2>)
            out = {f[0], f[1]};
        else if constexpr (std::is_same_v<T, Vector3>)
            out = {f[0], f[1], f[2]};
        else
            out = {f[0], f[1], f[2], f[3]};
        return true;
    } else if constexpr (std::is_same_v<T, GameObject*>) {
        // Null is a valid input and clears the reference, unlike a path that leads nowhere.
        if (in.isNull()) {
            out = nullptr;
            return true;
        }
        if (!in.isString()) return false;
        // The lookup result is stored before it is tested, so an unknown path leaves out null as
        // well as returning false.
        out = ObjectAtPath(in.asString());
        return out != nullptr;
    } else if constexpr (reflect::IsHandle<T>::value) {
        using Target = typename T::Target;
        GameObject* object = nullptr;
        if (!FromValue(in, object)) return false;
        if constexpr (std::is_same_v<Target, GameObject>) {
            out = object;
            return true;
        } else {
            Target* component = object ? object->GetComponent<Target>() : nullptr;
            // A null object passes and clears the handle; an object without the component is
            // refused and the handle stays as it was.
            if (object && !component) return false;  // the object holds no such component
            out = component;
            return true;
        }
    } else if constexpr (reflect::IsVector<T>::value) {
        if (!in.isArray()) return false;
        // Filled aside and moved in only when complete: if the third element fails, the old list
        // remains untouched.
        T tmp(in.asArray().size());
        for (std::size_t i = 0; i < tmp.size(); ++i)
            if (!FromValue(in.asArray()[i], tmp[i])) return false;
        out = std::move(tmp);
        return true;
    } else {
        // Quaternions, std::array, records and raw component pointers end up here, so Field can
        // show them but its setter refuses whatever it is given.
        return false;  // read-only through automation
    }
}

}  // namespace velora
