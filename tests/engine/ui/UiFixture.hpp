// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A canvas in an empty world, driven by engine frames, with small builders for controls.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/FocusNavigator.hpp"
#include "engine/ui/FocusScope.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"

namespace velora::test {

class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        Input::Reset();
        canvas = Placed(nullptr, "Canvas", {0, 0}, {1920, 1080});
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        Runtime::Reset();
        Input::Reset();
    }

    static void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) Runtime::Frame(1.0 / 60);
    }
    // A key pressed for one frame and let go.
    static void Tap(const std::string& key) {
        Input::SetKey(key, true);
        Frames();
        Input::SetKey(key, false);
        Frames();
    }

    // An object laid out with its centre at `centre` of the 1920x1080 canvas.
    static GameObject* Placed(GameObject* parent, const std::string& name, Vector2 centre,
                              Vector2 size) {
        GameObject* o = GameObject::Create(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        if (parent) rt->Place({0, 0}, centre, size);
        return o;
    }
    Button* MakeButton(GameObject* parent, const std::string& name, Vector2 centre,
                       Vector2 size = {200, 100}) {
        GameObject* o = Placed(parent, name, centre, size);
        o->AddComponent<Image>();
        Button* b = o->AddComponent<Button>();
        b->onClick.Add([this, name] { clicks += name + ";"; });
        return b;
    }
    // A screen that takes the focus, stretched over the canvas.
    FocusScope* Screen(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent ? parent : canvas);
        o->AddComponent<RectTransform>()->Stretch();
        return o->AddComponent<FocusScope>();
    }

    GameObject* canvas = nullptr;
    std::string clicks;
};

}  // namespace velora::test
