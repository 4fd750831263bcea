// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/SceneRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/Light.hpp"
#include "engine/graphics/Mesh.hpp"
#include "engine/graphics/MeshFilter.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/ParticleSystem.hpp"
#include "engine/graphics/Projector.hpp"
#include "engine/graphics/RenderSettings.hpp"
#include "engine/graphics/SpriteRenderer.hpp"
#include "engine/render/Frustum.hpp"
#include "engine/render/Gl.hpp"
#include "engine/render/LightSelection.hpp"
#include "engine/render/Shaders.hpp"
#include "engine/render/TextureCache.hpp"

namespace velora {

namespace {
// Draws one camera's view: opaque meshes, sky, sprites, particles, transparent meshes, then halos.
// Draw first collects the lights and projectors and stores the pass's shared values, which the
// later stages read. DrawMeshes draws opaque parts and queues transparent ones for
// DrawTransparent; both end in DrawRange, which picks the lights and pools touching a box and from
// their counts the shader variant. Sprites, particles and halos go through one quad batch instead.
// Init must succeed before anything is drawn, and WarmProgram can be called repeatedly to build
// variants ahead of need.
glm::vec4 Rgb(const Color& c, float scale = 1) {
    return {c.r * scale, c.g * scale, c.b * scale, c.a};
}
Vector3 Rgb3(const Color& c, float scale = 1) {
    return {c.r * scale, c.g * scale, c.b * scale};
}

// The mask keeps the shift within 0 to 31, so layer 33 counts as layer 1.
int LayerBit(const GameObject* o) {
    return 1 << (o->layer & 31);
}

// Whether a light's sphere of reach touches a box.
bool Reaches(const Bounds& box, const Vector3& center, float range) {
    // Clamping the centre to the box gives the box's nearest point, or the centre itself when it
    // lies inside. Squared lengths save a root, and with the strict comparison a range of 0
    // reaches nothing.
    const Vector3 nearest = glm::clamp(center, box.min(), box.max());
    const Vector3 d = nearest - center;
    return glm::dot(d, d) < range * range;
}

// The box a light can reach: its sphere, or for a spot narrower than a half space the box
// around its cone (apex, the rim where the cone meets the sphere, and the cap beyond it).
Bounds Reach(const Light& l) {
    const Vector3 p = l.transform()->position();
    const float range = std::max(l.range, 0.0f);
    const float half = glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) / 2);
    if (l.type != LightType::Spot || half >= glm::half_pi<float>()) return {p, Vector3(range)};
    const Vector3 d = l.transform()->forward();
    const float r = range * std::sin(half);
    // A disc of radius r facing d spans r * sqrt(1 - d_i^2) along each axis.
    const Vector3 disc = r * glm::sqrt(glm::max(Vector3(1) - d * d, Vector3(0)));
    Bounds b{p, Vector3(0)};
    // Two equal discs bound the cone, one at its rim and one at the tip of the cap. With range 10
    // and a 60 degree spot, half is 30 degrees, r is 5, and the discs stand 8.66 and 10 from the
    // apex.
    for (const Vector3& c : {p + d * (range * std::cos(half)), p + d * range}) {
        b.Encapsulate(c - disc);
        b.Encapsulate(c + disc);
    }
    return b;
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
    if (!meshPrograms_.Init(error)) return false;
    if (!skyProgram_.Build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    for (int fog = 0; fog < shaders::kFogModes; ++fog)
        if (!quadPrograms_[fog].Build(shaders::QuadVertex().c_str(),
                                      shaders::QuadFragment(fog).c_str(), error))
            return false;
    // The sky draw sets up no vertex attributes, but a core profile still needs some vertex array
    // bound.
    glGenVertexArrays(1, &skyVao_);
    return true;
}

SceneRenderer::View SceneRenderer::MakeView(const Camera& camera, float aspect,
                                            float drawDistance) {
    View v;
    v.view = camera.worldToCameraMatrix();
    const float nearPlane = std::max(camera.nearClipPlane, 0.01f);
    // A far plane of 500 at a draw distance of 0.6 ends at 300. The minimum gap of 0.1 keeps the
    // depth range from becoming empty or reversed.
    const float farPlane = std::max(nearPlane + 0.1f, camera.farClipPlane * drawDistance);
    v.projection =
        glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, nearPlane, farPlane);
    // Scaling on the left flips x after projection, so the picture is mirrored and every
    // triangle's winding turns round. Draw changes the front face to match.
    if (camera.mirrored) v.projection = glm::scale(glm::mat4(1), Vector3(-1, 1, 1)) * v.projection;
    v.viewProjection = v.projection * v.view;
    const Transform* t = camera.transform();
    v.position = t->position();
    v.forward = t->forward();
    v.right = t->right();
    v.up = t->up();
    return v;
}

