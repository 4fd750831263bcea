// SPDX-License-Identifier: GPL-3.0-or-later
// Wheels (fitting, adoption recording the unlock, buying, the factory wheel on a reset) and
// the stance slider with its paid confirmation.
#include "GarageFixture.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "engine/vehicle/VehicleWheel.hpp"

namespace velora::test {
namespace {

// The tests try wheels and stances on the preview bike and check when a try-out becomes the bike's
// own. A free wheel is adopted as soon as it is picked, while a locked wheel or a moved slider is
// just shown until it is paid for. What is shown is read from the preview's VehicleController, and
// what is owned from the catalogue entry and the profile. Opening the wheel tab already adopts the
// remembered wheel, so tests open it before choosing a different one.
class WheelsAndStanceTest : public GarageFixture {
  protected:
    void SetUp() override {
        GarageFixture::SetUp();
        Open();
    }
    // The model names on the preview bike's wheels.
    std::vector<std::string> Fitted() const {
        // One name per wheel in the controller's order, with an empty string for a wheel that has
        // no model, so a missing model shows up in the comparison.
        std::vector<std::string> names;
        for (const VehicleWheel* w : Preview()->controllerV3->wheels)
            names.push_back(w->model ? w->model->name : "");
        return names;
    }
    // Looks at the lock in the shipped options, which purchases don't change here. Whether the
    // shown bike owns a wheel is asked with IsLocked().
    static int FirstWheel(bool locked) {
        for (std::size_t k = 0; k < Options().Wheels.size(); ++k)
            if (Options().Wheels[k].isWheelLocked == locked) return static_cast<int>(k);
        ADD_FAILURE() << "no such wheel in the shipped options";
        return 0;
    }
    // A free wheel the shown bike does not wear yet: the tab's start adopts the remembered one.
    int OtherFreeWheel() const {
        for (std::size_t k = 0; k < Options().Wheels.size(); ++k)
            if (!Options().Wheels[k].isWheelLocked &&
                static_cast<int>(k) != Bike(0).entry.selectedWheelIndex)
                return static_cast<int>(k);
        ADD_FAILURE() << "the shipped options need two free wheels";
        return 0;
    }
    static constexpr const char* kFactory = "Wheel Factory";
    static std::string ModelName(int k) {
        return "Wheel " + Options().Wheels[static_cast<std::size_t>(k)].model.name;
    }
    // Locks are kept per bike and wheel: for a bike named "Name", wheel 3 is stored as
    // "Name3isWheelLocked".
    std::string Key(int bike, int k) const {
        return Bike(bike).entry.vehicleName + std::to_string(k) + "isWheelLocked";
    }
};

TEST_F(WheelsAndStanceTest, AdoptingAFreeWheelFitsItAndRecordsItAsUnlockedForThatBike) {
    Tab(CustomizationMode::vehicleTyre);
    auto* wheels = Find<VehicleWheelHandler>();
    const int free = OtherFreeWheel();
    // The key must be absent first, or the check after the change could pass on an older record.
    ASSERT_FALSE(PlayerPrefs::HasKey(Key(0, free)));
    wheels->ChangeWheels(free);
    // The default of 1 would mean locked, so reading 0 proves that the key was written.
    EXPECT_EQ(PlayerPrefs::GetInt(Key(0, free), 1), 0) << "adoption records the unlock";
    // The unlock belongs to bike 0 alone; the same wheel on bike 1 has no record.
    EXPECT_FALSE(PlayerPrefs::HasKey(Key(1, free)));
    EXPECT_FALSE(Bike(0).isVehicleDefaultWheel());
    EXPECT_EQ(Bike(0).entry.selectedWheelIndex, free);
    EXPECT_EQ(Fitted(), (std::vector<std::string>{ModelName(free), ModelName(free)}));
    EXPECT_EQ(SelectedVehicleProperties::selectedWheelModel,
              wheels->Wheels[static_cast<std::size_t>(free)].wheel);
    EXPECT_FALSE(Shown(wheels->BuyButton));
}

TEST_F(WheelsAndStanceTest, LeavingTheTabOnAnUnpaidWheelFitsTheOwnedOneAgain) {
    Tab(CustomizationMode::vehicleTyre);
    auto* wheels = Find<VehicleWheelHandler>();
    const int free = FirstWheel(false);
    // The free wheel is adopted first, which gives the tab a known wheel to return to when the
    // locked one below is abandoned.
    wheels->ChangeWheels(free);
    wheels->ChangeWheels(FirstWheel(true));
    Frames(1);
    ASSERT_EQ(Fitted().front(), ModelName(FirstWheel(true))) << "previewed";
    Tab(CustomizationMode::vehicleColor);
    Frames(1);
    EXPECT_EQ(Fitted(), (std::vector<std::string>{ModelName(free), ModelName(free)}));
    EXPECT_FALSE(Shown(wheels->BuyButton));
    // The preview never moved the stored index, and that index is what allows the owned wheel to
    // be fitted again.
    EXPECT_EQ(Bike(0).entry.selectedWheelIndex, free);
}

TEST_F(WheelsAndStanceTest, ALockedWheelIsFittedForAPreviewAndBoughtWithExactlyItsPrice) {
    Tab(CustomizationMode::vehicleTyre);
    auto* wheels = Find<VehicleWheelHandler>();
    const int locked = FirstWheel(true);
    const int price = Options().Wheels[static_cast<std::size_t>(locked)].price;
    wheels->ChangeWheels(locked);
    Frames(1);
    EXPECT_TRUE(Shown(wheels->BuyButton));
    EXPECT_EQ(wheels->priceText->text, std::to_string(price));
    EXPECT_EQ(Fitted().front(), ModelName(locked)) << "previewed on the bike";
    EXPECT_NE(Bike(0).entry.selectedWheelIndex, locked) << "not adopted";

    // One coin short keeps the wheel locked. The exact price below then pays, unlocks and adopts
    // it in one call, without picking the wheel again.
    PlayerPrefHandler::coins(price - 1);
    wheels->BuyWheel();
    EXPECT_TRUE(Shown(garage->notEnoughCashPopup));
    EXPECT_TRUE(wheels->IsLocked(locked));

    PlayerPrefHandler::coins(price);
    wheels->BuyWheel();
    EXPECT_EQ(PlayerPrefHandler::coins(), 0);
    EXPECT_FALSE(wheels->IsLocked(locked));
    EXPECT_EQ(Bike(0).entry.selectedWheelIndex, locked);
    EXPECT_FALSE(Shown(wheels->BuyButton));
    EXPECT_TRUE(Played(SoundClip::PurchaseSound));
}

TEST_F(WheelsAndStanceTest, AResetHoldsOffTheTabAndAVehicleChangeOnTheTabRefitsTheChosenWheel) {
    Tab(CustomizationMode::vehicleTyre);
    auto* wheels = Find<VehicleWheelHandler>();
    EXPECT_FALSE(Bike(0).isVehicleDefaultWheel()) << "the tab's start adopts the remembered wheel";
    const int chosen = OtherFreeWheel();
    wheels->ChangeWheels(chosen);
    // The reset marks the bike as wearing the factory wheel but keeps the chosen index, which is
    // why a later vehicle change can bring that wheel back.
    wheels->ResetTodefultWheel();
    Frames(1);
    EXPECT_EQ(Fitted().front(), kFactory);
    EXPECT_TRUE(Bike(0).isVehicleDefaultWheel());

    Tab(CustomizationMode::vehicleColor);
    // With another tab open, browsing away and back must not refit the chosen wheel, and neither
    // must reopening the wheel tab, which has been started once already.
    Browse(1);
    Browse(0);
    Tab(CustomizationMode::vehicleTyre);
    EXPECT_TRUE(Bike(0).isVehicleDefaultWheel()) << "browsing elsewhere and reopening keep it";
    EXPECT_EQ(Fitted().front(), kFactory);

    // The same two steps with the wheel tab open have the opposite result: returning to bike 0
    // adopts the remembered index and clears the factory mark.
    Browse(1);
    Browse(0);
    EXPECT_FALSE(Bike(0).isVehicleDefaultWheel()) << "a vehicle change on the tab adopts it";
    EXPECT_EQ(Bike(0).entry.selectedWheelIndex, chosen);
    EXPECT_EQ(Fitted(), (std::vector<std::string>{ModelName(chosen), ModelName(chosen)}));
    EXPECT_EQ(SelectedVehicleProperties::selectedWheelModel,
              wheels->Wheels[static_cast<std::size_t>(chosen)].wheel);
}

TEST_F(WheelsAndStanceTest, StanceConfirmChargesEachChangeAndOnlyAChange) {
    Tab(CustomizationMode::vehicleStance);
    auto* stance = Find<VehicleStanceHandler>();
    EXPECT_FALSE(Shown(garage->leftArrow)) << "no browsing on the stance tab";
    EXPECT_FALSE(Shown(garage->rightArrow));
    const int price = stance->stancePrice;
    // With a price of zero, the balance checks below could not tell a charge from none.
    ASSERT_GT(price, 0);

    stance->slider->SetValue(0.6f);
    EXPECT_TRUE(Shown(stance->buyButton));
    // The slider is compared with the stored stance, so returning to that value withdraws the
    // confirm button.
    stance->slider->SetValue(Bike(0).entry.vehicleStance);
    EXPECT_FALSE(Shown(stance->buyButton)) << "back to the stored stance: nothing to confirm";
    stance->BuyStance();
    // Five times the price leaves room for the three charges below, from 5 down to 2, and makes an
    // unwanted charge visible.
    PlayerPrefHandler::coins(5 * price);
    stance->BuyStance();
    EXPECT_EQ(PlayerPrefHandler::coins(), 5 * price) << "an unchanged stance is free";

    // A slider value and the balance expected after confirming it.
    struct Step {
        float value;
        int coinsAfter;
    };
    // Going back to a stance used before is a change again, and is charged again.
    for (const Step s : {Step{1.0f, 4 * price}, Step{0.0f, 3 * price}, Step{1.0f, 2 * price}}) {
        stance->slider->SetValue(s.value);
        stance->BuyStance();
        EXPECT_EQ(PlayerPrefHandler::coins(), s.coinsAfter);
        EXPECT_FLOAT_EQ(Bike(0).entry.vehicleStance, s.value);
        EXPECT_FALSE(Shown(stance->buyButton));
    }
    // The last step confirmed 1.0, so the preview shows the full stance: the same camber and
    // suspension target whichever argument is passed.
    const VehicleController* vc = Preview()->controllerV3;
    EXPECT_FLOAT_EQ(vc->Camber(true), 15);
    EXPECT_FLOAT_EQ(vc->Camber(false), 15);
    EXPECT_FLOAT_EQ(vc->SuspensionTarget(true), 0.2f);
    EXPECT_FLOAT_EQ(vc->SuspensionTarget(false), 0.2f);

    PlayerPrefHandler::coins(price);
    stance->slider->SetValue(0.5f);
    stance->BuyStance();
    EXPECT_EQ(PlayerPrefHandler::coins(), 0) << "exactly the price is enough";

    // No coins are left, so the confirmation fails: the entry stays at 0.5 while the preview keeps
    // following the slider at 0, where the camber is 0.
    stance->slider->SetValue(0.0f);
    stance->BuyStance();
    EXPECT_TRUE(Shown(garage->notEnoughCashPopup));
    EXPECT_FLOAT_EQ(Bike(0).entry.vehicleStance, 0.5f);
    EXPECT_FLOAT_EQ(vc->Camber(true), 0) << "the unconfirmed preview stays on screen";
}

}  // namespace
}  // namespace velora::test
