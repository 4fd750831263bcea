// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace velora {

class GameObject;
class Reflector;
struct Prefab;

// One option of the wheel tab. A wheel with isWheelLocked false is free for every bike.
struct WheelData {
    const Prefab* wheel = nullptr;
    GameObject* wheelLockImage = nullptr;
    int price = 0;
    bool isWheelLocked = true;

    void Describe(Reflector& r);
};

}  // namespace velora