void SceneRenderer::Draw(const Camera& camera, float aspect, const RenderQuality& quality,
                         const Particles& particles, long frame, RenderStats& stats) {
    const RenderSettings& settings = RenderSettings::active();
    const View v = MakeView(camera, aspect, quality.drawDistance);
    // Taken from the same matrix as the picture, so culling also follows the shortened far plane.
    const Frustum frustum(v.viewProjection);
    ++stats.cameras;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // glClear obeys the depth mask, so writing has to be on before Clear runs.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Builders wind front faces clockwise on screen; a mirrored picture reverses that.
    glFrontFace(camera.mirrored ? GL_CCW : GL_CW);
    Clear(camera);

    // The cap must not exceed kMaxLocalLights: LightsReaching fills arrays of that size without
    // checking for room.
    const LightSelection lights =
        LightSelection::Pick(Light::enabledLights(), v.position, frustum,
                             std::min(quality.maxLocalLights, shaders::kMaxLocalLights));
    stats.localLights = static_cast<int>(lights.local.size());
    CollectProjectors(quality);
    // Has to come before any mesh or quad is drawn, as both take the fog mode and the shared
    // uniforms from pass_.
    PreparePass(v, settings, lights);
    transparent_.clear();
    // Points at a local of this call for DrawSubmesh to use, so it is valid only until Draw
    // returns.
    frustum_ = &frustum;
    DrawMeshes(camera, v, frustum, frame, stats);
    if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(v, settings);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things are still tested against the opaque depth but no longer write their own, so
    // they cannot cut holes in each other.
    glDepthMask(GL_FALSE);
    // Quads can be seen from either side, and their winding need not follow the mirrored front
    // face.
    glDisable(GL_CULL_FACE);
    UseQuadProgram(v, 1);
    DrawSprites(camera, v, frustum, stats);
    DrawParticles(v, frustum, particles, stats);
    // A quad program is in use now, so the next mesh draw must bind its own again.
    bound_ = nullptr;
    glEnable(GL_CULL_FACE);
    DrawTransparent(frame, stats);
    if (quality.halos) {
        glDisable(GL_CULL_FACE);
        // Halos add light to what is behind them and never darken it, so they need no sorting.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        UseQuadProgram(v, 2);
        DrawHalos(v, frustum, stats);
    }
    // Undoes the blended state and the mirrored winding, so that drawing after this starts from
    // depth writes on, no blending and clockwise fronts.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
}

