// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/road/Zun_RoadPooling.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Debug.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/Renderer.hpp"
#include "engine/physics/LayerMask.hpp"

namespace velora {

// Sets up the road chain and keeps it ahead of the camera. Start runs Initialise, which waits,
// checks the camera and pieces, stores one length per type, calls CreateRoads and only then starts
// RecycleForever, which calls AnimateRoads at real-time intervals. roadLength runs parallel to
// roadObjects, and roads repeats the types in that order, so the shared index, counted modulo the
// number of types, gives the length for each entry as long as it is 0 at the first.
void Zun_RoadPooling::RoadObjects::Describe(Reflector& r) {
    VELORA_FIELDS(r, roadObject);
}

void Zun_RoadPooling::Start() {
    StartCoroutine(Initialise());
}

Routine Zun_RoadPooling::Initialise() {
    co_await initWait;
    const bool missingPiece = std::any_of(roadObjects.begin(), roadObjects.end(),
                                          [](const RoadObjects& o) { return !o.roadObject; });
    if (!main || roadObjects.empty() || missingPiece) {
        Debug::LogError("Zun_RoadPooling: needs a camera and at least one road piece");
        co_return;
    }
    reference = main->transform();
    roadLength.assign(roadObjects.size(), 0);
    for (int k = 0; k < TypeCount(); ++k) {
        roadLength[static_cast<std::size_t>(k)] =
            automaticRoadLength ? GetRoadLength(k) : manualRoadLength;
        // The negated test catches NaN as well as zero and negative lengths. One unusable length
        // ends the setup before the chain is made or recycling starts.
        if (!(roadLength[static_cast<std::size_t>(k)] > 0)) co_return;
    }
    CreateRoads();
    StartCoroutine(RecycleForever());
}

Routine Zun_RoadPooling::RecycleForever() {
    for (;;) {
        co_await wait;
        // Read after every wait, so clearing animateNow pauses recycling without ending the loop.
        if (animateNow) AnimateRoads();
    }
}

float Zun_RoadPooling::GetRoadLength(int roadIndex) {
    // Describe exposes this method, so the index can be any number; Initialise takes a result of 0
    // as a reason to stop.
    if (roadIndex < 0 || roadIndex >= TypeCount()) return 0;
    const GameObject* original = roadObjects[static_cast<std::size_t>(roadIndex)].roadObject;
    if (!original || !original->prefab()) {
        Debug::LogError("Zun_RoadPooling: road piece " + std::to_string(roadIndex) +
                        " was not made from a template");
        return 0;
    }
    // The temporary copy stands unrotated at the origin, so the z extent of its bounds runs along
    // the piece.
    GameObject* copy = Instantiate(*original->prefab(), Vector3(0), Quaternion(1, 0, 0, 0));
    float length = 0;
    if (const Renderer* first = copy->GetComponentInChildren<Renderer>()) {
        // The first renderer counts whatever its layer; the layer test applies to those added
        // below.
        Bounds box = first->bounds();
        const unsigned surface = static_cast<unsigned>(asphaltLayer);
        for (const Renderer* r : copy->GetComponentsInChildren<Renderer>()) {
            if (r->gameObject() == copy) continue;  // the piece's own renderer starts nothing
            // The whole mask is compared, so a mask with two layers would match nothing. If the
            // first renderer spans z 0 to 60 and a surface one 0 to 62, the length is 62.
            if (LayerMask::Bit(r->gameObject()->layer) == surface) box.Encapsulate(r->bounds());
        }
        length = box.size().z;
    } else {
        Debug::LogError("Zun_RoadPooling: road piece '" + original->name + "' has no renderer");
    }
    Destroy(copy);
    return length;
}

void Zun_RoadPooling::CreateRoads() {
    const int n = TypeCount();
    // Only once, and only after Start measured every piece (a protocol call can come earlier).
    if (n == 0 || !roads.empty() || roadLength.size() != roadObjects.size()) return;
    Transform* all = GameObject::Create("All Roads")->transform();
    for (int round = 0; round < roadAmountInPool; ++round) {
        for (const RoadObjects& type : roadObjects) {
            roads.push_back(type.roadObject);
            type.roadObject->transform()->SetParent(all);
            type.roadObject->SetActive(true);
        }
    }
    index = 0;
    for (std::size_t i = 0; i < roads.size(); ++i) {
        if (i >= 1) {
            // index is the type of entry i, so the entry before it is one type back, wrapping
            // round: with 3 types, type 0 follows type 2.
            const int previousType = index == 0 ? n - 1 : index - 1;
            Transform* t = roads[i]->transform();
            const float z = roads[i - 1]->transform()->position().z +
                            roadLength[static_cast<std::size_t>(previousType)];
            t->SetPosition({0, t->position().y, z});
        }
        index = (index + 1) % n;
    }
    index = 0;
}

void Zun_RoadPooling::AnimateRoads() {
    const int n = TypeCount();
    if (!reference || n == 0 || roadLength.size() != roadObjects.size()) return;
    const float cameraZ = reference->position().z;
    // A count of entries, not metres: in a chain of 10, a piece 60 long at z = 0 stays until the
    // camera is past 120, then jumps to 600.
    const float chain = static_cast<float>(roads.size());
    for (GameObject* road : roads) {
        const float length = roadLength[static_cast<std::size_t>(index)];
        // The chain holds whole rounds of types, so a full pass brings index back to its starting
        // value, ready for the next call.
        index = (index + 1) % n;  // a lost piece keeps its turn, so the others keep their types
        if (!road) continue;
        Transform* t = road->transform();
        const Vector3 p = t->position();
        // Strictly more than two piece lengths behind the camera.
        if (p.z + 2 * length < cameraZ) t->SetPosition({0, p.y, p.z + length * chain});
    }
}

void Zun_RoadPooling::Describe(Reflector& r) {
    VELORA_FIELDS(r, reference, animateNow, roadAmountInPool, roadLength, automaticRoadLength,
                  manualRoadLength, asphaltLayer, roadObjects, roads, roadWidth, index, main);
    r.Computed("wait", [this] { return wait.waitTime; });
    r.Computed("initWait", [this] { return initWait.waitTime; });
    r.Method("GetRoadLength", &Zun_RoadPooling::GetRoadLength);
    r.Method("CreateRoads", &Zun_RoadPooling::CreateRoads);
    r.Method("AnimateRoads", &Zun_RoadPooling::AnimateRoads);
}

}  // namespace velora
