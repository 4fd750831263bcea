// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.hpp"

namespace velora {

namespace {
// Keeps the list of enabled canvases and defines their drawing order and scale. The list is in
// order of enabling, so drawing needs a sort with DrawnBefore. Disabling or destroying a canvas
// removes it, which keeps dangling pointers out.
std::vector<Canvas*>& LiveList() {
    static std::vector<Canvas*> live;
    return live;
}
std::uint64_t nextCreationOrder = 0;
}  // namespace

Canvas::Canvas() : creationOrder_(nextCreationOrder++) {}
Canvas::~Canvas() {
    Forget();
}

void Canvas::OnEnable() {
    if (std::find(LiveList().begin(), LiveList().end(), this) == LiveList().end())
        LiveList().push_back(this);
}

void Canvas::OnDisable() {
    Forget();
}

void Canvas::Forget() {
    std::erase(LiveList(), this);
}

const std::vector<Canvas*>& Canvas::Live() {
    return LiveList();
}

bool Canvas::DrawnBefore(const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // Creation order breaks ties, so equal sorting orders still draw in a fixed order.
    return a->creationOrder_ < b->creationOrder_;
}

float Canvas::ScaleFactor(float screenWidth, float screenHeight) const {
    const float lw = std::log2(screenWidth / referenceResolution.x);
    const float lh = std::log2(screenHeight / referenceResolution.y);
    // Averaging the logarithms gives the geometric mean: ratios of 4 and 1 give 2. All sizes must
    // be above 0.
    return std::pow(2.0f, (lw + lh) / 2);
}

void Canvas::Describe(Reflector& r) {
    VELORA_FIELDS(r, referenceResolution, sortingOrder);
}

void CanvasGroup::Describe(Reflector& r) {
    VELORA_FIELDS(r, alpha, interactable, blocksRaycasts);
}

}  // namespace velora
