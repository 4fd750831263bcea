// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace velora {

// The analytics wrapper: starts the analytics SDK and sends each event 0.6 s of real time
// after it is asked for, once the SDK is usable; before that, events are dropped. Objects
// survive scene loads; the first one is the instance, later ones are tolerated.
class FirebaseAnalytics final : public Component {
    VELORA_COMPONENT(FirebaseAnalytics)
  public:
    static inline FirebaseAnalytics* instance = nullptr;
    static inline bool isReady = false;
    static inline WaitForSecondsRealtime wait{0.6f};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Event(const std::string& name, const std::string& parameterName,
                      const std::string& parameterValue);
    Routine EventDelay(std::string name, std::string parameterName, std::string parameterValue);
    static void SetUserProperty(const std::string& name, const std::string& property);
    void Describe(Reflector& r) override;

  private:
    Routine StartUp();
};

}  // namespace velora
