#pragma once
// Scene data for materials:
//   {"shader": "Standard", "colors": {"_Color": [1, 0, 0]}, "floats": {"_Glossiness": 0.4},
//    "textures": {"_MainTex": "tex:brick"}}

#include "platform/data/FieldTraits.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/ModelData.hpp"
#include "platform/render/Texture.hpp"

namespace platform {

template <>
struct FieldTraits<Material> : ValueCopy<Material> {
    static std::string expected() { return "a material {\"shader\", \"colors\", \"floats\", \"textures\"}"; }
    static void read(Material& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string text(const Material& m) { return m.shader(); }
};

/// Set only by placing a model; copies share the model.
template <>
struct FieldTraits<ModelMeshRef> : ValueCopy<ModelMeshRef> {
    static std::string expected() { return "nothing: a model's mesh is set by placing the model (\"model\": NAME)"; }
    static void read(ModelMeshRef&, const nlohmann::json&, LoadContext& ctx);
    static std::string text(const ModelMeshRef& m);
};

} // namespace platform
