// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/RectTransform.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Canvas.hpp"

namespace velora {

// Sets and resolves a UI rectangle given by anchors, pivot, offset and size relative to its
// parent. Place and Stretch only write those fields; CanvasRect reads them and recurses through
// the parents on each call, so a change higher up shows without an update step.
void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Margins of 10 left and 30 right in a parent 100 wide give offset -10 and size -40, so the
    // rectangle runs from 10 to 70.
    anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
    sizeDelta = {-(left + right), -(bottom + top)};
}

Rect RectTransform::CanvasRect() const {
    Rect parent;
    const Transform* p = transform()->parent();
    const RectTransform* prt = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
    const Canvas* canvas = gameObject()->GetComponent<Canvas>();
    if (prt && !canvas) {
        parent = prt->CanvasRect();
    } else {
        // A canvas, or an object whose parent has no RectTransform, fills the reference resolution
        // and its own anchors are ignored.
        const Canvas* root = canvas ? canvas : gameObject()->GetComponentInParent<Canvas>();
        const Vector2 ref = root ? root->referenceResolution : Vector2(1920, 1080);
        return {0, 0, ref.x, ref.y};
    }
    const float minX = parent.x + parent.width * anchorMin.x;
    const float maxX = parent.x + parent.width * anchorMax.x;
    const float minY = parent.y + parent.height * anchorMin.y;
    const float maxY = parent.y + parent.height * anchorMax.y;
    const float w = maxX - minX + sizeDelta.x;
    const float h = maxY - minY + sizeDelta.y;
    // The pivot also picks the point between the anchors that the offset starts from.
    const float anchorX = minX + (maxX - minX) * pivot.x;
    const float anchorY = minY + (maxY - minY) * pivot.y;
    return {anchorX + anchoredPosition.x - w * pivot.x, anchorY + anchoredPosition.y - h * pivot.y,
            w, h};
}

void RectTransform::Describe(Reflector& r) {
    VELORA_FIELDS(r, anchoredPosition, sizeDelta);
    r.Computed("rect", [this] {
        const Rect c = CanvasRect();
        return Value::Array{c.x, c.y, c.width, c.height};
    });
}

}  // namespace velora
