// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An AdMob interstitial: a loadable full-screen ad that pays nothing.
#include "engine/services/LoadableAd.hpp"

namespace velora {

class InterstitialAd : public LoadableAd {};

}  // namespace velora
