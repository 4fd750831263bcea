// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/content/StartupLoader.hpp"

#include "engine/content/AssetReader.hpp"

namespace velora {

// Reads startup.json into one Loaded value for the start-up scenes. The consent object with its
// two policy links is mandatory, while the splash, sceneLoader, stagedEnabling and sceneHandler
// objects may be left out. Each object gets a reader of its own that is finished before the next
// begins, and the link addresses are checked last.
StartupLoader::Loaded StartupLoader::Load() {
    const char* file = "startup.json";
    const Value doc = Assets::LoadJson(file);
    const std::string path = Assets::PathOf(file).string();
    StartupLoader::Loaded c;
    ObjectReader top(doc, path, "");
    if (const Value* v = top.Take("consent")) {
        ObjectReader o(*v, path, "consent");
        o.Require("PrivacyPolicyLink", c.consent.PrivacyPolicyLink);
        o.Require("TermConditionsLink", c.consent.TermConditionsLink);
        o.Get("NextSceneIndex", c.consent.NextSceneIndex);
        o.Get("title", c.consent.title);
        o.Get("message", c.consent.message);
        o.Finish();
    } else {
        top.Fail("consent", "an object with the consent dialog's settings");
    }
    // Without this object WaitTime keeps the 2 set in Loaded; the optional objects below fall back
    // on their defaults in the same way.
    if (const Value* v = top.Take("splash")) {
        ObjectReader o(*v, path, "splash");
        o.Get("WaitTime", c.WaitTime);
        o.Finish();
    }
    if (const Value* v = top.Take("sceneLoader")) {
        ObjectReader o(*v, path, "sceneLoader");
        o.Get("wait", c.wait);
        o.Finish();
    }
    if (const Value* v = top.Take("stagedEnabling")) {
        ObjectReader o(*v, path, "stagedEnabling");
        o.Get("delayValue", c.delayValue);
        o.Finish();
    }
    if (const Value* v = top.Take("sceneHandler")) {
        ObjectReader o(*v, path, "sceneHandler");
        o.Get("LoadSceneIndex", c.LoadSceneIndex);
        o.Get("UnloadSceneIndex", c.UnloadSceneIndex);
        o.Get("scenesIndexes", c.scenesIndexes);
        o.Finish();
    }
    top.Get("reachabilityHosts", c.reachabilityHosts);
    top.Finish();
    for (const std::string* link : {&c.consent.PrivacyPolicyLink, &c.consent.TermConditionsLink})
        if (!link->starts_with("https://") && !link->starts_with("http://"))
            top.Fail("consent", "http or https addresses for the policy links");
    return c;
}

}  // namespace velora
