// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

namespace velora {

class MeshRenderer;
class Reflector;

// The painted material slots of one renderer of a bike.
struct VehicleMeshColorData {
    MeshRenderer* meshRender = nullptr;
    std::vector<int> materialIndexes;
    void Describe(Reflector& r);
};

}  // namespace velora
