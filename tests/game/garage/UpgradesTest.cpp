// SPDX-License-Identifier: GPL-3.0-or-later
// The upgrades tab and the stats bars: levels, dots, prices, "UPGRADED", the coins they cost.
#include "GarageFixture.hpp"
#include "engine/ui/EventSystem.hpp"

namespace velora::test {
namespace {

// The tests buy speed, handling and brake levels and check that the catalogue level, the coins,
// the labels and the dots agree. SetUp() leaves bike 0's upgrades tab open, and the handler kept
// in `up` is the way in for the rest. Most tests call the handler's buy methods directly, which
// spend at once; the button test clicks through the UI, where a confirmation stands in between.
// The stats test changes base values and levels and reads the fill of the bars.
class UpgradesTest : public GarageFixture {
  protected:
    // The order is fixed: the base fixture first, then the garage, then the tab, and the handler
    // is looked up last.
    void SetUp() override {
        GarageFixture::SetUp();
        Open();
        Tab(CustomizationMode::vehicleUpgrade);
        up = Find<VehicleUpgradesHandler>();
        ASSERT_TRUE(up);
    }
    // The price of going from `level` to `level + 1`, so valid arguments here are 0 to 4. One
    // price list serves all three tracks.
    int Price(int level) const { return up->upgrades[static_cast<std::size_t>(level)].price; }
    static int LitDots(const std::vector<GameObject*>& dots) {
        int lit = 0;
        for (const GameObject* d : dots) lit += d->activeSelf() ? 1 : 0;
        return lit;
    }

