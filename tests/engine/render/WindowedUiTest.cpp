// SPDX-License-Identifier: GPL-3.0-or-later
// The UI in a real window: fitted canvases, images with fills, text and canvas-group fades.
#include "WindowedFixture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FocusNavigator.hpp"
#include "engine/ui/FocusScope.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace velora::test {
namespace {

class WindowedUiTest : public WindowedFixture {
  protected:
    void SetUp() override {
        WindowedFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Camera* cam = MainCamera({0, 0, 0});
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::Black();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    Image* Panel(GameObject* parent, const char* name, Vector2 anchor, Vector2 size, Color color) {
        GameObject* o = GameObject::Create(name, parent);
        o->AddComponent<RectTransform>()->Place(anchor, {0, 0}, size);
        Image* image = o->AddComponent<Image>();
        image->color = color;
        return image;
    }
    // Share of bright pixels in a canvas rectangle.
    double BrightShare(Rect r) const {
        int bright = 0, all = 0;
        for (float y = r.y; y < r.y + r.height; y += 3)
            for (float x = r.x; x < r.x + r.width; x += 3, ++all)
                if (PixelAtCanvas({x, y}).brightness() > 600) ++bright;
        return static_cast<double>(bright) / all;
    }
    GameObject* canvas = nullptr;
};

TEST_F(WindowedUiTest, ImagesSitOnTheScaledCanvasAndFillFromTheLeft) {
    Panel(canvas, "Coins", {0.25f, 0.75f}, {300, 200}, {0.1f, 0.9f, 0.1f, 1});
    Image* bar = Panel(canvas, "Progress", {0.5f, 0.2f}, {800, 60}, {0.1f, 0.3f, 1, 1});
    bar->type = ImageType::Filled;
    bar->fillAmount = 0.5f;
    Draw();
    EXPECT_TRUE(PixelAtCanvas({480, 810}).Mostly('g'));
    EXPECT_FALSE(PixelAtCanvas({480 + 200, 810}).Mostly('g')) << "the panel ends at its width";
    EXPECT_TRUE(PixelAtCanvas({960 - 300, 216}).Mostly('b')) << "the filled half";
    EXPECT_FALSE(PixelAtCanvas({960 + 100, 216}).Mostly('b')) << "past the fill";
    bar->fillMethod = FillMethod::Radial360;
    bar->fillAmount = 0.25f;
    Draw();
    // A quarter pie from the bottom, clockwise: the lower left quarter.
    EXPECT_TRUE(PixelAtCanvas({960 - 300, 216 - 20}).Mostly('b'));
    EXPECT_FALSE(PixelAtCanvas({960 + 300, 216 - 20}).Mostly('b'));
}

TEST_F(WindowedUiTest, ButtonsLightUnderTheMouseDarkenWhileHeldAndShowTheKeyFocusFrame) {
    GameObject* screen = GameObject::Create("Menu", canvas);
    screen->AddComponent<RectTransform>()->Stretch();
    auto* scope = screen->AddComponent<FocusScope>();
    Image* look = Panel(screen, "Play", {0.5f, 0.5f}, {600, 300}, {0.2f, 0.2f, 0.6f, 1});
    scope->mainAction = look->gameObject()->AddComponent<Button>();
    const Vector2 centre{960, 540};
    Draw();
    const int normal = PixelAtCanvas(centre).brightness();
    const Vector2 ring{960, 540 + 150 + 11};  // just above the button
    EXPECT_LT(PixelAtCanvas(ring).brightness(), 100) << "no frame before the keys are used";

    EventSystem::PointerMove(centre);
    Draw();
    const int hovered = PixelAtCanvas(centre).brightness();
    EXPECT_GT(hovered, normal + 30);
    EventSystem::PointerDown(centre);
    Draw();
    EXPECT_LT(PixelAtCanvas(centre).brightness(), normal - 20);
    EventSystem::PointerUp(centre);
    EventSystem::PointerLeave();

    FocusNavigator::Move(MoveDirection::Down);  // the first key shows the focus
    Draw();
    EXPECT_GT(PixelAtCanvas(ring).brightness(), 600) << "the white focus frame";
    EXPECT_GT(PixelAtCanvas(centre).brightness(), normal) << "and a lighter face";
    EventSystem::PointerMove({100, 100});
    Draw();
    EXPECT_LT(PixelAtCanvas(ring).brightness(), 100) << "the mouse hides the frame";
}

TEST_F(WindowedUiTest, AnInteractableSliderShowsItsHandleAtItsValue) {
    Image* track = Panel(canvas, "Volume", {0.5f, 0.5f}, {1000, 40}, {0.2f, 0.2f, 0.3f, 1});
    Slider* slider = track->gameObject()->AddComponent<Slider>();
    slider->SetValue(0.3f);  // x 460 + 300 = 760
    Draw();
    EXPECT_GT(PixelAtCanvas({760, 540}).brightness(), 600);
    EXPECT_GT(PixelAtCanvas({760, 540 + 28}).brightness(), 600) << "it stands above the track";
    EXPECT_LT(PixelAtCanvas({860, 540}).brightness(), 300);
    slider->interactable = false;  // a progress bar has no handle
    Draw();
    EXPECT_LT(PixelAtCanvas({760, 540}).brightness(), 300);
}

TEST_F(WindowedUiTest, TextDrawsGlyphsInsideItsRectangle) {
    GameObject* label = GameObject::Create("Title", canvas);
    label->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {1200, 200});
    Text* text = label->AddComponent<Text>();
    text->text = "VELORA 123";
    text->fontSize = 120;
    Draw();
    const double inside = BrightShare({360, 440, 1200, 200});
    EXPECT_GT(inside, 0.04) << "glyph strokes are drawn";
    EXPECT_LT(inside, 0.6) << "and the spaces between them are not";
    EXPECT_EQ(BrightShare({0, 0, 1920, 300}), 0) << "nothing below the label";
    text->bold = true;
    Draw();
    EXPECT_GT(BrightShare({360, 440, 1200, 200}), inside) << "bold strokes are heavier";
}

TEST_F(WindowedUiTest, AKeptTextFollowsItsStringAndPlaceAndPanelsAfterItKeepTheirColour) {
    GameObject* label = GameObject::Create("Label", canvas);
    RectTransform* rt = label->AddComponent<RectTransform>();
    rt->Place({0.25f, 0.5f}, {0, 0}, {800, 200});
    Text* text = label->AddComponent<Text>();
    text->text = "MMMM";
    text->fontSize = 120;
    Image* after = Panel(canvas, "After", {0.5f, 0.15f}, {300, 100}, {0.2f, 0.6f, 1, 1});
    Draw();
    const Rect left{80, 440, 800, 200}, right{1040, 440, 800, 200};
    const double full = BrightShare(left);
    EXPECT_GT(full, 0.04);
    const Rgb panel = PixelAtCanvas({960, 162});
    EXPECT_NEAR(panel.r, 51, 2) << "a plain quad after a text is untouched by the glyphs";
    EXPECT_NEAR(panel.g, 153, 2);
    EXPECT_NEAR(panel.b, 255, 2);
    Draw();
    EXPECT_EQ(BrightShare(left), full) << "the same text draws the same";
    text->text = "I";
    Draw();
    EXPECT_LT(BrightShare(left), full / 3) << "a new string is laid out again";
    text->text = "MMMM";
    rt->Place({0.75f, 0.5f}, {0, 0}, {800, 200});
    Draw();
    EXPECT_EQ(BrightShare(left), 0) << "a moved text leaves its old place";
    EXPECT_NEAR(BrightShare(right), full, 0.02);
    after->color = {1, 0.2f, 0.2f, 1};
    Draw();
    EXPECT_TRUE(PixelAtCanvas({960, 162}).Mostly('r'));
}

TEST_F(WindowedUiTest, ACanvasGroupFadesItsWholeSubtree) {
    GameObject* popup = GameObject::Create("Popup", canvas);
    popup->AddComponent<RectTransform>()->Stretch();
    auto* group = popup->AddComponent<CanvasGroup>();
    Panel(popup, "Card", {0.5f, 0.5f}, {400, 400}, Color::White());
    Draw();
    EXPECT_GT(PixelAtCanvas({960, 540}).brightness(), 740);
    group->alpha = 0.5f;
    Draw();
    EXPECT_NEAR(PixelAtCanvas({960, 540}).r, 128, 6);
    group->alpha = 0;
    Draw();
    EXPECT_LT(PixelAtCanvas({960, 540}).brightness(), 10);
    popup->SetActive(false);
    group->alpha = 1;
    Draw();
    EXPECT_LT(PixelAtCanvas({960, 540}).brightness(), 10) << "inactive objects are not drawn";
}

TEST_F(WindowedUiTest, HigherSortingOrderCanvasesDrawOnTop) {
    GameObject* overlay = GameObject::Create("Ad overlay");
    overlay->AddComponent<RectTransform>();
    overlay->AddComponent<Canvas>()->sortingOrder = 10;
    Panel(overlay, "Red", {0.5f, 0.5f}, {400, 400}, Color::Red());
    Panel(canvas, "Green", {0.5f, 0.5f}, {400, 400}, {0, 1, 0, 1});  // created later, sorted lower
    Draw();
    EXPECT_TRUE(PixelAtCanvas({960, 540}).Mostly('r'));
}

TEST_F(WindowedUiTest, CanvasesOfEqualOrderKeepTheOrderTheyWereMadeInWhenSwitchedOffAndOn) {
    GameObject* later = GameObject::Create("Later");
    later->AddComponent<RectTransform>();
    later->AddComponent<Canvas>();
    Panel(later, "Red", {0.5f, 0.5f}, {400, 400}, Color::Red());
    Panel(canvas, "Green", {0.5f, 0.5f}, {400, 400}, {0, 1, 0, 1});
    Draw();
    EXPECT_TRUE(PixelAtCanvas({960, 540}).Mostly('r')) << "the later canvas draws over";
    canvas->SetActive(false);
    Draw();
    canvas->SetActive(true);
    Draw();
    EXPECT_TRUE(PixelAtCanvas({960, 540}).Mostly('r')) << "switching the earlier one back on";
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    Draw();
    EXPECT_TRUE(PixelAtCanvas({960, 540}).Mostly('r'));
    canvas->GetComponent<Canvas>()->SetEnabled(true);
    later->SetActive(false);
    Draw();
    EXPECT_TRUE(PixelAtCanvas({960, 540}).Mostly('g')) << "a canvas switched off is not drawn";
}

}  // namespace
}  // namespace velora::test
