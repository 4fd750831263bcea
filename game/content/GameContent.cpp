#include "game/content/GameContent.hpp"

namespace velora {

namespace {
GameContent& Instance() {
    static GameContent content;
    return content;
}
}  // namespace

void GameContent::Load() {
    GameContent loaded;
    loaded.startup = StartupContent::Load();
    Instance() = std::move(loaded);
}

const GameContent& GameContent::Get() { return Instance(); }

}  // namespace velora