    VehicleUpgradesHandler* up = nullptr;
};

// Describes one upgrade track by function pointers and pointers to members, so a single loop can
// test all three. A member is reached through the handler, as in (up->*t.levelText)->text.
struct TrackCase {
    const char* name;
    void (*buy)(VehicleUpgradesHandler&);
    int (*level)(const VehicleInformation&);
    Text* VehicleUpgradesHandler::*levelText;
    Text* VehicleUpgradesHandler::*priceText;
    Button* VehicleUpgradesHandler::*button;
    std::vector<GameObject*> VehicleUpgradesHandler::*dots;
};

// The member names don't follow one pattern: the brake level label is breakHandlingText and the
// handling button is handingButton. Lambdas without captures are used because they convert to
// plain function pointers.
const TrackCase kTracks[] = {
    {"speed", [](VehicleUpgradesHandler& h) { h.BuySpeedUpgrade(); },
     [](const VehicleInformation& v) { return v.speedUpgradeLevel(); },
     &VehicleUpgradesHandler::speedLevelText, &VehicleUpgradesHandler::speedPriceText,
     &VehicleUpgradesHandler::speedButton, &VehicleUpgradesHandler::speedDots},
    {"handling", [](VehicleUpgradesHandler& h) { h.BuyHandlingUpgrade(); },
     [](const VehicleInformation& v) { return v.handlingUpgradeLevel(); },
     &VehicleUpgradesHandler::handlingLevelText, &VehicleUpgradesHandler::handlingPriceText,
     &VehicleUpgradesHandler::handingButton, &VehicleUpgradesHandler::handlingDots},
    {"brakes", [](VehicleUpgradesHandler& h) { h.BuyBrakeUpgrade(); },
     [](const VehicleInformation& v) { return v.breakingUpgradeLevel(); },
     &VehicleUpgradesHandler::breakHandlingText, &VehicleUpgradesHandler::breakPriceText,
     &VehicleUpgradesHandler::breakButton, &VehicleUpgradesHandler::BrakeDots},
};

TEST_F(UpgradesTest, EachLevelCostsItsStepExactlyAndTheFifthShowsUpgradedWithTheButtonOff) {
    for (const TrackCase& t : kTracks) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ((up->*t.levelText)->text, "0/5");
        EXPECT_EQ(LitDots(up->*t.dots), 0);
        EXPECT_EQ((up->*t.priceText)->text, std::to_string(Price(0)));
        for (int level = 0; level < 5; ++level) {
            // The balance is reset on each pass, so the zero below proves that this step's price
            // was taken: a dearer one would be refused and a cheaper one would leave change.
            PlayerPrefHandler::coins(Price(level));  // exactly the price
            t.buy(*up);
            EXPECT_EQ(PlayerPrefHandler::coins(), 0);
            EXPECT_EQ(t.level(Bike(0)), level + 1);
            EXPECT_EQ((up->*t.levelText)->text, std::to_string(level + 1) + "/5");
            EXPECT_EQ(LitDots(up->*t.dots), level + 1);
        }
        EXPECT_EQ((up->*t.priceText)->text, "UPGRADED");
        EXPECT_FALSE((up->*t.button)->interactable);
        // Plenty of coins, so the refusal can come only from the level cap. The balance must stay
        // whole as well.
        PlayerPrefHandler::coins(100000);
        t.buy(*up);
        EXPECT_EQ(t.level(Bike(0)), 5) << "no level past 5";
        EXPECT_EQ(PlayerPrefHandler::coins(), 100000);
    }
    EXPECT_TRUE(Played(SoundClip::PurchaseSound));
}

TEST_F(UpgradesTest, TooFewCoinsShowThePopupAndChangeNothing) {
    PlayerPrefHandler::coins(Price(0) - 1);
    // Forgets sounds recorded so far, so the checks below concern this attempt alone.
    Recorder::Clear();
    up->BuyBrakeUpgrade();
    EXPECT_TRUE(Shown(garage->notEnoughCashPopup));
    EXPECT_EQ(Bike(0).breakingUpgradeLevel(), 0);
    EXPECT_EQ(PlayerPrefHandler::coins(), Price(0) - 1);
    EXPECT_TRUE(Played(SoundClip::errorSound));
    EXPECT_FALSE(Played(SoundClip::PurchaseSound));
}

// A press of a buy button asks once, naming what and for how much; only YES spends. With too
// few coins there is nothing to ask: the not-enough-coins pop-up comes at once.
TEST_F(UpgradesTest, TheBuyButtonAsksOnceBeforeSpendingCoins) {
    const std::string tab = "MenuCanvas/GaragePanel/TabPanels/UpgradeTab/";
    const std::string question = "MenuCanvas/GaragePanel/ConfirmUpgradePopup";
    // ASSERT_TRUE returns from the lambda and not from the test, so a failed click is reported
    // with its path and reason, and the test goes on.
    auto press = [](const std::string& path) {
        std::string error;
        ASSERT_TRUE(EventSystem::Click(FindByPath(path), &error)) << path << ": " << error;
    };
    // Enough for two levels, so after one confirmed purchase exactly Price(1) must remain.
    PlayerPrefHandler::coins(Price(0) + Price(1));
    press(tab + "SpeedButton");
    ASSERT_TRUE(Shown(At(question)));
    // The question names the level to be reached, not the current one: from level 0 it asks about
    // level 1 at Price(0).
    EXPECT_EQ(TextAt(question + "/Message"),
              "BUY SPEED LEVEL 1 FOR " + std::to_string(Price(0)) + " COINS?");
    EXPECT_EQ(PlayerPrefHandler::coins(), Price(0) + Price(1)) << "nothing spent yet";
    press(question + "/NoButton");
    EXPECT_FALSE(Shown(At(question)));
    EXPECT_EQ(Bike(0).speedUpgradeLevel(), 0);

    press(tab + "SpeedButton");
    press(question + "/YesButton");
    EXPECT_FALSE(Shown(At(question)));
    EXPECT_EQ(Bike(0).speedUpgradeLevel(), 1);
    EXPECT_EQ(PlayerPrefHandler::coins(), Price(1));

    // One coin short of the first brake level, so the question must be skipped altogether.
    PlayerPrefHandler::coins(Price(0) - 1);
    press(tab + "BrakeButton");
    EXPECT_FALSE(Shown(At(question)));
    EXPECT_TRUE(Shown(garage->notEnoughCashPopup));
    EXPECT_EQ(Bike(0).breakingUpgradeLevel(), 0);
}

TEST_F(UpgradesTest, DotsFollowTheShownBikeAndTheTabOpensOnItsLevels) {
    // The levels are set on the entries without going through the tab; the labels and dots catch
    // up when a bike is browsed to.
    Bike(0).speedUpgradeLevel(3);
    Bike(1).speedUpgradeLevel(1);
    Browse(0);
    EXPECT_EQ(LitDots(up->speedDots), 3);
    Browse(1);
    EXPECT_EQ(LitDots(up->speedDots), 1);
    EXPECT_EQ(up->speedLevelText->text, "1/5");

    // Browsing on another tab, then coming back: the tab shows the bike now shown.
    Tab(CustomizationMode::vehicleColor);
    // The bike changes while the upgrades tab is closed, so opening the tab has to refresh it from
    // level 1 back to level 3.
    Browse(0);
    Tab(CustomizationMode::vehicleUpgrade);
    EXPECT_EQ(up->speedLevelText->text, "3/5");
    EXPECT_EQ(LitDots(up->speedDots), 3);
}

TEST_F(UpgradesTest, StatsBarsShowBaseStatsPlusUpgrades) {
    struct Case {
        int speed, speedLevel;
        float handling;
        int handlingLevel, brake, brakeLevel;
        float speedFill, handlingFill, brakeFill;
    };
    // Speed fills (base + 4 per level) / 350, so 175 at level 1 gives 179/350. Handling fills
    // (base + 0.4 per level) / 40. Brakes add 400 per level and start from a floor of 5000 over a
    // span of 10000, so 5000 at level 1 gives 400/10000 = 0.04. Results outside 0 to 1 are
    // clamped.
    const Case cases[] = {
        {330, 5, 38, 5, 5000, 0, 1.0f, 1.0f, 0.0f},
        {175, 0, 20, 0, 15000, 0, 0.5f, 0.5f, 1.0f},
        {175, 1, 20, 1, 5000, 1, 179.0f / 350, 20.4f / 40, 0.04f},
        {350, 5, 40, 5, 15000, 5, 1.0f, 1.0f, 1.0f},          // clamped
        {100, 0, 10, 0, 3000, 0, 100.0f / 350, 0.25f, 0.0f},  // below the floor: empty
    };
    VehicleInformation& bike = Bike(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        bike.entry.vehicleSpeed = c.speed;
        bike.entry.vehicleHandling = c.handling;
        bike.entry.vehicleBreaking = c.brake;
        // All three levels are set in each case, zeros included, because the bike keeps those of
        // the case before.
        bike.speedUpgradeLevel(c.speedLevel);
        bike.handlingUpgradeLevel(c.handlingLevel);
        bike.breakingUpgradeLevel(c.brakeLevel);
        // Writing the entry's fields doesn't redraw anything; browsing to the bike recomputes the
        // bars.
        Browse(0);
        EXPECT_FLOAT_EQ(garage->speedFillImage->fillAmount, c.speedFill);
        EXPECT_FLOAT_EQ(garage->handlingFillImage->fillAmount, c.handlingFill);
        // An absolute tolerance, because subtracting the floor from a much larger number can cost
        // precision in a small result.
        EXPECT_NEAR(garage->breakFillImage->fillAmount, c.brakeFill, 1e-6);
    }
}

}  // namespace
}  // namespace velora::test
