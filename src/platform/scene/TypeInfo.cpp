/*
 * Stores component type descriptions and looks them up by name or C++ type; a failed lookup
 * returns null. The registry owns each description on the heap and both maps hold plain pointers
 * to it, so growing the list does not move a description.
 */
#include "platform/scene/TypeInfo.hpp"

#include <algorithm>

namespace platform {

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == fieldName; });
    // Points into the fields vector, so the result must not be kept across a change to that
    // vector, including a re-registration of the type.
    return it == fields.end() ? nullptr : &*it;
}

const MessageInfo* TypeInfo::message(std::string_view messageName) const {
    auto it = messages.find(std::string(messageName));
    return it == messages.end() ? nullptr : &it->second;
}

const std::function<void(Component&)>* TypeInfo::operation(std::string_view operationName) const {
    auto it = operations.find(std::string(operationName));
    return it == operations.end() ? nullptr : &it->second;
}

TypeInfo& TypeRegistry::add(TypeInfo info) {
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* raw = owned.get();
    // Assigning into the existing object keeps its address, so pointers handed out by find stay
    // valid and see the new contents.
    if (auto it = mByName.find(raw->name); it != mByName.end()) {
        // Registering a type again replaces it (tests re-register freely).
        *it->second = std::move(*owned);
        mByType[it->second->type] = it->second;
        return *it->second;
    }
    mTypes.push_back(std::move(owned));
    mByName[raw->name] = raw;
    mByType[raw->type] = raw;
    return *raw;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = mByName.find(std::string(name));
    return it == mByName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = mByType.find(type);
    return it == mByType.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(mTypes.size());
    for (const auto& t : mTypes) {
        out.push_back(t->name);
    }
    // Sorting makes the result independent of registration order.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace platform
