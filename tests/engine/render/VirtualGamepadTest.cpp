// SPDX-License-Identifier: GPL-3.0-or-later
// The test gamepad: lines written to its FIFO come out of SDL as genuine controller events.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/VirtualGamepad.hpp"

namespace velora::test {
namespace {

// Writes text lines into a named pipe and compares the controller events that SDL then reports.
// SetUp creates the pipe, attaches the pad as its reader, opens the writing end and last opens the
// controller SDL announces; each step relies on the one before. In a test, Write fills the pipe
// and Events lets the pad read it before draining SDL's queue into PadEvent values.
struct PadEvent {
    Uint32 type;
    int control;  // button or axis
    int value;    // pressed (1/0) or axis value
    bool operator==(const PadEvent&) const = default;
};

// gtest prints mismatched events through this operator instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const PadEvent& e) {
    return os << "{type " << e.type << ", control " << e.control << ", value " << e.value << "}";
}

class VirtualGamepadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Other tests of this program may hold a window without focus; pad events still count.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // The process id keeps test programs running at the same time from sharing a pipe; mkfifo
        // fails if the name already exists.
        fifo_ = std::filesystem::temp_directory_path() / ("velora-pad-" + std::to_string(getpid()));
        ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
        std::string error;
        pad_ = VirtualGamepad::Attach(fifo_, &error);
        ASSERT_TRUE(pad_) << error;
        // A non-blocking open for writing fails while a FIFO has no reader, so the pad has to be
        // attached first.
        writer_ = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(writer_, 0);
        controller_ = OpenAddedController();
        ASSERT_NE(controller_, nullptr) << "SDL did not see the pad as a game controller";
        // SDL reports the triggers' released start values within the first updates.
        for (int i = 0; i < 10 && Events().size() < 2; ++i) {
        }
    }
    // gtest also runs this after a failed SetUp, hence the checks on the controller and the
    // descriptor.
    void TearDown() override {
        if (controller_) SDL_GameControllerClose(controller_);
        pad_.reset();
        if (writer_ >= 0) close(writer_);
        std::filesystem::remove(fifo_);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // Events ahead of the announcement are thrown away. In this event type "which" is a device
    // index, as SDL_GameControllerOpen expects, not an instance id.
    static SDL_GameController* OpenAddedController() {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_CONTROLLERDEVICEADDED) return SDL_GameControllerOpen(e.cdevice.which);
        return nullptr;
    }
    void Write(const std::string& text) {
        // Comparing the byte count catches a partial write as well as an error.
        ASSERT_EQ(write(writer_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // The controller events SDL reports once the pad has read its input.
    std::vector<PadEvent> Events() {
        // Until the pad polls, written lines stay in the pipe and SDL has nothing to report.
        pad_->Poll();
        std::vector<PadEvent> events;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP)
                events.push_back({e.type, e.cbutton.button, e.cbutton.state});
            if (e.type == SDL_CONTROLLERAXISMOTION)
                events.push_back({e.type, e.caxis.axis, e.caxis.value});
        }
        return events;
    }

    std::filesystem::path fifo_;
    std::unique_ptr<VirtualGamepad> pad_;
    int writer_ = -1;
    SDL_GameController* controller_ = nullptr;
};

// The cases run in order on one pad and build on each other: SDL reports changes only, so "a up"
// needs the earlier "a down", and the trigger's return to 0 needs the full pull before it.
TEST_F(VirtualGamepadTest, LinesBecomeControllerEvents) {
    struct Case {
        const char* line;
        PadEvent event;
    } cases[] = {
        {"button a down", {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A, 1}},
        {"button a up", {SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A, 0}},
        {"button b down", {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B, 1}},
        {"button start down", {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START, 1}},
        {"button dpright down", {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1}},
        {"axis lefty -20000", {SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTY, -20000}},
        {"axis leftx 32767", {SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 32767}},
        // Triggers read as the game sees them, from released (0) to full.
        {"axis righttrigger 32767",
         {SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767}},
        {"axis righttrigger 0", {SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0}},
    };
    for (const Case& c : cases) {
        Write(std::string(c.line) + "\n");
        // Comparing the whole list also proves that a line causes no second event.
        EXPECT_EQ(Events(), std::vector<PadEvent>{c.event}) << c.line;
    }
}

TEST_F(VirtualGamepadTest, TriggersStartReleasedAndHalfLinesWaitForTheirEnd) {
    EXPECT_EQ(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERLEFT), 0);
    EXPECT_EQ(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0);
    // The line has no newline yet, so the pad must hold it back until the next write completes it
    // to "button x down".
    Write("button x d");
    EXPECT_EQ(Events(), std::vector<PadEvent>{});
    Write("own\n");
    EXPECT_EQ(Events(),
              (std::vector<PadEvent>{{SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X, 1}}));
}

TEST_F(VirtualGamepadTest, LinesItDoesNotKnowChangeNothing) {
    for (const char* line : {"button z down", "button a sideways", "axis lefty lots",
                             "axis nose 100", "wiggle", "axis leftx 12x", ""}) {
        // Apply is called directly, without the pipe, to see its result. The lines cover an
        // unknown button, state, axis and verb, a value that is no number, one with trailing text,
        // and an empty line.
        EXPECT_FALSE(pad_->Apply(line)) << line;
    }
    // Both lines arrive in one write, so the bad one must not swallow the good one after it.
    Write("button q down\nbutton y down\n");
    EXPECT_EQ(Events(),
              (std::vector<PadEvent>{{SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_Y, 1}}));
}

}  // namespace
}  // namespace velora::test
