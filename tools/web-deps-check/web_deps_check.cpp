// SPDX-License-Identifier: GPL-3.0-or-later
// Built by `tools/web-deps --check` (CMakeLists.txt here) against the web prefix and run under
// node: calls into every library of the WebAssembly build once, decoding a real Ogg Vorbis music
// loop and a WAV clip that are embedded at /sounds. Prints one line per library, exits non-zero on
// a fault.
#include <SDL.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>
#include <ft2build.h>

#include <CLI/CLI.hpp>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <sndfile.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <stb_image_write.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#ifdef WEB_DEPS_URIPARSER
#include <uriparser/Uri.h>
#endif

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Each check calls into one or more libraries, works out a pass or fail from a result known in
// advance, and hands it to report(), which prints the line and counts failures here. A failed
// check does not stop the ones after it, so one run can show several broken libraries. main()
// turns the total into the exit status at the end. The checks share no other state, and each
// releases the library objects it creates.
int failures = 0;

void report(const char* what, bool ok, const std::string& detail) {
    std::printf("%-10s %s %s\n", what, ok ? "ok  " : "FAIL", detail.c_str());
    failures += ok ? 0 : 1;
}

void checkSdl() {
    // No browser here: only the dummy drivers can come up, which proves the library links.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // Both hints have to be set before SDL_Init, which is when the drivers are picked.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    const bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) == 0;
    // The driver name or error text is copied into the report's string before SDL_Quit tears the
    // subsystems down.
    report("SDL2", ok, ok ? SDL_GetCurrentVideoDriver() : SDL_GetError());
    SDL_Quit();
}

// Drops a 1 kg sphere from y=10 with nothing below it and checks how far it falls in one simulated
// second.
void checkBullet() {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    btSphereShape shape(0.5f);
    btVector3 inertia;
    shape.calculateLocalInertia(1.0f, inertia);
    btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 10, 0)));
    btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1.0f, &motion, &shape, inertia));
    world.addRigidBody(&body);
    for (int i = 0; i < 60; ++i) {
        // Zero substeps makes Bullet advance by exactly the time passed in, with no fixed-step
        // accumulator or interpolation, so 60 calls add up to 1 s.
        world.stepSimulation(1.0f / 60.0f, 0);
    }
    const float y = body.getCenterOfMassPosition().y();
    // Free fall covers about 4.9 m in 1 s, and stepping adds a little, so y ends near 5.0. The
    // range rejects a body that never moved as well as one that fell too far.
    report("Bullet", y < 10.0f && y > 4.0f, fmt::format("fell to y={:.3f} in 1 s", y));
    // The body is declared after the world and so destroyed first; it must leave the world before
    // that, or the world would keep a dangling pointer.
    world.removeRigidBody(&body);
}

void checkSqlite() {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(":memory:", &db) == SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    // Needs SQLite's JSON functions as well as its core: json_extract yields 41, and adding 1
    // gives the 42 tested below. Each step runs only if the previous one succeeded.
    ok = ok && sqlite3_prepare_v2(db, "SELECT json_extract('{\"a\":41}', '$.a') + 1", -1, &stmt,
                                  nullptr) == SQLITE_OK;
    ok = ok && sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 42;
    report("SQLite", ok,
           fmt::format("{} threadsafe={}", sqlite3_libversion(), sqlite3_threadsafe()));
    // The statement goes before the connection, since sqlite3_close refuses to close while one is
    // outstanding. Finalizing a null statement is harmless if prepare never ran.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

void checkText() {
    FT_Library ft = nullptr;
    const bool ok = FT_Init_FreeType(&ft) == 0;
    FT_Int major = 0, minor = 0, patch = 0;
    if (ok) {
        FT_Library_Version(ft, &major, &minor, &patch);
    }
    report("FreeType", ok, fmt::format("{}.{}.{}", major, minor, patch));
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, "Velora", -1, 0, -1);
    // Shaping needs a direction and script, which are guessed here from the text itself.
    hb_buffer_guess_segment_properties(buffer);
    // An empty face needs no font file. It has no substitutions to merge letters, so the six
    // letters of the text come out as six glyphs.
    hb_face_t* face = hb_face_create(hb_blob_get_empty(), 0);
    hb_font_t* font = hb_font_create(face);
    hb_shape(font, buffer, nullptr, 0);
    report("HarfBuzz", hb_buffer_get_length(buffer) == 6,
           fmt::format("{} shaped {} glyphs", hb_version_string(), hb_buffer_get_length(buffer)));
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_buffer_destroy(buffer);
    FT_Done_FreeType(ft);
}

