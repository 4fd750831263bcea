// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view into the world along the object's forward (+z) axis. Cameras draw in order of
// `depth`; one with a `targetTexture` draws into that render target (the mirror), which a
// RawImage with the same number shows.
class Camera final : public Component {
    VELORA_COMPONENT(Camera)
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;
    int cullingMask = ~0;   // layers it draws
    int targetTexture = 0;  // 0: the screen
    Vector2 targetTextureSize{512, 256};
    // Draws the picture flipped left to right, as a mirror shows it; face culling follows.
    bool mirrored = false;

    // The first enabled camera tagged "MainCamera".
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    // Width over height of what it draws into: the screen or its render target.
    float aspect() const;
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    // x and y from 0 to 1 across the picture (bottom left 0, 0), z the distance in front.
    Vector3 WorldToViewportPoint(const Vector3& world) const;

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora
