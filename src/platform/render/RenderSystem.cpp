/*
 * Keeps the lists of enabled render components, applies scene render settings and quality levels,
 * and reads and checks the components' scene data. Components join the lists in onEnable() and
 * leave in onDisable(), so the lists hold plain pointers that are good only while that pairing
 * holds. sceneCreated() resets the look for each scene, while quality and render scale stay as
 * set. afterUpdate() steps the listed particle emitters, and imageSteps() works out a camera's
 * passes from its object's components and the current quality profile.
 */
#include "platform/render/RenderSystem.hpp"

#include "platform/core/Log.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/render/RenderFieldTraits.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

// The cast picks the lists a component belongs to, so add() can offer it to each of them; a
// SkinnedMeshRenderer lands in the MeshRenderer list. The search keeps a component from being
// listed, and so drawn or simulated, twice.
template <typename T>
void addTo(std::vector<T*>& list, RenderComponent& c) {
    if (auto* t = dynamic_cast<T*>(&c); t != nullptr && std::find(list.begin(), list.end(), t) == list.end()) {
        list.push_back(t);
    }
}

// Erasing keeps the order of the rest, which mainCamera() relies on to find the first tagged
// camera.
template <typename T>
void removeFrom(std::vector<T*>& list, RenderComponent& c) {
    if (auto* t = dynamic_cast<T*>(&c)) {
        std::erase(list, t);
    }
}

// A missing key or a wrong shape leaves `out` at its default, the latter with a warning. Three
// numbers mean opaque: [1, 0, 0] becomes (1, 0, 0, 1).
void readColorSetting(const nlohmann::json& j, const char* key, Color& out) {
    const auto it = j.find(key);
    if (it == j.end()) {
        return;
    }
    if (it->is_array() && (it->size() == 3 || it->size() == 4)) {
        out = Color{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                    it->size() == 4 ? (*it)[3].get<float>() : 1.0f};
    } else {
        log::warning("scene render setting \"{}\": expected [r, g, b(, a)]", key);
    }
}

void readFloatSetting(const nlohmann::json& j, const char* key, float& out) {
    if (const auto it = j.find(key); it != j.end()) {
        if (it->is_number()) {
            out = it->get<float>();
        } else {
            log::warning("scene render setting \"{}\": expected a number", key);
        }
    }
}

} // namespace

// ---- components --------------------------------------------------------------------------

RenderSystem* RenderComponent::renderSystem() const {
    return world().system<RenderSystem>();
}

void RenderComponent::onEnable() {
    // Without a render system in the world the component simply stays unlisted.
    if (RenderSystem* rs = renderSystem()) {
        rs->add(*this);
    }
}

void RenderComponent::onDisable() {
    if (RenderSystem* rs = renderSystem()) {
        rs->remove(*this);
    }
}

// The reference points into `materials`, so it does not survive the list growing.
Material& MeshRenderer::material() {
    if (materials.empty()) {
        materials.emplace_back();
    }
    return materials.front();
}

// MeshRenderer::reflect lists the field, so scene data can name it; this turns each such attempt
// into an error that tells how to place a model.
void FieldTraits<ModelMeshRef>::read(ModelMeshRef&, const nlohmann::json&, LoadContext& ctx) {
    ctx.fail("a model's mesh cannot be set in scene data; place the model with \"model\": NAME on the object");
}

std::string FieldTraits<ModelMeshRef>::text(const ModelMeshRef& m) {
    const ModelMesh* mesh = m.get();
    return mesh == nullptr ? std::string{} : m.model->name + "/" + mesh->name;
}

// An empty string means valid. The mesh name is checked only without a model, since with one it
// need not be a primitive's name.
std::string MeshRenderer::validate() const {
    if (model.get() == nullptr && !parsePrimitive(mesh)) {
        return "unknown mesh \"" + mesh + "\" (expected cube, sphere, capsule, cylinder, plane or quad)";
    }
    if (drawDistance < 0.0f) {
        return "drawDistance must be at least 0 (0: by the scene's size ratio)";
    }
    for (const Material& m : materials) {
        if (!isKnownShader(m.shader())) {
            return "unknown shader \"" + m.shader() + "\"";
        }
    }
    return {};
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("model", &MeshRenderer::model)
        .field("materials", &MeshRenderer::materials)
        .field("shadowMode", &MeshRenderer::shadowMode)
        .field("receiveShadows", &MeshRenderer::receiveShadows)
        .field("drawDistance", &MeshRenderer::drawDistance);
}

