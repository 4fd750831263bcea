// SPDX-License-Identifier: GPL-3.0-or-later
// The menu's toast fits every message it is given, with the longest numbers they carry, at
// the three window sizes. (It is drawn over the screen for a moment, so what it covers is
// not a fault.)
#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Format.hpp"
#include "game/menu/MenuToast.hpp"
#include "tests/game/menu/MenuFixture.hpp"
#include "tests/layout/LayoutProbe.hpp"

namespace velora::test {
namespace {

using MenuToastLayoutTest = MenuFixture;

TEST_F(MenuToastLayoutTest, EveryLockedMessageFitsTheToast) {
    OpenMenu();
    Seconds(1.5);
    ASSERT_NE(MenuToast::Instance, nullptr);
    const MenuSettings& s = GameContent::Get().menu;
    int price = 0;
    for (const auto& options :
         {GameContent::Get().garage.vehicleColors, GameContent::Get().garage.vehicleLightColors})
        for (const auto& o : options) price = std::max(price, o.price);
    for (const auto& w : GameContent::Get().garage.Wheels) price = std::max(price, w.price);
    const std::string messages[] = {
        Format::String(s.text("lockedChallenge"),
                       {std::to_string(GameContent::Get().missions.size() - 1)}),
        s.text("lockedBike"),
        Format::String(s.text("lockedOption"), {std::to_string(price)}),
    };
    LayoutProbe probe;
    constexpr std::array<std::pair<int, int>, 3> kWindows{{{1280, 720}, {1920, 1080}, {1024, 768}}};
    for (const std::string& message : messages) {
        MenuToast::Instance->Show(message);
        for (auto [w, h] : kWindows)
            for (const std::string& fault : probe.TextFaults(w, h))
                if (fault.rfind("MenuCanvas/Toast/", 0) == 0 &&
                    fault.find("overlaps") == std::string::npos)
                    ADD_FAILURE() << message << ": " << fault;
    }
}

}  // namespace
}  // namespace velora::test
