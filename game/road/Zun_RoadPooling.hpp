// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The endless highway from a few pieces: each piece type is measured once, the chain is laid
// end to end along +z at x = 0, and every 0.8 s of real time each piece that the camera has
// left more than two piece lengths behind moves forward by its length times the chain's.
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Handle.hpp"

namespace velora {

class Camera;

class Zun_RoadPooling final : public Component {
    VELORA_COMPONENT(Zun_RoadPooling)
  public:
    struct RoadObjects {
        GameObject* roadObject = nullptr;  // a road piece of the scene, made from a template
        void Describe(Reflector& r);
    };

    Transform* reference = nullptr;
    bool animateNow = true;
    int roadAmountInPool = 10;
    std::vector<float> roadLength;
    bool automaticRoadLength = true;
    float manualRoadLength = 60;
    int asphaltLayer = 0;  // mask with one layer: the driving surface's renderers
    std::vector<RoadObjects> roadObjects;
    std::vector<Handle<GameObject>> roads;  // a piece destroyed behind the pool's back reads null
    float roadWidth = 13.5f;
    int index = 0;
    Camera* main = nullptr;
    WaitForSecondsRealtime wait{0.8f};
    WaitForSecondsRealtime initWait{0.2f};
    // The templates the scene's pieces were made from; measuring copies them, so they live
    // as long as the pool.
    std::vector<std::unique_ptr<Prefab>> pieceTemplates;

    float GetRoadLength(int roadIndex);
    void CreateRoads();
    void AnimateRoads();

    void Start() override;
    void Describe(Reflector& r) override;

  private:
    Routine Initialise();
    Routine RecycleForever();
    int TypeCount() const { return static_cast<int>(roadObjects.size()); }
};

}  // namespace velora