bool SceneRenderer::WarmProgram(const RenderQuality& quality, long frame) {
    // The scene's fog mode even while its fog is off (a garage before its ride), then no fog.
    const auto key =
        meshPrograms_.Untried(std::min(quality.maxLocalLights, shaders::kMaxLocalLights),
                              quality.projectors ? shaders::kMaxProjectors : 0,
                              {static_cast<int>(RenderSettings::active().fogMode), 0});
    // False means nothing is left to try for this quality and fog mode. True means one variant was
    // tried in this call, and the caller may come again for the next.
    if (!key) return false;
    MeshPrograms::Variant* v = meshPrograms_.Get(key->lights, key->projectors, key->fogMode);
    // A variant that failed still gives true: Get has marked it, so the next call moves on to
    // another one.
    if (!v || !warmTarget_.Ensure(4, 4)) return true;
    // The program is used directly here, so UseMeshProgram must not believe that its last variant
    // is still bound.
    bound_ = nullptr;
    v->program.Use();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Opaque, into the window and into a mirror's picture (the driver's code differs by target).
    for (unsigned framebuffer : {0u, warmTarget_.framebuffer()}) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        DrawWarmTriangle(frame);
    }
    // Whatever target was bound before is lost, so the caller has to bind its own again before
    // drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void SceneRenderer::DrawWarmTriangle(long frame) {
    // All three corners are the same point, so the triangle has no area and colours no pixel; the
    // draw only makes the driver get the program ready. The mesh is made once and kept.
    if (!warmMesh_) {
        warmMesh_ = std::make_shared<Mesh>();
        warmMesh_->SetVertices({Vector3(0), Vector3(0), Vector3(0)});
        warmMesh_->SetTriangles({0, 1, 2}, 0);
    }
    glBindVertexArray(meshes_.Get(warmMesh_, frame).vao);
    // The indices come from the element buffer recorded in the vertex array, so the null pointer
    // means offset 0.
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void SceneRenderer::Clear(const Camera& camera) {
    switch (camera.clearFlags) {
        case CameraClearFlags::SolidColor: {
            const Color& c = camera.backgroundColor;
            // Alpha is cleared to 1 whatever the background colour's own alpha is.
            glClearColor(c.r, c.g, c.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Skybox:  // the sky itself comes after the opaque meshes
        case CameraClearFlags::Depth:
            // Colour is left as it was. For a skybox, DrawSky then paints the pixels that no
            // opaque mesh covered; for Depth, the earlier picture stays underneath.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

// Behind everything at the far plane, drawn only where no opaque mesh is: the depth test
// spares the pixels the world already covers.
void SceneRenderer::DrawSky(const View& v, const RenderSettings& settings) {
    // The front face changes for mirrored cameras, so with culling on the sky triangle could
    // vanish in one of the two cases.
    glDisable(GL_CULL_FACE);
    // The sky lies at the depth the buffer was cleared to and passes only because Draw set
    // GL_LEQUAL. Writing that depth would gain nothing.
    glDepthMask(GL_FALSE);
    bound_ = nullptr;
    skyProgram_.Use();
    // The inverse leads from screen positions back into the world, which gives each pixel its view
    // direction.
    skyProgram_.Set("uInverseViewProjection", glm::inverse(v.viewProjection));
    skyProgram_.Set("uCameraPosition", v.position);
    skyProgram_.Set("uSkyColor", Rgb3(settings.skyColor));
    skyProgram_.Set("uHorizonColor", HorizonColor(settings));
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::CollectProjectors(const RenderQuality& quality) {
    projectors_.clear();
    if (!quality.projectors) return;
    for (const Projector* p : Projector::enabledProjectors()) {
        // Projectors without a material are skipped, and once kMaxProjectors are held the rest are
        // ignored in list order. DrawRange's arrays rely on that limit.
        if (!p->material || static_cast<int>(projectors_.size()) == shaders::kMaxProjectors)
            continue;
        const Transform* t = p->transform();
        // Built from position and rotation only, so scaling the object does not change the pool's
        // size.
        const glm::mat4 world =
            glm::translate(glm::mat4(1), t->position()) * glm::mat4_cast(t->rotation());
        // Both are half sizes: an orthographicSize of 2 with aspect 0.5 gives a pool 2 wide and 4
        // high.
        const float h = std::max(p->orthographicSize, 0.01f),
                    w = h * std::max(p->aspectRatio, 0.01f);
        const float farPlane = std::max(p->farClipPlane, p->nearClipPlane + 0.01f);
        const glm::mat4 ortho = glm::orthoLH_NO(-w, w, -h, h, p->nearClipPlane, farPlane);
        // The projector's volume in its own space. It is stored as a world box so DrawRange can
        // cheaply skip what it cannot touch.
        const Bounds box = Bounds::FromMinMax({-w, -h, p->nearClipPlane}, {w, h, farPlane});
        projectors_.push_back({ortho * glm::inverse(world), Rgb(p->material->color),
                               glm::vec4(t->forward(), 0), p->ignoreLayers,
                               box.Transformed(world)});
    }
}

void SceneRenderer::PreparePass(const View& v, const RenderSettings& s,
                                const LightSelection& lights) {
    // A new number makes the uniforms of every variant out of date at once; UseMeshProgram sets
    // them again when a variant is next used.
    ++passes_;
    bound_ = nullptr;
    sun_ = lights.sun;
    pass_.viewProjection = v.viewProjection;
    pass_.position = v.position;
    pass_.forward = v.forward;
    pass_.ambient = Rgb3(s.ambientLight);
    // Mode 0 stands for no fog, and this value also picks the mesh variant and the quad program.
    pass_.fogMode = s.fog ? static_cast<int>(s.fogMode) : 0;
    pass_.fogColor = glm::vec4(s.fogColor.r, s.fogColor.g, s.fogColor.b, 1);
    pass_.fogParams = glm::vec4(static_cast<float>(s.fogMode), s.fogDensity, s.fogStartDistance,
                                s.fogEndDistance);
    // Without a sun the direction is only a filler, since the black colour below adds no light.
    pass_.sunDirection = sun_ ? sun_->transform()->forward() : Vector3(0, -1, 0);
    pass_.sunColor = sun_ ? Rgb3(sun_->color, sun_->intensity) : Vector3(0);
    lights_.clear();
    for (const Light* l : lights.local) {
        const Transform* t = l->transform();
        // A spot's edge softens over the outer quarter of its cone: smoothstep(edge, inner, c)
        // as a scale and offset; a point light has none (scale 0, offset 1).
        float scale = 0, offset = 1;
        if (l->type == LightType::Spot) {
            const float edge = std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) / 2));
            // A 120 degree spot has edge cos 60 = 0.5, so scale is 8 and offset -4. The factor c *
            // 8 - 4 is 0 at the rim and reaches 1 at c = 0.625, a quarter of the way from 0.5 to
            // 1.
            scale = 1 / (0.25f * (1 - edge));
            offset = -edge * scale;
        }
        // The inverse square is stored beside the position, 0.01 for a range of 10, and the floor
        // keeps a range of 0 from dividing by zero.
        const float range = std::max(l->range, 0.0001f);
        lights_.push_back({l, Reach(*l), glm::vec4(t->position(), 1 / (range * range)),
                           glm::vec4(Rgb3(l->color, l->intensity), scale),
                           glm::vec4(t->forward(), offset)});
    }
}

GlProgram* SceneRenderer::UseMeshProgram(int lights, int projectors) {
    MeshPrograms::Variant* v = meshPrograms_.Get(lights, projectors, pass_.fogMode);
    // The variant could not be built; DrawRange then leaves out this draw.
    if (!v) return nullptr;
    GlProgram& p = v->program;
    if (v != bound_) {
        p.Use();
        bound_ = v;
    }
    // Uniforms belong to the program object and survive a switch to another program, so once per
    // variant and pass is enough. The sun's colour is missing here because it depends on the
    // object's layer, and DrawRange sets it.
    if (v->pass != passes_) {
        v->pass = passes_;
        p.Set("uViewProjection", pass_.viewProjection);
        p.Set("uCameraPosition", pass_.position);
        p.Set("uCameraForward", pass_.forward);
        p.Set("uAmbient", pass_.ambient);
        p.Set("uFogColor", pass_.fogColor);
        p.Set("uFogParams", pass_.fogParams);
        p.Set("uSunDirection", pass_.sunDirection);
    }
    return &p;
}

void SceneRenderer::DrawMeshes(const Camera& camera, const View& v, const Frustum& frustum,
                               long frame, RenderStats& stats) {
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
        // The distance runs to the centre of the box, and the submesh number is filled in later on
        // a copy.
        opaque_.push_back({glm::distance(v.position, b.center), r, 0, b});
    }
    // Near to far, so the depth test spares the shading of what is hidden.
    std::sort(opaque_.begin(), opaque_.end(), [](const Queued& a, const Queued& b) {
        // An explicit sorting order comes before distance, so a lower one is drawn first even if
        // it is farther away.
        const int orderA = a.renderer->sortingOrder, orderB = b.renderer->sortingOrder;
        return orderA != orderB ? orderA < orderB : a.distance < b.distance;
    });
    for (const Queued& q : opaque_) {
        const int submeshes = q.renderer->mesh()->subMeshCount();
        // One draw for all submeshes needs a material slot for each. A single submesh has nothing
        // to join.
        bool whole = submeshes > 1 && submeshes <= shaders::kMaterialSlots;
        for (int s = 0; s < submeshes; ++s) {
            const Material* m = q.renderer->MaterialFor(s);
            if (!m || !m->transparent()) continue;
            Queued part = q;
            part.submesh = s;
            transparent_.push_back(part);
            // One transparent submesh is enough to split the mesh, as that part must wait for the
            // blended stage.
            whole = false;
        }
        // A false result means nothing was drawn, and the submeshes then go one by one below.
        if (whole && DrawWhole(q, frame, stats)) continue;
        for (int s = 0; s < submeshes; ++s) {
            const Material* m = q.renderer->MaterialFor(s);
            if (m && m->transparent()) continue;
            Queued part = q;
            part.submesh = s;
            DrawSubmesh(part, frame, stats);
        }
    }
}

// Returns true when the mesh needs no more work, even if it had no triangles, and false when the
// caller should draw its submeshes singly.
bool SceneRenderer::DrawWhole(const Queued& q, long frame, RenderStats& stats) {
    const MeshRenderer& r = *q.renderer;
    const MeshCache::Entry& e = meshes_.Get(r.GetComponent<MeshFilter>()->mesh, frame);
    if (e.submeshes.empty()) return false;
    glm::vec4 scratch[3][shaders::kMaxLocalLights];
    // Splitting into runs pays only when several lights reach the mesh. With one or none, a single
    // draw is kept.
    const bool lit = LightsReaching(q.bounds, r, scratch[0], scratch[1], scratch[2]) > 1;
    int count = 0;
    for (const MeshCache::Range& range : e.submeshes) {
        if (lit && !range.chunks.empty()) return false;  // drawn in runs, each with its lights
        count += range.count;
    }
    if (count == 0) return true;
    Queued all = q;
    // Tells DrawRange to give each slot its own submesh's material.
    all.submesh = -1;
    glBindVertexArray(e.vao);
    // The submeshes lie end to end, so counts of 6, 12 and 3 become one draw of 21 indices from
    // the first one's start.
    DrawRange(all, r.transform()->localToWorldMatrix(), q.bounds, e.submeshes.front().first, count,
              stats);
    glBindVertexArray(0);
    return true;
}

// Fills the three arrays in step and returns how many entries are in use. Each array needs room
// for kMaxLocalLights.
int SceneRenderer::LightsReaching(const Bounds& box, const Renderer& r, glm::vec4* pos,
                                  glm::vec4* col, glm::vec4* dir) const {
    if (!r.receiveLights) return 0;
    const int layer = r.gameObject()->layer;
    int n = 0;
    for (const LightSlot& l : lights_) {
        // The reach box rules out what lies beside a spot's cone, and the sphere test then rules
        // out boxes that touch only a corner of that reach box.
        if (!l.light->Lights(layer) || !l.reach.Intersects(box) ||
            !Reaches(box, Vector3(l.position), l.light->range))
            continue;
        pos[n] = l.position;
        col[n] = l.color;
        dir[n] = l.direction;
        ++n;
    }
    return n;
}

void SceneRenderer::DrawSubmesh(const Queued& q, long frame, RenderStats& stats) {
    const MeshRenderer& r = *q.renderer;
    const auto* filter = r.GetComponent<MeshFilter>();
    const MeshCache::Entry& e = meshes_.Get(filter->mesh, frame);
    // Guards the index into the cached ranges and skips submeshes without triangles.
    if (q.submesh >= static_cast<int>(e.submeshes.size()) || e.submeshes[q.submesh].count == 0)
        return;
    const MeshCache::Range& range = e.submeshes[q.submesh];
    const glm::mat4 model = r.transform()->localToWorldMatrix();
    glm::vec4 scratch[3][shaders::kMaxLocalLights];
    // A long lit submesh goes in runs, each with only the lights near it and if in view.
    const bool runs = !range.chunks.empty() &&
                      LightsReaching(q.bounds, r, scratch[0], scratch[1], scratch[2]) > 1;
    glBindVertexArray(e.vao);
    if (!runs) {
        DrawRange(q, model, q.bounds, range.first, range.count, stats);
    } else {
        for (const MeshCache::Chunk& c : range.chunks) {
            // Chunk bounds are in mesh space, while the frustum and the lights are in world space.
            const Bounds b = c.bounds.Transformed(model);
            // The run's own box is passed on, so DrawRange picks lights and pools for this run
            // alone.
            if (frustum_->Intersects(b)) DrawRange(q, model, b, c.first, c.count, stats);
        }
    }
    glBindVertexArray(0);
}

// Draws count indices from first with the lights and pools that touch box. The caller must have
// bound the mesh's vertex array.
void SceneRenderer::DrawRange(const Queued& q, const glm::mat4& model, const Bounds& box, int first,
                              int count, RenderStats& stats) {
    const MeshRenderer& r = *q.renderer;
    const int layer = r.gameObject()->layer;
    // Only the lights and pools that can reach this box are handed to the shader.
    glm::vec4 pos[shaders::kMaxLocalLights], col[shaders::kMaxLocalLights],
        dir[shaders::kMaxLocalLights];
    const int lights = LightsReaching(box, r, pos, col, dir);
    glm::mat4 matrices[shaders::kMaxProjectors];
    glm::vec4 colors[shaders::kMaxProjectors], dirs[shaders::kMaxProjectors];
    int pools = 0;
    if (r.receiveProjectors)
        for (const ProjectorSlot& p : projectors_) {
            // A set bit in ignoreLayers shuts the pool out for that layer.
            if ((p.ignoreLayers & (1 << (layer & 31))) || !p.bounds.Intersects(box)) continue;
            matrices[pools] = p.matrix;
            colors[pools] = p.color;
            dirs[pools] = p.direction;
            ++pools;
        }
    // The counts choose a variant made for exactly that many, and the arrays set below have the
    // same lengths.
    GlProgram* program = UseMeshProgram(lights, pools);
    if (!program) return;
    program->Set("uModel", model);
    // The inverse transpose keeps normals at right angles to the surface under uneven scale:
    // stretching x by 2 halves a normal's x part.
    program->Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
    // Each slot's material: every submesh's for a whole-mesh draw, else this submesh's in all.
    glm::vec4 slotColors[shaders::kMaterialSlots], slotEmissions[shaders::kMaterialSlots];
    const Material fallback;
    for (int slot = 0; slot < shaders::kMaterialSlots; ++slot) {
        // A single submesh's vertices still carry their own slot number, so its material is copied
        // to every slot and any lookup finds it.
        const Material* m = r.MaterialFor(q.submesh < 0 ? slot : q.submesh);
        const Material& mat = m ? *m : fallback;
        slotColors[slot] = Rgb(mat.color);
        slotEmissions[slot] = Rgb(mat.emissionColor);
    }
    program->SetArray("uSlotColor", slotColors, shaders::kMaterialSlots);
    program->SetArray("uSlotEmission", slotEmissions, shaders::kMaterialSlots);
    // Objects on layers the sun does not light get black, using the same variant.
    program->Set("uSunColor", sun_ && sun_->Lights(layer) ? pass_.sunColor : Vector3(0));
    program->SetArray("uLightPosition", pos, lights);
    program->SetArray("uLightColor", col, lights);
    program->SetArray("uLightDirection", dir, lights);
    program->SetArray("uProjector", matrices, pools);
    program->SetArray("uProjectorColor", colors, pools);
    program->SetArray("uProjectorDirection", dirs, pools);
    // The offset is in bytes: first = 300 with four-byte indices starts at 1200.
    glDrawElements(
        GL_TRIANGLES, count, GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    stats.triangles += count / 3;
    // A software renderer starts shading only when it is handed the work: handed the frame in
    // parts, its threads shade one while this thread prepares the next.
    if (++unflushed_ == kDrawsPerFlush) {
        glFlush();
        unflushed_ = 0;
    }
}

void SceneRenderer::DrawTransparent(long frame, RenderStats& stats) {
    // Far to near, because blending needs what lies behind to be in the picture already. Submeshes
    // of one renderer share a distance.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Queued& a, const Queued& b) { return a.distance > b.distance; });
    for (const Queued& t : transparent_) DrawSubmesh(t, frame, stats);
}

void SceneRenderer::UseQuadProgram(const View& v, int fogUse) {
    // The mesh program is about to be replaced, so the next UseMeshProgram has to bind again.
    bound_ = nullptr;
    // Indexed by the pass's fog mode, so PreparePass must have run for this camera.
    GlProgram& p = quadPrograms_[pass_.fogMode];
    p.Use();
    p.Set("uViewProjection", v.viewProjection);
    p.Set("uTexture", 0);
    p.Set("uCoverage", 0);
    p.Set("uFog", fogUse);
    p.Set("uCameraPosition", v.position);
    p.Set("uCameraForward", v.forward);
    p.Set("uFogColor", pass_.fogColor);
    p.Set("uFogParams", pass_.fogParams);
    // uTexture reads unit 0, so the glBindTexture calls that follow must land on that unit.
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
    // Strictly far to near, even where grouping by texture would save draw calls: sprites A, B, A
    // by distance take three.
    std::sort(sprites.begin(), sprites.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    // Sprites often lie on a surface (the pool under a bike): pull them towards the camera.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -4);
    std::string bound;
    for (const auto& [distance, s] : sprites) {
        // An empty batch also counts as a change, so the first sprite binds its texture whatever
        // its name is.
        if (s->sprite != bound || batch_.empty()) {
            // The waiting quads must be drawn before the texture changes, or they would take the
            // new one.
            stats.drawCalls += batch_.Flush();
            bound = s->sprite;
            glBindTexture(GL_TEXTURE_2D, textures_->Sprite(bound));
        }
        const glm::mat4 m = s->transform()->localToWorldMatrix();
        // Half sizes, because the quad is centred on the object's origin.
        const float w = s->size.x / 2, h = s->size.y / 2;
        const Vector3 corners[4] = {
            Vector3(m * glm::vec4(-w, -h, 0, 1)), Vector3(m * glm::vec4(w, -h, 0, 1)),
            Vector3(m * glm::vec4(w, h, 0, 1)), Vector3(m * glm::vec4(-w, h, 0, 1))};
        batch_.AddQuad(corners, {0, 0}, {1, 1}, s->color);
        ++stats.renderersDrawn;
    }
    // Draws the last group, which no texture change has flushed, while the polygon offset is still
    // on.
    stats.drawCalls += batch_.Flush();
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Spans the quad along the camera's right and up, so it lies parallel to the picture. Size is the
// full width: 2 reaches 1 to each side of the centre.
void SceneRenderer::Billboard(const View& v, const Vector3& c, float size, const Color& color) {
    const Vector3 r = v.right * (size / 2), u = v.up * (size / 2);
    const Vector3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
    batch_.AddQuad(corners, {0, 0}, {1, 1}, color);
}

void SceneRenderer::DrawHalos(const View& v, const Frustum& frustum, RenderStats& stats) {
    // All halos share one texture, so they end in a single draw.
    glBindTexture(GL_TEXTURE_2D, textures_->Sprite("glow"));
    for (const Light* l : Light::enabledLights()) {
        if (!l->drawHalo || l->intensity <= 0) continue;
        const Vector3 p = l->transform()->position();
        // Range 10 at intensity 1 gives 0.35 + 0.2 = 0.55. Intensity above 1.5 makes the halo no
        // larger.
        const float size = (0.35f + 0.02f * l->range) * std::min(l->intensity, 1.5f);
        if (!frustum.Intersects(p, size)) continue;
        // The tiny offset keeps normalize from dividing by zero when the camera sits exactly on
        // the lamp.
        const Vector3 toCamera = glm::normalize(v.position - p + Vector3(1e-4f));
        // A spot lamp glows towards where it points: a headlight seen from behind shows none.
        const float facing =
            l->type == LightType::Spot
                ? glm::smoothstep(-0.1f, 0.5f, glm::dot(l->transform()->forward(), toCamera))
                : 1.0f;
        // Facing is 0 up to a cosine of -0.1, half at 0.2 and full from 0.5, so a spot fades out
        // as it turns away.
        if (facing <= 0) continue;
        Color c = l->color;
        // Under additive blending alpha sets how much light is added, at most 0.85 here.
        c.a = std::min(l->intensity, 1.0f) * 0.85f * facing;
        // Nudged towards the camera so the lamp's own mesh does not swallow it.
        Billboard(v, p + toCamera * 0.25f, size, c);
    }
    stats.drawCalls += batch_.Flush();
}

void SceneRenderer::DrawParticles(const View& v, const Frustum& frustum, const Particles& particles,
                                  RenderStats& stats) {
    for (const auto& [system, sim] : particles) {
        if (sim.particles().empty()) continue;
        // Each system has one texture and ends with its own flush, so the batch is empty when the
        // texture changes.
        glBindTexture(GL_TEXTURE_2D, textures_->Sprite(system->sprite));
        // Snow falls all around the rider; the mirror sees none of what is ahead of him.
        for (const auto& p : sim.particles()) {
            if (!frustum.Intersects(p.position, system->startSize)) continue;
            Billboard(v, p.position, system->startSize, sim.ColorOf(*system, p));
            ++stats.particles;
        }
        // Particles go in list order without sorting. If none was in view, Flush returns 0 and no
        // draw call is counted.
        stats.drawCalls += batch_.Flush();
    }
}

}  // namespace velora
