// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Authored values of the start-up scenes (assets/startup.json).
#include <string>
#include <vector>

namespace velora {

struct ConsentSettings {
    std::string PrivacyPolicyLink;
    std::string TermConditionsLink;
    int NextSceneIndex = 1;
    std::string title;
    std::string message;
};

class StartupLoader {
  public:
    struct Loaded {
        ConsentSettings consent;
        float WaitTime = 2;        // splash
        float wait = 0.5f;         // loading screen, real time
        float delayValue = 0.02f;  // staged reveal of menu elements
        int LoadSceneIndex = 3;    // development scene handler
        int UnloadSceneIndex = 3;
        std::vector<int> scenesIndexes;
        std::vector<std::string> reachabilityHosts;  // "host:port" checked for the connection
    };
    static Loaded Load();  // throws ContentError
};

}  // namespace velora
