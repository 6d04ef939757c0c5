#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Math.hpp"

namespace engine {

struct Operation {
    std::string name;
    std::function<void(Component&)> run;
    // Asked when content that calls the operation has loaded, of each component the call would
    // reach there: what is wrong with calling it (an empty answer: nothing). Optional.
    std::function<std::string(const Component&)> check;
};

struct FieldBinding {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<nlohmann::json(const Component&)> write;
};

// What content may do with one component type: make it, set its fields, call its operations.
class ComponentType {
public:
    std::string name;
    std::function<Component&(GameObject&)> add;
    std::function<void(const GameObject&, std::vector<Component*>&)> findAll;
    std::vector<FieldBinding> fields;
    std::vector<Operation> operations;
    // Operations that content names rather than code (a spawner has one per entry of its
    // catalogue): the operation called `name`, or nullptr when content has none of that name.
    std::function<const Operation*(const std::string& name, LoadContext& ctx)> contentOperation;
    // For a type that places things: the operation that places `what` (one of its operations or
    // a template) at a world position. Fails through ctx for a thing it cannot place.
    std::function<Operation(const std::string& what, Vec3 at, LoadContext& ctx)> placing;

    const FieldBinding* field(const std::string& n) const;
    const Operation* operation(const std::string& n) const;
    // The code's operation of that name, else content's.
    const Operation* operation(const std::string& n, LoadContext& ctx) const;
    nlohmann::json dump(const Component& c) const;
};

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    // C is T or a base of T, so inherited fields bind too.
    template <class M, class C>
    ComponentTypeBuilder& field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        type_.fields.push_back({name,
                                [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                    FieldCodec<M>::read(j, static_cast<T&>(c).*member, ctx);
                                },
                                [member](const Component& c) {
                                    return FieldCodec<M>::write(static_cast<const T&>(c).*member);
                                }});
        return *this;
    }
    // A field whose value also settles something about the object it is set on while the file
    // loads (a record entry found by the object's tag): `loaded` runs once the value is read and
    // fails through ctx for an object the value does not fit.
    template <class M, class C>
    ComponentTypeBuilder& field(const std::string& name, M C::*member, void (*loaded)(T&, LoadContext&)) {
        field(name, member);
        auto read = std::move(type_.fields.back().read);
        type_.fields.back().read = [read, loaded](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            read(c, j, ctx);
            loaded(static_cast<T&>(c), ctx);
        };
        return *this;
    }
    // A field set through a function, for values that need work when they change.
    template <class M, class C>
    ComponentTypeBuilder& property(const std::string& name, M (C::*getter)() const, void (C::*setter)(M)) {
        static_assert(std::is_base_of_v<C, T>);
        using V = std::decay_t<M>;
        type_.fields.push_back({name,
                                [setter](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                    V v{};
                                    FieldCodec<V>::read(j, v, ctx);
                                    (static_cast<T&>(c).*setter)(v);
                                },
                                [getter](const Component& c) {
                                    return FieldCodec<V>::write((static_cast<const T&>(c).*getter)());
                                }});
        return *this;
    }
    template <class C>
    ComponentTypeBuilder& op(const std::string& name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        type_.operations.push_back({name, [fn](Component& c) { (static_cast<T&>(c).*fn)(); }, {}});
        return *this;
    }

    // An operation that a function of the component runs, with a check of the call's target made
    // when the content that calls it loads (for families of operations that differ by a number).
    ComponentTypeBuilder& op(const std::string& name, std::function<void(T&)> fn,
                             std::function<std::string(const T&)> check) {
        type_.operations.push_back({name, [fn](Component& c) { fn(static_cast<T&>(c)); },
                                    [check](const Component& c) { return check(static_cast<const T&>(c)); }});
        return *this;
    }
    ComponentTypeBuilder& contentOperations(decltype(ComponentType::contentOperation) fn) {
        type_.contentOperation = std::move(fn);
        return *this;
    }
    ComponentTypeBuilder& places(decltype(ComponentType::placing) fn) {
        type_.placing = std::move(fn);
        return *this;
    }

private:
    ComponentType& type_;
};

// Every component type that content can name, process-wide.
class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    template <class T>
    ComponentTypeBuilder<T> add(const std::string& name) {
        auto type = std::make_unique<ComponentType>();
        type->name = name;
        type->add = [](GameObject& o) -> Component& { return o.add<T>(); };
        type->findAll = [](const GameObject& o, std::vector<Component*>& out) {
            for (const auto& c : o.components())
                if (dynamic_cast<T*>(c.get())) out.push_back(c.get());
        };
        auto& ref = *type;
        types_[name] = std::move(type);
        return ComponentTypeBuilder<T>(ref);
    }
    const ComponentType* find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::unique_ptr<ComponentType>> types_;
};

}  // namespace engine
