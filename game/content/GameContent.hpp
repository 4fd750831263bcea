#pragma once
// Every authored collection, loaded once at start-up before any scene is built.
#include "game/content/StartupContent.hpp"

namespace velora {

class GameContent {
public:
    // Throws ContentError naming the file and the place in it.
    static void Load();
    static const GameContent& Get();

    StartupContent startup;
};

}  // namespace velora