void SkinnedMeshRenderer::skinMatrices(std::vector<glm::mat4>& out) const {
    out.resize(bones.size());
    // An index outside the model's skins gives null, and the bones' world matrices are then used
    // without inverse bind matrices.
    const ModelSkin* s =
        model.model != nullptr && skin >= 0 && static_cast<std::size_t>(skin) < model.model->skins.size()
            ? &model.model->skins[static_cast<std::size_t>(skin)]
            : nullptr;
    const glm::mat4 self = transform().localToWorld();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const Transform* bone = bones[i].get();
        const glm::mat4 world = bone != nullptr ? bone->localToWorld() : self;
        // The inverse bind matrix takes a vertex into the joint's space and the world matrix takes
        // it out where the joint is now. With a joint bound at y 1 and now at y 3, a vertex at 1.2
        // becomes 0.2 and then 3.2.
        out[i] = s != nullptr && i < s->inverseBind.size() ? world * s->inverseBind[i] : world;
    }
}

// An index out of range gives the origin, which a caller cannot tell from a vertex that is really
// there.
Vec3 SkinnedMeshRenderer::skinnedPosition(int primitive, std::size_t vertex) const {
    const ModelMesh* m = modelMesh();
    if (m == nullptr || primitive < 0 || static_cast<std::size_t>(primitive) >= m->primitives.size()) {
        return Vec3{0.0f};
    }
    const Mesh& mesh = *m->primitives[static_cast<std::size_t>(primitive)].mesh;
    if (vertex >= mesh.positions.size()) {
        return Vec3{0.0f};
    }
    const Vec4 p{mesh.positions[vertex], 1.0f};
    // A mesh without joints is rigid and follows this object's own transform.
    if (mesh.joints.empty()) {
        return Vec3(transform().localToWorld() * p);
    }
    std::vector<glm::mat4> matrices;
    skinMatrices(matrices);
    Vec4 sum{0.0f};
    for (int k = 0; k < 4; ++k) {
        const std::size_t j = mesh.joints[vertex][static_cast<std::size_t>(k)];
        if (j < matrices.size()) {
            // Weighted mean of where each joint puts the vertex: weights 0.75 and 0.25 on joints
            // giving x 2 and x 4 make 2.5. Joints beyond the bone list add nothing.
            sum += mesh.weights[vertex][k] * (matrices[j] * p);
        }
    }
    return Vec3(sum);
}

std::string SkinnedMeshRenderer::validate() const {
    // 64 bones pass and 65 fail; the checks of a plain mesh renderer follow.
    if (bones.size() > static_cast<std::size_t>(kMaxBones)) {
        return "a skin has at most " + std::to_string(kMaxBones) + " bones";
    }
    return MeshRenderer::validate();
}

// The builder is typed by class, so MeshRenderer's fields are listed again here. A field added
// there needs a line here too.
void SkinnedMeshRenderer::reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.field("mesh", &SkinnedMeshRenderer::mesh)
        .field("model", &SkinnedMeshRenderer::model)
        .field("materials", &SkinnedMeshRenderer::materials)
        .field("shadowMode", &SkinnedMeshRenderer::shadowMode)
        .field("receiveShadows", &SkinnedMeshRenderer::receiveShadows)
        .field("drawDistance", &SkinnedMeshRenderer::drawDistance)
        .field("bones", &SkinnedMeshRenderer::bones)
        .field("skin", &SkinnedMeshRenderer::skin);
}

std::string Light::validate() const {
    // The light's type is not looked at, so a directional light with a negative range is refused
    // as well.
    if (range < 0.0f || spotAngle < 0.0f || spotAngle > 179.0f) {
        return "range must be at least 0 and the spot angle from 0 to 179 degrees";
    }
    return {};
}

void Light::reflect(TypeBuilder<Light>& t) {
    t.field("lightType", &Light::lightType)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows);
}

void LensFlare::reflect(TypeBuilder<LensFlare>& t) {
    t.field("brightness", &LensFlare::brightness).field("color", &LensFlare::color);
}

std::string ImageEffect::validate() const {
    // Image effects are checked against their own set of shaders, not with the isKnownShader()
    // that mesh materials go through.
    return isImageEffectShader(material.shader())
               ? std::string{}
               : "image-effect shader \"" + material.shader() + "\" not found (expected the file content/shaders/" +
                     material.shader() + ".frag)";
}

void ImageEffect::reflect(TypeBuilder<ImageEffect>& t) {
    t.field("material", &ImageEffect::material).field("expensive", &ImageEffect::expensive);
}

// ---- system ------------------------------------------------------------------------------

QualityProfile RenderSystem::profile(int level) {
    // Levels out of range take the nearest one, so 7 gives high. The values follow the member
    // order of QualityProfile: low has a 512 shadow map, shadows to 30, 4 lights, no expensive
    // effects, 0.35 of the particles, cheap lighting and a 0.6 render scale. Reordering those
    // members would silently change the meaning of these rows.
    switch (std::clamp(level, 0, kQualityLevels - 1)) {
    case 0:
        return {512, 30.0f, 4, false, 0.35f, true, 0.6f};
    case 1:
        return {1024, 45.0f, 8, false, 0.7f, true, 1.0f};
    default:
        return {2048, 60.0f, 8, true, 1.0f, false, 1.0f};
    }
}

void RenderSystem::setQualityLevel(int level, bool /*applyExpensive*/) {
    mQuality = std::clamp(level, 0, kQualityLevels - 1);
    // The profile is stored beside the level and must change with it, as imageSteps() reads only
    // the profile.
    mProfile = profile(mQuality);
}

void RenderSystem::setRenderScale(float scale) {
    // 0.1 becomes 0.25, 1.5 becomes 1 and -1 becomes 0, which is automatic.
    mRenderScale = scale > 0.0f ? std::clamp(scale, kMinRenderScale, 1.0f) : 0.0f;
}

Camera* RenderSystem::mainCamera() {
    // The last answer is kept while it still qualifies, even if another tagged camera is enabled
    // meanwhile. Tag and state are tested on each call because either can change at any time.
    if (Camera* c = mMain.get(); c != nullptr && c->isActiveAndEnabled() && c->gameObject().compareTag("MainCamera")) {
        return c;
    }
    mMain = {};
    // Only enabled cameras are listed, so the tag alone decides here.
    for (Camera* c : mCameras) {
        if (c->gameObject().compareTag("MainCamera")) {
            mMain = Handle<Camera>(c);
            return c;
        }
    }
    return nullptr;
}

void RenderSystem::imageSteps(const Camera& camera, std::vector<ImageStep>& out) const {
    out.clear();
    for (const auto& c : camera.gameObject().components()) {
        // An effect that is disabled or too expensive ends in this branch and is not tried as a
        // hook. Each step pushed has exactly one of its two pointers set.
        if (const auto* effect = dynamic_cast<const ImageEffect*>(c.get())) {
            if (effect->isActiveAndEnabled() && (!effect->expensive || mProfile.expensiveEffects)) {
                out.push_back({effect, nullptr});
            }
        } else if (auto* b = dynamic_cast<Behaviour*>(c.get());
                   b != nullptr && b->isActiveAndEnabled() && (c->type().hooks & kHookRenderImage) != 0) {
            out.push_back({nullptr, b});
        }
    }
}

// A new kind of list needs its line both here and in remove(); without the latter, a pointer would
// stay behind after the component is disabled.
void RenderSystem::add(RenderComponent& c) {
    addTo(mRenderers, c);
    addTo(mLights, c);
    addTo(mFlares, c);
    addTo(mEffects, c);
    addTo(mEmitters, c);
    addTo(mCameras, c);
}

void RenderSystem::remove(RenderComponent& c) {
    removeFrom(mRenderers, c);
    removeFrom(mLights, c);
    removeFrom(mFlares, c);
    removeFrom(mEffects, c);
    removeFrom(mEmitters, c);
    removeFrom(mCameras, c);
}

