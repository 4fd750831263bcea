// SPDX-License-Identifier: GPL-3.0-or-later
// Sliders by pointer and keys: a press sets the value under it, a drag follows, the value
// clamps at the track's ends, and left and right step it while it is focused.
#include "UiFixture.hpp"

namespace velora::test {
namespace {

class SliderTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A volume slider, -80..0 dB, on a track from x 660 to 1260 (the fill inset by 20).
        GameObject* track = Placed(canvas, "Volume", {960, 540}, {640, 60});
        track->AddComponent<Image>();
        GameObject* fill = GameObject::Create("Fill", track);
        fill->AddComponent<RectTransform>()->Stretch(20, 10, 20, 10);
        Image* fillImage = fill->AddComponent<Image>();
        fillImage->type = ImageType::Filled;
        fillImage->raycastTarget = false;
        slider = track->AddComponent<Slider>();
        slider->minValue = -80;
        slider->maxValue = 0;
        slider->fillImage = fillImage;
        slider->onValueChanged.Add([this](float v) { heard.push_back(v); });
        Frames();
    }
    Slider* slider = nullptr;
    std::vector<float> heard;
};

TEST_F(SliderTest, APressSetsTheValueUnderThePointerAndADragFollowsIt) {
    struct Case {
        float x;
        float value;
    };
    EventSystem::PointerDown({960, 540});  // the middle of the track
    EXPECT_FLOAT_EQ(slider->value(), -40);
    for (const Case c :
         {Case{810, -60}, Case{1260, 0}, Case{1500, 0}, Case{100, -80}, Case{690, -76}}) {
        EventSystem::PointerMove({c.x, 900});  // off the slider vertically: still dragging
        EXPECT_FLOAT_EQ(slider->value(), c.value) << "at x " << c.x;
    }
    EventSystem::PointerUp({690, 900});
    EventSystem::PointerMove({1200, 540});
    EXPECT_FLOAT_EQ(slider->value(), -76) << "a released pointer only hovers";
    EXPECT_FLOAT_EQ(slider->fillImage->fillAmount, 0.05f) << "the fill shows the value";
    EXPECT_EQ(heard, (std::vector<float>{-40, -60, 0, -80, -76})) << "listeners hear changes only";
}

TEST_F(SliderTest, WholeNumbersRoundAndAnInertSliderIgnoresThePointer) {
    slider->wholeNumbers = true;
    slider->minValue = 0;
    slider->maxValue = 3;
    EventSystem::PointerDown({960 - 70, 540});  // 0.383 of the track: 1.15
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EventSystem::PointerUp({960 - 70, 540});
    slider->interactable = false;  // a progress bar
    EventSystem::PointerDown({1250, 540});
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EventSystem::PointerUp({1250, 540});
}

TEST_F(SliderTest, LeftAndRightStepATenthWhenFocusedAndUpDownAreNotUsed) {
    GameObject* screen = GameObject::Create("Settings", canvas);
    screen->AddComponent<RectTransform>()->Stretch();
    slider->transform()->SetParent(screen->transform(), false);
    screen->AddComponent<FocusScope>()->mainAction = slider;
    slider->SetValue(-40);
    Frames();
    ASSERT_EQ(FocusNavigator::focused(), slider);
    Tap("Right");  // shows the focus first
    EXPECT_FLOAT_EQ(slider->value(), -40);
    Tap("Right");
    EXPECT_FLOAT_EQ(slider->value(), -32);
    Tap("Left");
    Tap("Left");
    EXPECT_FLOAT_EQ(slider->value(), -48);
    EXPECT_FALSE(slider->OnMove(MoveDirection::Up));
    for (int i = 0; i < 12; ++i) Tap("Right");
    EXPECT_FLOAT_EQ(slider->value(), 0) << "clamped at the top";
}

}  // namespace
}  // namespace velora::test
