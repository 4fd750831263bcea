// The riding tutorial's steps on a small fixture of the HUD's controls, and the intro
// cut-scene's sound following the game's pause.
#include "SoundsFixture.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Time.hpp"
#include "game/menu/gameplayTutorial.hpp"
#include "game/menu/startCutscene.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora::test {
namespace {

class RideTutorialTest : public SoundsFixture {
  protected:
    void SetUp() override {
        SoundsFixture::SetUp();
        PlayerPrefs::SetInt("tutorials", 1);
        hud = GameObject::Create("Controls");
        for (const char* name : {"Throttle", "Brake", "Left"}) {
            controls.push_back(GameObject::Create(name, hud));
            hands.push_back(GameObject::Create(std::string(name) + "Hand"));
            hands.back()->SetActive(false);
        }
        GameObject* o = GameObject::Create("Tutorial");
        o->SetActive(false);
        tutorial = o->AddComponent<gameplayTutorial>();
        tutorial->controls = controls;
        tutorial->handPoint = hands;
        tutorial->mainParent = hud->transform();
        o->SetActive(true);
    }
    bool Highlighted(int i) const {
        const auto k = static_cast<std::size_t>(i);
        return controls[k]->activeSelf() && hands[k]->activeSelf() &&
               controls[k]->transform()->parent() == tutorial->transform();
    }

    GameObject* hud = nullptr;
    std::vector<GameObject*> controls, hands;
    gameplayTutorial* tutorial = nullptr;
};

TEST_F(RideTutorialTest, ControlsHideAfterFourSecondsAndTheFirstShowsThreeLater) {
    Seconds(3.9);
    EXPECT_TRUE(controls[1]->activeSelf());
    Seconds(0.2);
    for (GameObject* c : controls) EXPECT_FALSE(c->activeSelf());
    Seconds(2.8);
    EXPECT_FALSE(Highlighted(0));
    Seconds(0.2);
    EXPECT_TRUE(Highlighted(0));
}

TEST_F(RideTutorialTest, TapsWithinTheDelayAdvanceOneStepAndTheLastStepEndsTheTutorials) {
    Seconds(7.1);
    tutorial->DelayCall();
    tutorial->DelayCall();
    Seconds(1.5);
    EXPECT_EQ(tutorial->count, 1);
    EXPECT_EQ(controls[0]->transform()->parent(), hud->transform()) << "back in its place";
    EXPECT_FALSE(controls[0]->activeSelf());
    EXPECT_TRUE(Highlighted(1));
    for (int step = 1; step < 3; ++step) {
        tutorial->DelayCall();
        Seconds(1.5);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("tutorials", -1), 0);
    for (GameObject* c : controls) EXPECT_TRUE(c->activeSelf());
    for (GameObject* h : hands) EXPECT_FALSE(h->activeSelf());
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
}

TEST_F(RideTutorialTest, WithTheTutorialsDoneTheStepsDoNothing) {
    Seconds(7.1);
    PlayerPrefs::SetInt("tutorials", 0);
    tutorial->DelayCall();
    tutorial->nextButton();
    Seconds(1.5);
    EXPECT_EQ(tutorial->count, 0);
    EXPECT_TRUE(Highlighted(0));
}

class IntroCutsceneTest : public SoundsFixture {};

TEST_F(IntroCutsceneTest, ShowsTheChosenBikeAndItsSoundFollowsThePause) {
    SoundsManager* sounds = MakeManager();
    PlayerPrefHandler::selectedVehicle(1);
    GameObject* o = GameObject::Create("Intro");
    o->SetActive(false);
    auto* intro = o->AddComponent<startCutscene>();
    for (int i = 0; i < 3; ++i) {
        intro->bikes.push_back(GameObject::Create("Bike" + std::to_string(i)));
        intro->players.push_back(GameObject::Create("Rider" + std::to_string(i)));
        intro->bikes.back()->SetActive(false);
        intro->players.back()->SetActive(false);
    }
    auto* sound = GameObject::Create("Cutscene Sound", o)->AddComponent<AudioSource>();
    sound->clip = sounds->audioClipData[static_cast<int>(SoundClip::WinSound)].audioClip;
    sound->loop = true;
    sound->playOnAwake = false;
    intro->audioSourcecutscene = sound;
    o->SetActive(true);
    EXPECT_TRUE(intro->bikes[1]->activeSelf());
    EXPECT_TRUE(intro->players[1]->activeSelf());
    EXPECT_FALSE(intro->bikes[0]->activeSelf());

    Frames(2);
    EXPECT_TRUE(sound->isPlaying());
    Time::timeScale = 0;
    Frames(2);
    EXPECT_FALSE(sound->isPlaying());
    Time::timeScale = 1;
    Frames(2);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_FALSE(AudioEvents("pause").empty());
    EXPECT_FALSE(AudioEvents("unpause").empty()) << "it goes on, not from the start";
}

}  // namespace
}  // namespace velora::test
