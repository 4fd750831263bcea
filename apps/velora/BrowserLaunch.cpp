// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/velora/BrowserLaunch.hpp"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <iostream>
#include <utility>

#include "engine/web/BrowserAutomation.hpp"
#include "engine/web/BrowserLoop.hpp"

namespace velora {

namespace {
// The game is over: close it and end the program.
void End(Launcher* launcher) {
    const int code = launcher->Finish(0);
    delete launcher;
    BrowserLaunch::Stop(code);
}
}  // namespace

int BrowserLaunch::Start(LaunchOptions options) {
    if (options.dataDir.empty()) options.dataDir = kDataDir;
    if (options.assetsDir.empty()) options.assetsDir = kAssetsDir;
    // A page driven by the protocol computes its frames back to back, none shown in real time:
    // each is 1/60 s, so a seeded session plays out the same on every run.
    options.fixedFrames = options.automation;
    // The browser's callbacks reach it after main has returned; End deletes it.
    auto* launcher = new Launcher(std::move(options));
    if (const int code = launcher->Start()) {
        delete launcher;
        return Stop(code);
    }
    if (AutomationServer* server = launcher->automation())
        BrowserAutomation::Serve(*server, [launcher] { End(launcher); });
    else
        BrowserLoop::Start([launcher] { return launcher->Frame(); }, [launcher] { End(launcher); });
    return 0;
}

int BrowserLaunch::Stop(int code) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    emscripten_force_exit(code);
    return code;
}

}  // namespace velora
