// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Vanta Ads SDK as the game uses it: ads are addressed by placement id and the SDK keeps
// the loaded ones. Listeners are called on the main thread, in a later frame than the call;
// a listener must outlive the calls it was passed to.
#include <string>

#include "engine/services/VantaAdsInitializationListener.hpp"
#include "engine/services/VantaAdsLoadListener.hpp"
#include "engine/services/VantaAdsShowListener.hpp"

namespace velora {

class VantaAdsSdk {
  public:
    virtual ~VantaAdsSdk() = default;

    virtual void Initialize(const std::string& gameId, bool testMode,
                            VantaAdsInitializationListener* listener) = 0;
    virtual void Load(const std::string& placementId, VantaAdsLoadListener* listener) = 0;
    virtual void Show(const std::string& placementId, VantaAdsShowListener* listener) = 0;
};

}  // namespace velora
