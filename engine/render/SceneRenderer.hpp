// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the world as one camera sees it into the bound target: sky, lit meshes with the
// projector pools, sprites, see-through meshes, lamp halos and particles.
#include <glm/mat4x4.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlProgram.hpp"
#include "engine/render/MeshCache.hpp"
#include "engine/render/ParticleSimulation.hpp"
#include "engine/render/QuadBatch.hpp"
#include "engine/render/RenderQuality.hpp"
#include "engine/render/RenderStats.hpp"

namespace velora {

class Camera;
class Frustum;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;
class TextureCache;
struct LightSelection;

class SceneRenderer {
  public:
    using Particles = std::unordered_map<const ParticleSystem*, ParticleSimulation>;

    explicit SceneRenderer(TextureCache& textures) : textures_(&textures) {}
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    bool Init(std::string* error);
    void Draw(const Camera& camera, float aspect, const RenderQuality& quality,
              const Particles& particles, long frame, RenderStats& stats);
    MeshCache& meshes() { return meshes_; }

  private:
    struct View {
        glm::mat4 view, projection, viewProjection;
        Vector3 position, right, up;
    };
    struct Queued {
        float distance;
        const MeshRenderer* renderer;
        int submesh;
    };
    struct ProjectorSlot {
        glm::mat4 matrix;
        glm::vec4 color;
        glm::vec4 direction;
        int ignoreLayers;
    };

    static View MakeView(const Camera& camera, float aspect, float drawDistance);
    void Clear(const Camera& camera, const View& v, const RenderSettings& settings);
    void CollectProjectors(const RenderQuality& quality);
    void SetFrameUniforms(const View& v, const RenderSettings& settings,
                          const LightSelection& lights);
    void DrawMeshes(const Camera& camera, const View& v, const Frustum& frustum,
                    const LightSelection& lights, long frame, RenderStats& stats);
    void DrawSubmesh(const MeshRenderer& r, int submesh, const LightSelection& lights, long frame,
                     RenderStats& stats);
    void DrawSprites(const Camera& camera, const View& v, const Frustum& frustum,
                     RenderStats& stats);
    void DrawTransparent(const View& v, const LightSelection& lights, long frame,
                         RenderStats& stats);
    void DrawHalos(const View& v, const Frustum& frustum, RenderStats& stats);
    void DrawParticles(const View& v, const Particles& particles, RenderStats& stats);
    void UseQuadProgram(const View& v, const RenderSettings& settings, int fogMode);
    void Billboard(const View& v, const Vector3& center, float size, const Color& color);

    TextureCache* textures_;
    GlProgram meshProgram_, skyProgram_, quadProgram_;
    MeshCache meshes_;
    QuadBatch batch_;
    unsigned skyVao_ = 0;
    std::vector<Queued> opaque_, transparent_;
    std::vector<ProjectorSlot> projectors_;
};

}  // namespace velora
