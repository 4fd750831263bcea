// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/web/BrowserAutomation.hpp"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>

#include "engine/automation/AutomationServer.hpp"

namespace velora {

namespace {
// Connects page JavaScript to the automation server through one static session. Serve fills the
// session and installs the page function; each call then hands a line to the server, and a quit
// request removes the function and schedules the callback that ends the session.
struct Session {
    AutomationServer* server = nullptr;
    std::function<void()> quit;
    std::string reply;
};

Session& TheSession() {
    static Session session;
    return session;
}

void Quit(void*) {
    // Moved out first, because clearing the session would destroy the callback before it could
    // run.
    const std::function<void()> quit = std::move(TheSession().quit);
    TheSession() = {};
    quit();
}
}  // namespace

void BrowserAutomation::Serve(AutomationServer& server, std::function<void()> quit) {
    TheSession() = {&server, std::move(quit), {}};
    EM_ASM({ Module['velora'] = Module['cwrap']('velora_automation', 'string', ['string']); });
}

}  // namespace velora

extern "C" EMSCRIPTEN_KEEPALIVE const char* velora_automation(const char* line) {
    velora::Session& session = velora::TheSession();
    if (!session.server) return R"({"error":"the game has ended","ok":false})";
    // Stored in the session because the returned pointer must stay valid after this function ends.
    session.reply = session.server->HandleLine(line ? line : "");
    if (session.server->quitRequested()) {
        EM_ASM({ delete Module['velora']; });
        // The page gets its reply first; the game closes once this call has returned.
        emscripten_async_call(velora::Quit, nullptr, 0);
    }
    return session.reply.c_str();
}
