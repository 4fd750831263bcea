// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the world as one camera sees it into the bound target: sky, lit meshes with the
// projector pools, sprites, see-through meshes, lamp halos and particles.
#include <glm/mat4x4.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics/Bounds.hpp"
#include "engine/render/GlProgram.hpp"
#include "engine/render/MeshCache.hpp"
#include "engine/render/MeshPrograms.hpp"
#include "engine/render/ParticleSimulation.hpp"
#include "engine/render/QuadBatch.hpp"
#include "engine/render/RenderQuality.hpp"
#include "engine/render/RenderStats.hpp"
#include "engine/render/RenderTarget.hpp"

namespace velora {

class Camera;
class Frustum;
class Light;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;
class Renderer;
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
    int programsBuilt() const { return meshPrograms_.built(); }
    // Builds one more mesh program variant this quality can ask for and draws a triangle of no
    // area with it into the window and into a mirror's picture, so the driver compiles its code
    // now rather than in the middle of a ride; false once all are built. Leaves the window bound.
    bool WarmProgram(const RenderQuality& quality, long frame);

  private:
    static constexpr int kDrawsPerFlush = 100;
    struct View {
        glm::mat4 view, projection, viewProjection;
        Vector3 position, forward, right, up;
    };
    struct Queued {
        float distance;
        const MeshRenderer* renderer;
        int submesh;  // -1: all of them, in one draw
        Bounds bounds;
    };
    struct ProjectorSlot {
        glm::mat4 matrix;
        glm::vec4 color;
        glm::vec4 direction;
        int ignoreLayers;
        Bounds bounds;  // the world box the pool can fall on
    };
    struct LightSlot {
        const Light* light;
        Bounds reach;
        glm::vec4 position, color, direction;  // as the shader takes them
    };
    // What every mesh drawn by one camera shares.
    struct PassUniforms {
        glm::mat4 viewProjection;
        Vector3 position, forward, ambient, sunDirection, sunColor;
        glm::vec4 fogColor, fogParams;
        int fogMode;
    };

    static View MakeView(const Camera& camera, float aspect, float drawDistance);
    void Clear(const Camera& camera);
    void DrawSky(const View& v, const RenderSettings& settings);
    void CollectProjectors(const RenderQuality& quality);
    void PreparePass(const View& v, const RenderSettings& settings, const LightSelection& lights);
    void DrawMeshes(const Camera& camera, const View& v, const Frustum& frustum, long frame,
                    RenderStats& stats);
    // All the opaque submeshes of a mesh in one draw, each with its material slot; false when
    // it has to go submesh by submesh (a long one lit by several lights goes in runs).
    bool DrawWhole(const Queued& q, long frame, RenderStats& stats);
    void DrawSubmesh(const Queued& q, long frame, RenderStats& stats);
    void DrawRange(const Queued& q, const glm::mat4& model, const Bounds& box, int first, int count,
                   RenderStats& stats);
    // The lights of this pass that reach a box and light the renderer, as the shader takes them.
    int LightsReaching(const Bounds& box, const Renderer& r, glm::vec4* pos, glm::vec4* col,
                       glm::vec4* dir) const;
    // The variant for this many lights and pools, bound and holding this pass's uniforms.
    GlProgram* UseMeshProgram(int lights, int projectors);
    void DrawWarmTriangle(long frame);
    void DrawSprites(const Camera& camera, const View& v, const Frustum& frustum,
                     RenderStats& stats);
    void DrawTransparent(long frame, RenderStats& stats);
    void DrawHalos(const View& v, const Frustum& frustum, RenderStats& stats);
    void DrawParticles(const View& v, const Frustum& frustum, const Particles& particles,
                       RenderStats& stats);
    // fogUse: 1 fades to the fog colour, 2 fades out.
    void UseQuadProgram(const View& v, int fogUse);
    void Billboard(const View& v, const Vector3& center, float size, const Color& color);

    TextureCache* textures_;
    MeshPrograms meshPrograms_;
    GlProgram skyProgram_;
    GlProgram quadPrograms_[shaders::kFogModes];
    MeshCache meshes_;
    QuadBatch batch_;
    unsigned skyVao_ = 0;
    std::shared_ptr<Mesh> warmMesh_;  // a triangle of no area
    RenderTarget warmTarget_;         // as a mirror's picture is stored
    std::vector<Queued> opaque_, transparent_;
    std::vector<ProjectorSlot> projectors_;
    std::vector<LightSlot> lights_;
    const Light* sun_ = nullptr;
    PassUniforms pass_{};
    long passes_ = 0;
    int unflushed_ = 0;                       // mesh draws since the last flush
    const Frustum* frustum_ = nullptr;        // of the pass being drawn
    MeshPrograms::Variant* bound_ = nullptr;  // the mesh variant in use, if any
};

}  // namespace velora
