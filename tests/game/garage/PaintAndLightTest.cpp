// SPDX-License-Identifier: GPL-3.0-or-later
// Paint swatches and light colours: free options adopt at once, locked ones preview and sell
// per bike, the lock icons follow the shown bike, and the light pool's two looks.
#include "GarageFixture.hpp"
#include "engine/graphics/Material.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/Projector.hpp"
#include "engine/graphics/SpriteRenderer.hpp"

namespace velora::test {
namespace {

// Drives the paint and light tabs through their managers and compares three things: what the
// bike's entry stores, what the preview shows and what the static hand-over properties hold. Rules
// common to both tabs run from one table through a small adapter, while the tests for looks talk
// to each manager directly. Options are picked from the shipped lists by their lock flag, so the
// tests do not depend on fixed positions. Changing a colour only previews a locked option; buying,
// resetting or leaving the tab decides what remains.
int FirstOption(const std::vector<ColorData>& options, bool locked, int from = 0) {
    for (std::size_t k = static_cast<std::size_t>(from); k < options.size(); ++k)
        if (options[k].isColorLocked == locked) return static_cast<int>(k);
    // ADD_FAILURE records the failure without returning, which is needed in a function with a
    // result; the 0 lets the caller carry on in a test that has already failed.
    ADD_FAILURE() << "the shipped options have no " << (locked ? "locked" : "free") << " entry";
    return 0;
}

class PaintAndLightTest : public GarageFixture {
  protected:
    void SetUp() override {
        GarageFixture::SetUp();
        Open();
    }
    Color Paint() const {
        // Reads the first material of the first paintable mesh and takes it for the whole bike.
        return Preview()->vehicleMeshColorData.front().meshRender->materials[0].color;
    }
};

// The paint tab and the light tab sell their options the same way; one table runs both.
struct TabCase {
    const char* name;
    CustomizationMode mode;
    // A pointer to member: it names which list of GarageSettings to use, and the list itself is
    // read later from the loaded content.
    std::vector<ColorData> GarageSettings::*options;
};
const TabCase kTabs[] = {
    {"paint", CustomizationMode::vehicleColor, &GarageSettings::vehicleColors},
    {"light", CustomizationMode::vehicleShadowColor, &GarageSettings::vehicleLightColors},
};

// Exactly one of the two pointers must be set. Each method tests paint and otherwise goes to
// light, so with neither set it would call through null.
struct TabDriver {
    VehicleColorManager* paint = nullptr;
    VehicleShadowHandler* light = nullptr;
    void Choose(int k) const { paint ? paint->ChangeColor(k) : light->ChangeColor(k); }
    void Buy() const { paint ? paint->BuyColor() : light->BuyColor(); }
    bool Locked(int k) const { return paint ? paint->IsLocked(k) : light->IsLocked(k); }
    GameObject* BuyButton() const { return paint ? paint->BuyButton : light->BuyButton; }
    GameObject* Icon(int k) const {
        const auto& list = paint ? paint->vehicleColors : light->vehicleLightColors;
        return list[static_cast<std::size_t>(k)].lockImage;
    }
    int Chosen(const VehicleInformation& bike) const {
        return paint ? bike.entry.vehicleColor : bike.entry.lightColor;
    }
};

TabDriver DriverFor(CustomizationMode mode) {
    // Every mode other than vehicleColor gets the light manager, so a third kind of tab in the
    // table would need its own branch here.
    if (mode == CustomizationMode::vehicleColor)
        return {FindObjectOfType<VehicleColorManager>(true), nullptr};
    return {nullptr, FindObjectOfType<VehicleShadowHandler>(true)};
}

TEST_F(PaintAndLightTest, ABoughtOptionIsUnlockedForThatBikeOnlyAndItsIconsFollowTheShownBike) {
    for (const TabCase& t : kTabs) {
        SCOPED_TRACE(t.name);
        Tab(t.mode);
        const TabDriver tab = DriverFor(t.mode);
        // Applies the row's member pointer to the live settings; t.options binds first, so this
        // reads as Options().*(t.options).
        const std::vector<ColorData>& options = Options().*t.options;
        const int k = FirstOption(options, true);
        const int price = options[static_cast<std::size_t>(k)].price;
        Browse(1);
        // The purchase below proves something only if the option starts locked for this bike. In
        // the second pass bike 1 has a bought paint, but light locks are separate.
        ASSERT_TRUE(tab.Locked(k));
        EXPECT_TRUE(Shown(tab.Icon(k)));

        tab.Choose(k);
        EXPECT_TRUE(Shown(tab.BuyButton())) << "a locked option is previewed with its price";
        EXPECT_NE(tab.Chosen(Bike(1)), k) << "a preview is not adopted";
        // Exactly the price is given, so the balance of 0 after buying shows that the full amount
        // was taken once.
        PlayerPrefHandler::coins(price);
        tab.Buy();
        EXPECT_EQ(PlayerPrefHandler::coins(), 0);
        EXPECT_FALSE(tab.Locked(k));
        EXPECT_EQ(tab.Chosen(Bike(1)), k);
        EXPECT_FALSE(Shown(tab.BuyButton()));
        EXPECT_FALSE(Shown(tab.Icon(k)));

        // Bike 2 has bought nothing, so the same option must be locked again. Going back to bike 1
        // then shows that the icon is redrawn in both directions.
        Browse(2);
        EXPECT_TRUE(tab.Locked(k)) << "another bike keeps its own lock";
        EXPECT_TRUE(Shown(tab.Icon(k))) << "the icons show the bike now shown";
        Browse(1);
        EXPECT_FALSE(Shown(tab.Icon(k)));
    }
}

TEST_F(PaintAndLightTest, AFreeOptionIsAdoptedAtOnceAndTooFewCoinsBuyNothing) {
    for (const TabCase& t : kTabs) {
        SCOPED_TRACE(t.name);
        Tab(t.mode);
        const TabDriver tab = DriverFor(t.mode);
        const std::vector<ColorData>& options = Options().*t.options;
        // The search starts at 1 because a bike's light entry is 0 until changed; picking option 0
        // would let the next check pass without any adoption.
        const int free = FirstOption(options, false, 1);
        tab.Choose(free);
        EXPECT_EQ(tab.Chosen(Bike(0)), free);
        EXPECT_FALSE(Shown(tab.BuyButton()));

        const int locked = FirstOption(options, true);
        const int price = options[static_cast<std::size_t>(locked)].price;
        tab.Choose(locked);
        // One coin short is the nearest amount that must be refused. The second pass begins with
        // coins left from the first, so the exact check below also relies on this call setting the
        // balance and not adding to it.
        PlayerPrefHandler::coins(price - 1);
        tab.Buy();
        EXPECT_TRUE(Shown(garage->notEnoughCashPopup));
        EXPECT_TRUE(tab.Locked(locked));
        EXPECT_EQ(PlayerPrefHandler::coins(), price - 1);
        EXPECT_EQ(tab.Chosen(Bike(0)), free) << "the bike keeps what it had";
        // Closed so that the next pass cannot find the popup still open from this one.
        garage->DisableNotEnoughCashPopup();
    }
}

TEST_F(PaintAndLightTest, PaintPreviewsThenTheResetShowsTheFactoryPaintAndTheHandOverFollows) {
    Tab(CustomizationMode::vehicleColor);
    auto* paint = Find<VehicleColorManager>();
    const int free = FirstOption(Options().vehicleColors, false, 1);
    const int locked = FirstOption(Options().vehicleColors, true);
    paint->ChangeColor(free);
    EXPECT_EQ(Paint(), Options().vehicleColors[static_cast<std::size_t>(free)].color);
    EXPECT_FALSE(Bike(0).isVehicleDefaultColor());
    EXPECT_EQ(SelectedVehicleProperties::SelectedVehicleColor, Paint());

    // The reset is tried from a locked preview, with a free paint already adopted, so it has to
    // clear both the preview and the stored choice.
    paint->ChangeColor(locked);
    EXPECT_EQ(Paint(), Options().vehicleColors[static_cast<std::size_t>(locked)].color);
    paint->ResetTodefultColor();
    EXPECT_EQ(Paint(), Bike(0).entry.defaultColor);
    EXPECT_TRUE(Bike(0).isVehicleDefaultColor());
    EXPECT_FALSE(Shown(paint->BuyButton));

    // A bike browsed onto on another tab still hands over its own colour, not the last one
    // adopted on some other bike.
    Browse(1);
    // Written straight into the entry, past ChangeColor, so nothing is handed over at this point.
    // Browsing to bike 0 and back on the upgrade tab is what has to bring colour 2 into
    // SelectedVehicleColor.
    Bike(1).entry.vehicleColor = 2;
    Tab(CustomizationMode::vehicleUpgrade);
    Browse(0);
    Browse(1);
    EXPECT_EQ(SelectedVehicleProperties::SelectedVehicleColor, Options().vehicleColors[2].color);
}

// A previewed option the player has not bought goes when the tab is left: the bike shows
// what it owns again, and the buy button is gone.
TEST_F(PaintAndLightTest, LeavingTheTabOnAnUnpaidPreviewPutsTheOwnedLookBack) {
    // Kept for the whole test, which works because it never browses to another bike.
    VehiclePropertiesHandler* look = Preview();
    Tab(CustomizationMode::vehicleColor);
    auto* paint = Find<VehicleColorManager>();
    const int free = FirstOption(Options().vehicleColors, false, 1);
    paint->ChangeColor(free);
    // The free paint is adopted first and a locked one previewed over it, so leaving the tab must
    // return to the free paint and not to the factory colour.
    paint->ChangeColor(FirstOption(Options().vehicleColors, true));
    Tab(CustomizationMode::vehicleUpgrade);
    EXPECT_EQ(Paint(), Options().vehicleColors[static_cast<std::size_t>(free)].color);
    EXPECT_FALSE(Shown(paint->BuyButton));

    Tab(CustomizationMode::vehicleShadowColor);
    auto* light = Find<VehicleShadowHandler>();
    light->ChangeColor(FirstOption(Options().vehicleLightColors, true));
    EXPECT_EQ(look->shadowProjector->material, look->colorShadowMaterial) << "previewed";
    Tab(CustomizationMode::vehicleColor);
    // No light was adopted before the preview, so the owned look is option 0 and the plain
    // material must be back.
    EXPECT_EQ(look->shadowProjector->material, look->defaultShadowMaterial) << "owned: plain";
    EXPECT_EQ(Bike(0).entry.lightColor, 0);
    EXPECT_FALSE(Shown(light->BuyButton));
}

TEST_F(PaintAndLightTest, OptionZeroIsThePlainShadowAndTheOthersTintPoolAndSprite) {
    Tab(CustomizationMode::vehicleShadowColor);
    auto* light = Find<VehicleShadowHandler>();
    VehiclePropertiesHandler* look = Preview();
    const int tint = FirstOption(Options().vehicleLightColors, false, 1);
    const Color c = Options().vehicleLightColors[static_cast<std::size_t>(tint)].color;

    light->ChangeColor(tint);
    EXPECT_EQ(look->shadowProjector->material, look->colorShadowMaterial);
    EXPECT_EQ(look->colorShadowMaterial->color, c);
    // The sprite takes red, green and blue from the option but a fixed alpha: a tint of (1, 0, 0)
    // gives (1, 0, 0, 0.75), whatever alpha the option has.
    EXPECT_EQ(look->shadowSprite->color, (Color{c.r, c.g, c.b, 0.75f}));
    EXPECT_EQ(SelectedVehicleProperties::SelectedLightColor, c);

    // Option 0 is chosen after a tint on purpose, so the material and the sprite both have to
    // change back; on a fresh bike they could match without any work.
    light->ChangeColor(0);
    EXPECT_EQ(look->shadowProjector->material, look->defaultShadowMaterial);
    EXPECT_EQ(look->shadowSprite->color, (Color{0, 0, 0, 0.75f}));
    EXPECT_EQ(Bike(0).entry.lightColor, 0);
}

}  // namespace
}  // namespace velora::test
