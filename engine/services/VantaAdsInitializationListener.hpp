// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/services/VantaAdsTypes.hpp"

namespace velora {

// Receives the outcome of starting the SDK, as one of two calls.
class VantaAdsInitializationListener {
  public:
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(VantaAdsInitializationError error,
                                        const std::string& message) = 0;

  protected:
    // Protected and not virtual, so a listener cannot be deleted through this interface.
    ~VantaAdsInitializationListener() = default;
};

}  // namespace velora
