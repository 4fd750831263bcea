// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/services/VantaAdsTypes.hpp"

namespace velora {

// Follows one show: either a failure alone, or a start and later a completion whose state tells a
// watched ad from a skipped one.
class VantaAdsShowListener {
  public:
    virtual void OnVantaAdsShowFailure(const std::string& adUnitId, VantaAdsShowError error,
                                       const std::string& message) = 0;
    virtual void OnVantaAdsShowStart(const std::string& adUnitId) = 0;
    virtual void OnVantaAdsShowClick(const std::string& adUnitId) = 0;
    virtual void OnVantaAdsShowComplete(const std::string& adUnitId,
                                        VantaAdsShowCompletionState state) = 0;

  protected:
    // Protected, so code holding only this interface cannot delete the listener.
    ~VantaAdsShowListener() = default;
};

}  // namespace velora
