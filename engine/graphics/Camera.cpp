// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/graphics/Camera.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/graphics/EnabledList.hpp"

namespace velora {

// Turns a camera's transform and lens settings into matrices, and world points into viewport
// coordinates. Enabling and disabling keep the camera in the shared EnabledList, which main
// searches in order. A point goes through the view matrix first, then the projection, which
// includes any mirroring.
Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return EnabledList<Camera>::All();
}
void Camera::OnEnable() {
    EnabledList<Camera>::Add(this);
}
void Camera::OnDisable() {
    EnabledList<Camera>::Remove(this);
}

float Camera::aspect() const {
    // A target of zero height takes the screen's ratio instead of dividing by zero.
    if (targetTexture != 0 && targetTextureSize.y > 0)
        return targetTextureSize.x / targetTextureSize.y;
    // The screen's picture is letterboxed to the UI canvas, whatever the window's shape.
    return 16.0f / 9.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The object's scale is left out so that it cannot stretch the view.
    const glm::mat4 world =
        glm::translate(glm::mat4(1), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
    // Near stays above zero and far beyond near, or the projection would divide by zero; 0 and 0
    // become 0.001 and 0.002.
    const float nearPlane = std::max(nearClipPlane, 0.001f);
    const float farPlane = std::max(farClipPlane, nearPlane + 0.001f);
    glm::mat4 p = glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearPlane, farPlane);
    // Negating x after projecting moves a point from viewport x 0.2 to 0.8.
    if (mirrored) p = glm::scale(glm::mat4(1), Vector3(-1, 1, 1)) * p;
    return p;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1);
    const glm::vec4 clip = projectionMatrix() * view;
    // In the camera's own plane w is zero, so the centre stands in for the division. Points behind
    // the camera have negative z.
    if (std::abs(clip.w) < 1e-6f) return {0.5f, 0.5f, view.z};
    return {(clip.x / clip.w + 1) / 2, (clip.y / clip.w + 1) / 2, view.z};
}

void Camera::Describe(Reflector& r) {
    VELORA_FIELDS(r, fieldOfView, nearClipPlane, farClipPlane, clearFlags, backgroundColor, depth,
                  cullingMask, targetTexture, targetTextureSize, mirrored);
    r.Method("WorldToViewportPoint", [this](Vector3 p) { return WorldToViewportPoint(p); });
}

}  // namespace velora