void RenderSystem::sceneCreated(World& world, const std::vector<GameObject*>& /*roots*/) {
    // Reset before the early return below, so a scene without render settings gets the defaults
    // and not the previous scene's look.
    mSettings = RenderSettings{};
    mVisibility.load(nullptr);
    const nlohmann::json* scene = world.sceneSettings();
    if (scene == nullptr || !scene->contains("render")) {
        return;
    }
    const nlohmann::json& r = (*scene)["render"];
    if (const auto cull = r.find("cull"); cull != r.end()) {
        mVisibility.load(&*cull);
    }
    readColorSetting(r, "ambient", mSettings.ambient);
    readColorSetting(r, "skyTop", mSettings.skyTop);
    readColorSetting(r, "skyHorizon", mSettings.skyHorizon);
    if (const auto fog = r.find("fog"); fog != r.end() && fog->is_object()) {
        // Giving a fog object is enough to turn fog on: {"end": 80} means fog from the default 20
        // to 80. It stays off with "enabled": false, or when "fog" is not an object.
        mSettings.fog = fog->value("enabled", true);
        readColorSetting(*fog, "color", mSettings.fogColor);
        readFloatSetting(*fog, "start", mSettings.fogStart);
        readFloatSetting(*fog, "end", mSettings.fogEnd);
    }
}

void RenderSystem::afterUpdate(World& world) {
    const float dt = world.clock().deltaTime();
    if (dt <= 0.0f) {
        return; // particles freeze while paused
    }
    // A disabled emitter is not in this list, so its particles stand still until it is enabled
    // again.
    for (std::size_t i = 0; i < mEmitters.size(); ++i) {
        mEmitters[i]->simulate(dt);
    }
}

// ---- scene data --------------------------------------------------------------------------

void FieldTraits<Material>::read(Material& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.fail("expected " + expected() + ", got " + describeJson(j));
        return;
    }
    // Read into a fresh material and moved to `v` only at the end: a failure leaves `v` as it was,
    // and keys not given take a new material's defaults, not the old values of `v`.
    Material m;
    for (const auto& [key, value] : j.items()) {
        PointerScope scope(ctx, key);
        if (key == "shader") {
            std::string shader;
            FieldTraits<std::string>::read(shader, value, ctx);
            // The name is not checked here, because mesh renderers and image effects accept
            // different shaders; their validate() does it.
            m.setShader(shader);
        } else if (key == "colors" && value.is_object()) {
            for (const auto& [name, c] : value.items()) {
                PointerScope inner(ctx, name);
                Color colour;
                FieldTraits<Color>::read(colour, c, ctx);
                m.setColor(name, colour);
            }
        } else if (key == "floats" && value.is_object()) {
            for (const auto& [name, f] : value.items()) {
                PointerScope inner(ctx, name);
                float number = 0.0f;
                FieldTraits<float>::read(number, f, ctx);
                m.setFloat(name, number);
            }
        } else if (key == "textures" && value.is_object()) {
            for (const auto& [name, t] : value.items()) {
                PointerScope inner(ctx, name);
                AssetRef ref;
                FieldTraits<AssetRef>::read(ref, t, ctx);
                // `ref` is looked at only when its read succeeded. Target textures keep the "rt:"
                // prefix in the material while built-in ones lose theirs: "rt:mirror" stays as it
                // is, "tex:brick" becomes "brick".
                if (!ctx.failed() && ref.kind == "rt") {
                    // A camera's target texture: shown once a camera renders into it.
                    m.setTexture(name, "rt:" + ref.name);
                    continue;
                }
                if (!ctx.failed() && (ref.kind != "tex" || builtinTexture(ref.name) == nullptr)) {
                    ctx.fail("unknown texture " + t.dump() +
                             " (expected \"tex:NAME\" with NAME one of the built-in textures, or \"rt:NAME\" for "
                             "a camera's target texture)");
                }
                m.setTexture(name, ref.name);
            }
        } else {
            // Also reached by a known key whose value is not an object, such as "colors": 3.
            ctx.fail("unknown key \"" + key + "\" (expected shader, colors, floats, textures with objects as values)");
        }
        // Tested once per key, so the remaining names in a failing colors, floats or textures
        // object are still read first.
        if (ctx.failed()) {
            return;
        }
    }
    v = std::move(m);
}

// The strings are the names the types are registered under. RenderComponent is left out, being
// only their base.
void registerRenderTypes(TypeRegistry& registry) {
    registerType<MeshRenderer>(registry, "MeshRenderer");
    registerType<SkinnedMeshRenderer>(registry, "SkinnedMeshRenderer");
    registerType<Light>(registry, "Light");
    registerType<LensFlare>(registry, "LensFlare");
    registerType<ImageEffect>(registry, "ImageEffect");
    registerType<Camera>(registry, "Camera");
    registerType<ParticleEmitter>(registry, "ParticleEmitter");
}

} // namespace platform
