#pragma once
// Registration of component types: fields, message handlers and button-callable operations.
//
//   class Door : public platform::Behaviour {
//   public:
//       float openAngle = 90.0f;
//       platform::Handle<platform::Transform> hinge;
//       void PickUpItem();
//       static void reflect(platform::TypeBuilder<Door>& t) {
//           t.field("openAngle", &Door::openAngle).field("hinge", &Door::hinge);
//           t.message("PickUpItem", &Door::PickUpItem);
//       }
//   };
//   platform::registerType<Door>(registry, "Door");
//
// Field values in scene data: numbers, booleans, strings, [x, y(, z(, w))] vectors, colours as
// [r, g, b(, a)] or a colour name, rotations as Euler angles [x, y, z], layer masks as a number or
// a list of layers, "#id" / "#id/Child" / "#id:Type" references, "@template" references, asset
// names ("clip:shot"), and arrays of any of these.

#include "platform/data/FieldTraits.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/TypeInfo.hpp"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

namespace detail {

template <typename A>
A messageArgAs(const MessageArg& arg) {
    using D = std::remove_cvref_t<A>;
    if (const D* v = std::get_if<D>(&arg)) {
        return *v;
    }
    if constexpr (std::is_same_v<D, float>) {
        if (const int* i = std::get_if<int>(&arg)) {
            return static_cast<float>(*i);
        }
    } else if constexpr (std::is_same_v<D, int>) {
        if (const float* f = std::get_if<float>(&arg)) {
            return static_cast<int>(*f);
        }
    } else if constexpr (std::is_same_v<D, GameObject*>) {
        if (const auto* h = std::get_if<Handle<GameObject>>(&arg)) {
            return h->get();
        }
        return nullptr;
    }
    return D{};
}

template <typename A>
constexpr ArgKind argKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, float>) {
        return ArgKind::number;
    } else if constexpr (std::is_same_v<D, int>) {
        return ArgKind::wholeNumber;
    } else if constexpr (std::is_same_v<D, bool>) {
        return ArgKind::boolean;
    } else {
        static_assert(std::is_same_v<D, std::string>, "callable operations take float, int, bool or string");
        return ArgKind::text;
    }
}

} // namespace detail

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : mInfo(info) {}

    template <typename M, typename C>
    TypeBuilder& field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field of another type");
        using Traits = FieldTraits<M>;
        FieldInfo f;
        f.name = name;
        f.expected = Traits::expected();
        f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            Traits::read(static_cast<T&>(c).*member, j, ctx);
        };
        f.copy = [member](Component& dst, const Component& src, const RemapTable& remap) {
            Traits::copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, remap);
        };
        f.text = [member](const Component& c) { return Traits::text(static_cast<const T&>(c).*member); };
        mInfo.fields.push_back(std::move(f));
        return *this;
    }

    template <typename C>
    TypeBuilder& message(const char* name, void (C::*handler)()) {
        mInfo.messages[name] =
            MessageInfo{[handler](Component& c, const MessageArg&) { (static_cast<T&>(c).*handler)(); }};
        return *this;
    }

    template <typename C, typename A>
    TypeBuilder& message(const char* name, void (C::*handler)(A)) {
        mInfo.messages[name] = MessageInfo{[handler](Component& c, const MessageArg& arg) {
            (static_cast<T&>(c).*handler)(detail::messageArgAs<A>(arg));
        }};
        return *this;
    }

    /// A button-callable operation without arguments (`Type.Operation` in scene data and scripts).
    template <typename C>
    TypeBuilder& operation(const char* name, void (C::*op)()) {
        mInfo.operations[name] = [op](Component& c) { (static_cast<T&>(c).*op)(); };
        return *this;
    }

    /// An operation with arguments (float, int, bool, string) that scripts may call.
    template <typename C, typename... A>
    requires(sizeof...(A) > 0) TypeBuilder& operation(const char* name, void (C::*op)(A...)) {
        CallInfo info;
        info.parameters = {detail::argKindOf<A>()...};
        info.call = [op](Component& c, const std::vector<MessageArg>& args) {
            callWith(static_cast<T&>(c), op, args, std::index_sequence_for<A...>{});
        };
        mInfo.calls[name] = std::move(info);
        return *this;
    }

private:
    template <typename C, typename... A, std::size_t... I>
    static void callWith(T& target, void (C::*op)(A...), const std::vector<MessageArg>& args,
                         std::index_sequence<I...>) {
        (target.*op)(detail::messageArgAs<std::remove_cvref_t<A>>(args[I])...);
    }

    TypeInfo& mInfo;
};

template <typename T>
concept Reflectable = requires(TypeBuilder<T>& b) {
    T::reflect(b);
};

/// Types with `std::string validate() const` have their values checked when scene data loads.
template <typename T>
concept Validated = requires(const T& t) {
    { t.validate() } -> std::convertible_to<std::string>;
};

/// Registers T under `name`, with the fields, messages and operations of T::reflect when it has one.
template <typename T>
TypeInfo& registerType(TypeRegistry& registry, std::string name) {
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    info.create = [] { return std::make_unique<T>(); };
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        info.hooks = hooksOf<T>();
        info.executionOrder = executionOrderOf<T>();
        info.isBehaviour = true;
    }
    if constexpr (Reflectable<T>) {
        TypeBuilder<T> builder(info);
        T::reflect(builder);
    }
    if constexpr (Validated<T>) {
        info.validate = [](const Component& c) { return static_cast<const T&>(c).validate(); };
    }
    return registry.add(std::move(info));
}

} // namespace platform
