// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/services/VantaAdsTypes.hpp"

namespace velora {

// Receives the outcome of a load, told apart by id, so one listener can serve several placements.
// The SDK cannot delete it through this type.
class VantaAdsLoadListener {
  public:
    virtual void OnVantaAdsAdLoaded(const std::string& adUnitId) = 0;
    virtual void OnVantaAdsFailedToLoad(const std::string& adUnitId, VantaAdsLoadError error,
                                        const std::string& message) = 0;

  protected:
    ~VantaAdsLoadListener() = default;
};

}  // namespace velora