void checkSound(const char* path, int format) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (file == nullptr) {
        // With no handle to ask, a null argument makes sf_strerror give the error of the failed
        // open.
        report("sndfile", false, fmt::format("{}: {}", path, sf_strerror(nullptr)));
        return;
    }
    // Room for 4096 frames, where a frame holds one sample per channel: 8192 floats for stereo.
    std::vector<float> samples(4096 * static_cast<size_t>(info.channels));
    sf_count_t frames = 0, got = 0;
    float peak = 0;
    while ((got = sf_readf_float(file, samples.data(), 4096)) > 0) {
        frames += got;
        // The read returns frames, not samples, so the count is multiplied by the channels to
        // reach each interleaved value.
        for (sf_count_t i = 0; i < got * info.channels; ++i) {
            peak = std::max(peak, std::fabs(samples[static_cast<size_t>(i)]));
        }
    }
    sf_close(file);
    // The mask keeps only the container type and drops the encoding bits. Decoding must deliver as
    // many frames as the header announced, and the lower peak bound rejects silent output.
    const bool ok = (info.format & SF_FORMAT_TYPEMASK) == format && frames == info.frames &&
                    frames > 0 && peak > 0.01f && peak <= 1.0f;
    report("sndfile", ok,
           fmt::format("{}: {} frames at {} Hz, peak {:.2f}", path, frames, info.samplerate, peak));
}

void checkUri() {
#ifndef WEB_DEPS_URIPARSER
    // A skip bypasses report(), so it does not count as a failure.
    std::printf("%-10s skip not in the prefix\n", "uriparser");
#else
    UriUriA uri;
    const char* error = nullptr;
    const char* text = "http://127.0.0.1:8080/leaderboard?mode=run";
    const bool parsed = uriParseSingleUriA(&uri, text, &error) == URI_SUCCESS;
    // The port is a pair of pointers, start and one past the end, and is copied out before the URI
    // is freed.
    const std::string port =
        parsed ? std::string(uri.portText.first, uri.portText.afterLast) : std::string();
    report("uriparser", parsed && port == "8080", "port " + port);
    if (parsed) {
        uriFreeUriMembersA(&uri);
    }
#endif
}

void checkHeaderOnly(int argc, char** argv) {
    CLI::App app{"web-deps check"};
    int seconds = 0;
    // The program has to be run with --seconds 3; without the option the value stays 0 and the
    // check below fails.
    app.add_option("--seconds", seconds);
    app.parse(argc, argv);
    const auto json = nlohmann::json::parse(R"({"speed": 12.5})");
    const float length = glm::length(glm::vec3(3, 4, 0));
    spdlog::info("spdlog {} over fmt {}", SPDLOG_VER_MAJOR, FMT_VERSION);
    // Exact comparison works for these floats: 12.5 has an exact binary form, and the vector (3,
    // 4, 0) has length sqrt(9 + 16) = 5.
    report("headers", json["speed"] == 12.5 && length == 5.0f && seconds == 3,
           fmt::format("json, glm, CLI11 --seconds {}, fmt, spdlog", seconds));
    unsigned char pixel[4] = {255, 0, 0, 255};
    report("stb", stbi_write_png("/tmp/pixel.png", 1, 1, 4, pixel, 4) != 0, "wrote a png");
}

}  // namespace

int main(int argc, char** argv) {
    checkSdl();
    checkBullet();
    checkSqlite();
    checkText();
    checkSound("/sounds/run_theme_1.ogg", SF_FORMAT_OGG);
    checkSound("/sounds/checkpoint.wav", SF_FORMAT_WAV);
    checkUri();
    checkHeaderOnly(argc, argv);
    // The count is reduced to 0 or 1 so that the exit status does not depend on how many checks
    // failed.
    return failures == 0 ? 0 : 1;
}
