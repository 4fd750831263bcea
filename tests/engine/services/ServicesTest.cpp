// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServicesFixture.hpp"
#include "TestPaths.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/services/AdMobSdk.hpp"
#include "engine/services/AnalyticsSdk.hpp"
#include "engine/services/LocalNotifications.hpp"
#include "engine/services/RemoteConfigService.hpp"
#include "engine/services/Services.hpp"
#include "engine/services/SimulatedAdNetwork.hpp"

namespace velora::test {
namespace {

// A Services object is built from the shipped settings to check that it places its files in the
// given directory, registers itself as the one instance and gives that place up when destroyed.
// The scopes matter, because they decide when each object registers and leaves.
class ServicesTest : public ServicesFixture {};

TEST_F(ServicesTest, OneSetOfServicesFromTheShippedSettingsKeepsItsFilesInTheDataDirectory) {
    Assets::SetRoot(AssetsDir());
    TempDir dir;
    {
        Services services(AdsSettings::Load(), ServicesSettings::Load(), dir.path());
        EXPECT_EQ(Services::Instance(), &services);
        EXPECT_EQ(services.adsSettings().admob.formats.size(), 5u);
        EXPECT_FALSE(services.remoteConfig().hasAddress());
        EXPECT_EQ(services.analytics().logFile(), dir.path() / "analytics.jsonl");
        EXPECT_EQ(services.notifications().file(), dir.path() / "notifications.json");
        {
            // Built while the first is alive, so it must not take over the instance.
            Services second(AdsSettings::Defaults(), ServicesSettings{}, {});
            EXPECT_EQ(Services::Instance(), &services) << "the first one stays";
        }
        int initialised = 0;
        services.admob().Initialize([&](const InitializationStatus&) { ++initialised; });
        // The callback comes from a later frame, not from inside Initialize, so time has to pass
        // first.
        Advance(1);
        EXPECT_EQ(initialised, 1);
    }
    EXPECT_EQ(Services::Instance(), nullptr);
}

}  // namespace
}  // namespace velora::test
