// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/SceneRenderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/Light.hpp"
#include "engine/graphics/MeshFilter.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/ParticleSystem.hpp"
#include "engine/graphics/Projector.hpp"
#include "engine/graphics/RenderSettings.hpp"
#include "engine/graphics/SpriteRenderer.hpp"
#include "engine/render/Frustum.hpp"
#include "engine/render/LightSelection.hpp"
#include "engine/render/Shaders.hpp"
#include "engine/render/TextureCache.hpp"

namespace velora {

namespace {
glm::vec4 Rgb(const Color& c, float scale = 1) {
    return {c.r * scale, c.g * scale, c.b * scale, c.a};
}
Vector3 Rgb3(const Color& c, float scale = 1) {
    return {c.r * scale, c.g * scale, c.b * scale};
}

int LayerBit(const GameObject* o) {
    return 1 << (o->layer & 31);
}

// Where the horizon meets the sky: the fog colour when there is fog, a paler sky otherwise.
Vector3 HorizonColor(const RenderSettings& s) {
    if (s.fog) return Rgb3(s.fogColor);
    return glm::mix(Rgb3(s.skyColor), Vector3(1), 0.35f);
}
}  // namespace

SceneRenderer::~SceneRenderer() {
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

bool SceneRenderer::Init(std::string* error) {
    if (!meshProgram_.Build(shaders::kMeshVertex, shaders::kMeshFragment.c_str(), error))
        return false;
    if (!skyProgram_.Build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!quadProgram_.Build(shaders::kQuadVertex, shaders::kQuadFragment.c_str(), error))
        return false;
    glGenVertexArrays(1, &skyVao_);
    return true;
}

SceneRenderer::View SceneRenderer::MakeView(const Camera& camera, float aspect,
                                            float drawDistance) {
    View v;
    v.view = camera.worldToCameraMatrix();
    const float nearPlane = std::max(camera.nearClipPlane, 0.01f);
    const float farPlane = std::max(nearPlane + 0.1f, camera.farClipPlane * drawDistance);
    v.projection =
        glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, nearPlane, farPlane);
    if (camera.mirrored) v.projection = glm::scale(glm::mat4(1), Vector3(-1, 1, 1)) * v.projection;
    v.viewProjection = v.projection * v.view;
    const Transform* t = camera.transform();
    v.position = t->position();
    v.right = t->right();
    v.up = t->up();
    return v;
}

void SceneRenderer::Draw(const Camera& camera, float aspect, const RenderQuality& quality,
                         const Particles& particles, long frame, RenderStats& stats) {
    const RenderSettings& settings = RenderSettings::active();
    const View v = MakeView(camera, aspect, quality.drawDistance);
    const Frustum frustum(v.viewProjection);
    ++stats.cameras;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Builders wind front faces clockwise on screen; a mirrored picture reverses that.
    glFrontFace(camera.mirrored ? GL_CCW : GL_CW);
    Clear(camera, v, settings);

    const LightSelection lights =
        LightSelection::Pick(Light::enabledLights(), v.position, frustum,
                             std::min(quality.maxLocalLights, shaders::kMaxLocalLights));
    stats.localLights = static_cast<int>(lights.local.size());
    CollectProjectors(quality);
    SetFrameUniforms(v, settings, lights);
    transparent_.clear();
    DrawMeshes(camera, v, frustum, lights, frame, stats);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    UseQuadProgram(v, settings, 1);
    DrawSprites(camera, v, frustum, stats);
    DrawParticles(v, particles, stats);
    meshProgram_.Use();
    glEnable(GL_CULL_FACE);
    DrawTransparent(v, lights, frame, stats);
    if (quality.halos) {
        glDisable(GL_CULL_FACE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        UseQuadProgram(v, settings, 2);
        DrawHalos(v, frustum, stats);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
}

void SceneRenderer::Clear(const Camera& camera, const View& v, const RenderSettings& settings) {
    switch (camera.clearFlags) {
        case CameraClearFlags::SolidColor: {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Skybox: {
            glClear(GL_DEPTH_BUFFER_BIT);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            skyProgram_.Use();
            skyProgram_.Set("uInverseViewProjection", glm::inverse(v.viewProjection));
            skyProgram_.Set("uCameraPosition", v.position);
            skyProgram_.Set("uSkyColor", Rgb3(settings.skyColor));
            skyProgram_.Set("uHorizonColor", HorizonColor(settings));
            glBindVertexArray(skyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glBindVertexArray(0);
            glDepthMask(GL_TRUE);
            glEnable(GL_DEPTH_TEST);
            glEnable(GL_CULL_FACE);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

void SceneRenderer::CollectProjectors(const RenderQuality& quality) {
    projectors_.clear();
    if (!quality.projectors) return;
    for (const Projector* p : Projector::enabledProjectors()) {
        if (!p->material || static_cast<int>(projectors_.size()) == shaders::kMaxProjectors)
            continue;
        const Transform* t = p->transform();
        const glm::mat4 world =
            glm::translate(glm::mat4(1), t->position()) * glm::mat4_cast(t->rotation());
        const float h = std::max(p->orthographicSize, 0.01f),
                    w = h * std::max(p->aspectRatio, 0.01f);
        const float farPlane = std::max(p->farClipPlane, p->nearClipPlane + 0.01f);
        const glm::mat4 ortho = glm::orthoLH_NO(-w, w, -h, h, p->nearClipPlane, farPlane);
        projectors_.push_back({ortho * glm::inverse(world), Rgb(p->material->color),
                               glm::vec4(t->forward(), 0), p->ignoreLayers});
    }
}

void SceneRenderer::SetFrameUniforms(const View& v, const RenderSettings& s,
                                     const LightSelection& lights) {
    meshProgram_.Use();
    meshProgram_.Set("uViewProjection", v.viewProjection);
    meshProgram_.Set("uCameraPosition", v.position);
    meshProgram_.Set("uAmbient", Rgb3(s.ambientLight));
    meshProgram_.Set("uFogColor",
                     glm::vec4(s.fogColor.r, s.fogColor.g, s.fogColor.b, s.fog ? 1.0f : 0.0f));
    meshProgram_.Set("uFogParams", glm::vec4(static_cast<float>(s.fogMode), s.fogDensity,
                                             s.fogStartDistance, s.fogEndDistance));
    if (lights.sun) {
        meshProgram_.Set("uSunDirection", lights.sun->transform()->forward());
        meshProgram_.Set("uSunColor", Rgb3(lights.sun->color, lights.sun->intensity));
    } else {
        meshProgram_.Set("uSunColor", Vector3(0));
    }
    glm::vec4 pos[shaders::kMaxLocalLights], col[shaders::kMaxLocalLights],
        dir[shaders::kMaxLocalLights];
    const int n = static_cast<int>(lights.local.size());
    for (int i = 0; i < n; ++i) {
        const Light* l = lights.local[i];
        const Transform* t = l->transform();
        pos[i] = glm::vec4(t->position(), l->range);
        col[i] = glm::vec4(Rgb3(l->color, l->intensity), l->type == LightType::Spot ? 1.0f : 0.0f);
        dir[i] = glm::vec4(t->forward(),
                           std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) / 2)));
    }
    meshProgram_.Set("uLightCount", n);
    meshProgram_.SetArray("uLightPosition", pos, n);
    meshProgram_.SetArray("uLightColor", col, n);
    meshProgram_.SetArray("uLightDirection", dir, n);

    glm::mat4 matrices[shaders::kMaxProjectors];
    glm::vec4 colors[shaders::kMaxProjectors], dirs[shaders::kMaxProjectors];
    const int count = static_cast<int>(projectors_.size());
    for (int i = 0; i < count; ++i) {
        matrices[i] = projectors_[i].matrix;
        colors[i] = projectors_[i].color;
        dirs[i] = projectors_[i].direction;
    }
    meshProgram_.Set("uProjectorCount", count);
    meshProgram_.SetArray("uProjector", matrices, count);
    meshProgram_.SetArray("uProjectorColor", colors, count);
    meshProgram_.SetArray("uProjectorDirection", dirs, count);
}

void SceneRenderer::DrawMeshes(const Camera& camera, const View& v, const Frustum& frustum,
                               const LightSelection& lights, long frame, RenderStats& stats) {
    opaque_.clear();
    for (const Renderer* base : Renderer::enabledRenderers()) {
        const auto* r = dynamic_cast<const MeshRenderer*>(base);
        if (!r || !(camera.cullingMask & LayerBit(r->gameObject()))) continue;
        const Mesh* mesh = r->mesh();
        if (!mesh || mesh->vertexCount() == 0) continue;
        const Bounds b = r->bounds();
        if (!frustum.Intersects(b)) {
            ++stats.renderersCulled;
            continue;
        }
        ++stats.renderersDrawn;
        opaque_.push_back({glm::distance(v.position, b.center), r, 0});
    }
    // Near to far, so the depth test spares the shading of what is hidden.
    std::sort(opaque_.begin(), opaque_.end(),
              [](const Queued& a, const Queued& b) { return a.distance < b.distance; });
    for (const Queued& q : opaque_) {
        for (int s = 0; s < q.renderer->mesh()->subMeshCount(); ++s) {
            const Material* m = q.renderer->MaterialFor(s);
            if (m && m->transparent())
                transparent_.push_back({q.distance, q.renderer, s});
            else
                DrawSubmesh(*q.renderer, s, lights, frame, stats);
        }
    }
}

void SceneRenderer::DrawSubmesh(const MeshRenderer& r, int submesh, const LightSelection& lights,
                                long frame, RenderStats& stats) {
    const auto* filter = r.GetComponent<MeshFilter>();
    const MeshCache::Entry& e = meshes_.Get(filter->mesh, frame);
    if (submesh >= static_cast<int>(e.submeshes.size()) || e.submeshes[submesh].count == 0) return;
    const glm::mat4 model = r.transform()->localToWorldMatrix();
    meshProgram_.Set("uModel", model);
    meshProgram_.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
    const Material* m = r.MaterialFor(submesh);
    const Material fallback;
    const Material& mat = m ? *m : fallback;
    meshProgram_.Set("uColor", mat.color);
    meshProgram_.Set("uEmission", Rgb3(mat.emissionColor));
    const int layer = LayerBit(r.gameObject());
    int lightMask = 0;
    for (std::size_t i = 0; i < lights.local.size(); ++i)
        if (lights.local[i]->Lights(r.gameObject()->layer)) lightMask |= 1 << i;
    if (lights.sun && lights.sun->Lights(r.gameObject()->layer)) lightMask |= 1 << shaders::kSunBit;
    meshProgram_.Set("uLightMask", lightMask);
    int projectorMask = 0;
    if (r.receiveProjectors)
        for (std::size_t i = 0; i < projectors_.size(); ++i)
            if (!(projectors_[i].ignoreLayers & layer)) projectorMask |= 1 << i;
    meshProgram_.Set("uProjectorMask", projectorMask);
    const MeshCache::Range& range = e.submeshes[submesh];
    glBindVertexArray(e.vao);
    glDrawElements(
        GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.first) * sizeof(std::uint32_t)));
    glBindVertexArray(0);
    ++stats.drawCalls;
    stats.triangles += range.count / 3;
}

void SceneRenderer::DrawTransparent(const View&, const LightSelection& lights, long frame,
                                    RenderStats& stats) {
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Queued& a, const Queued& b) { return a.distance > b.distance; });
    for (const Queued& t : transparent_) DrawSubmesh(*t.renderer, t.submesh, lights, frame, stats);
}

void SceneRenderer::UseQuadProgram(const View& v, const RenderSettings& s, int fogMode) {
    quadProgram_.Use();
    quadProgram_.Set("uViewProjection", v.viewProjection);
    quadProgram_.Set("uTexture", 0);
    quadProgram_.Set("uCoverage", 0);
    quadProgram_.Set("uFog", fogMode);
    quadProgram_.Set("uCameraPosition", v.position);
    quadProgram_.Set("uFogColor",
                     glm::vec4(s.fogColor.r, s.fogColor.g, s.fogColor.b, s.fog ? 1.0f : 0.0f));
    quadProgram_.Set("uFogParams", glm::vec4(static_cast<float>(s.fogMode), s.fogDensity,
                                             s.fogStartDistance, s.fogEndDistance));
    glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::DrawSprites(const Camera& camera, const View& v, const Frustum& frustum,
                                RenderStats& stats) {
    std::vector<std::pair<float, const SpriteRenderer*>> sprites;
    for (const Renderer* base : Renderer::enabledRenderers()) {
        const auto* s = dynamic_cast<const SpriteRenderer*>(base);
        if (!s || !(camera.cullingMask & LayerBit(s->gameObject()))) continue;
        const Bounds b = s->bounds();
        if (!frustum.Intersects(b)) {
            ++stats.renderersCulled;
            continue;
        }
        sprites.emplace_back(glm::distance(v.position, b.center), s);
    }
    std::sort(sprites.begin(), sprites.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    // Sprites often lie on a surface (the pool under a bike): pull them towards the camera.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -4);
    std::string bound;
    for (const auto& [distance, s] : sprites) {
        if (s->sprite != bound || batch_.empty()) {
            stats.drawCalls += batch_.Flush();
            bound = s->sprite;
            glBindTexture(GL_TEXTURE_2D, textures_->Sprite(bound));
        }
        const glm::mat4 m = s->transform()->localToWorldMatrix();
        const float w = s->size.x / 2, h = s->size.y / 2;
        const Vector3 corners[4] = {
            Vector3(m * glm::vec4(-w, -h, 0, 1)), Vector3(m * glm::vec4(w, -h, 0, 1)),
            Vector3(m * glm::vec4(w, h, 0, 1)), Vector3(m * glm::vec4(-w, h, 0, 1))};
        batch_.AddQuad(corners, {0, 0}, {1, 1}, s->color);
        ++stats.renderersDrawn;
    }
    stats.drawCalls += batch_.Flush();
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::Billboard(const View& v, const Vector3& c, float size, const Color& color) {
    const Vector3 r = v.right * (size / 2), u = v.up * (size / 2);
    const Vector3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
    batch_.AddQuad(corners, {0, 0}, {1, 1}, color);
}

void SceneRenderer::DrawHalos(const View& v, const Frustum& frustum, RenderStats& stats) {
    glBindTexture(GL_TEXTURE_2D, textures_->Sprite("glow"));
    for (const Light* l : Light::enabledLights()) {
        if (!l->drawHalo || l->intensity <= 0) continue;
        const Vector3 p = l->transform()->position();
        const float size = (0.35f + 0.02f * l->range) * std::min(l->intensity, 1.5f);
        if (!frustum.Intersects(p, size)) continue;
        const Vector3 toCamera = glm::normalize(v.position - p + Vector3(1e-4f));
        // A spot lamp glows towards where it points: a headlight seen from behind shows none.
        const float facing =
            l->type == LightType::Spot
                ? glm::smoothstep(-0.1f, 0.5f, glm::dot(l->transform()->forward(), toCamera))
                : 1.0f;
        if (facing <= 0) continue;
        Color c = l->color;
        c.a = std::min(l->intensity, 1.0f) * 0.85f * facing;
        // Nudged towards the camera so the lamp's own mesh does not swallow it.
        Billboard(v, p + toCamera * 0.25f, size, c);
    }
    stats.drawCalls += batch_.Flush();
}

void SceneRenderer::DrawParticles(const View& v, const Particles& particles, RenderStats& stats) {
    for (const auto& [system, sim] : particles) {
        if (sim.particles().empty()) continue;
        glBindTexture(GL_TEXTURE_2D, textures_->Sprite(system->sprite));
        for (const auto& p : sim.particles())
            Billboard(v, p.position, system->startSize, sim.ColorOf(*system, p));
        stats.particles += static_cast<int>(sim.particles().size());
        stats.drawCalls += batch_.Flush();
    }
}

}  // namespace velora
