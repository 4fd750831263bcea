// SPDX-License-Identifier: GPL-3.0-or-later
// velora-make-icons OUTDIR SIZE...: writes the game's icon as OUTDIR/<S>x<S>/apps/velora.png for
// each size, the hicolor theme's layout, ready to install under share/icons/hicolor.
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "game/visuals/AppIcon.hpp"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: velora-make-icons OUTDIR SIZE...\n";
        return 64;
    }
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1) {
            std::cerr << "velora-make-icons: not a size: " << argv[i] << '\n';
            return 64;
        }
        const std::string side = std::to_string(size);
        const std::filesystem::path dir = out / (side + "x" + side) / "apps";
        std::filesystem::create_directories(dir);
        const auto pixels = velora::AppIcon::Paint(size);
        if (!stbi_write_png((dir / "velora.png").c_str(), size, size, 4, pixels.data(), size * 4)) {
            std::cerr << "velora-make-icons: cannot write " << (dir / "velora.png") << '\n';
            return 1;
        }
    }
    return 0;
}
