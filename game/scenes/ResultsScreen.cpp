// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scenes/ResultsScreen.hpp"

#include <functional>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdSpace.hpp"
#include "game/content/GameContent.hpp"
#include "game/hud/BackKeyButtons.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/menu/Zun_CreateAudioSource.hpp"
#include "game/missions/Zun_CountAnimation.hpp"
#include "game/missions/Zun_GameOverPanel.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/uikit/UiKit.hpp"

namespace velora {

namespace {
using namespace UiKit;

constexpr Color kDim{0.02f, 0.03f, 0.06f, 0.88f};
constexpr Color kShine{1.0f, 0.80f, 0.35f, 0.55f};
constexpr Color kBannerSpace{0.10f, 0.13f, 0.20f, 0.55f};
constexpr Color kRibbon{0.55f, 0.10f, 0.08f, 0.96f};
constexpr Color kGold{1.0f, 0.82f, 0.20f, 1};
// Positions are box centres measured from an anchor on the card. Rows 0 to 5 fall at -315, -379,
// -443, -507, -571 and -635, and the total at -709. Its 60-high box ends at -739, and the buttons'
// top edge is at -770 on the 900-high card, so one more row needs a taller card or a smaller step.
constexpr float kRowTop = -315;
constexpr float kRowStep = 64;
constexpr Vector2 kCardSize{1060, 900};
constexpr float kCardTop = 20;  // from the top edge, with no banner strip
// With the widths used in Row, the captions span 30 to 470, the values 510 to 750 and the money
// 760 to 1020, which fits the 1060-wide card without overlap. Widening a column means moving its
// neighbours.
constexpr float kCaptionX = 250, kValueX = 630, kMoneyX = 890;  // column centres from the left
constexpr int kTotalRow = 6;  // set a little apart from the lines it adds up
constexpr float kCountVolume = 0.6f;

// The run controller of the loaded ride, when there is one.
std::function<void()> Exit(void (Zun_GamePlayHandler::*exit)()) {
    // The run is looked up when the button is pressed, not when the screen is built, so the screen
    // can be built before a run exists. With no run the press does nothing.
    return [exit] {
        if (Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance()) (run->*exit)();
    };
}

// Builds the parts of the results screen and writes the widgets the panel needs later into its
// fields. It lives only as long as BuildResultsScreen, so button callbacks must hold the panel or
// nothing, never the builder itself.
class Builder {
  public:
    explicit Builder(Zun_GameOverPanel& panel) : panel_(panel) {
        const std::string& tick = GameContent::Get().audio.sounds.countdownTick;
        // With no tick sound configured the clip stays null, and Counted then adds the counting
        // animation without an audio source.
        countClip_ = tick.empty() ? nullptr : AudioClip::Load(Assets::PathOf(tick));
    }

    // The card stands beside the rectangle banner's spot, so the banner the results ask for
    // covers none of its numbers or buttons, and under the standard banner's strip.
    void Results(GameObject* parent) {
        // Half the card's height is added because the position is that of its centre: 20 + 900 / 2
        // puts it 470 below the top edge.
        const Vector2 at{AdFreeCentreX(), -(kCardTop + kCardSize.y / 2)};
        GameObject* card =
            BelowBanner(Panel(parent, "Results", kTop, at, kCardSize, Palette::kPanel));
        panel_.missionTitleText = Label(card, "MissionTitle", "", kTop, {0, -65}, {1000, 90}, 64);
        panel_.missionDecription =
            Label(card, "MissionDecription", "", kTop, {0, -150}, {1000, 84}, 34, Palette::kMuted);
        panel_.missionTaskStatus =
            Label(card, "MissionTaskStatus", "", kTop, {0, -225}, {420, 56}, 40, Palette::kAccent);
        Caption(card, "RideHeader", "RIDE", kValueX, kRowTop + 48);
        Caption(card, "CoinsHeader", "COINS", kMoneyX, kRowTop + 48);

        Row(card, 0, "NearMiss", "NEAR MISSES", &panel_.totalNearMiss, &panel_.totalNearMissMoney);
        Row(card, 1, "Overspeed", "HIGH SPEED (s)", &panel_.totalOverspeed,
            &panel_.totalOverspeedMoney);
        Row(card, 2, "Distance", "DISTANCE (km)", &panel_.totalDistance,
            &panel_.totalDistanceMoney);
        Row(card, 3, "OppositeDirection", "ONCOMING LANES (s)", &panel_.totalOppositeDirection,
            &panel_.totalOppositeDirectionMoney);
        // Row returns the caption, which is kept here because the caption and its amount form one
        // line that has to be shown or hidden together.
        Text* task =
            Row(card, 4, "MissionTask", "CHALLENGE REWARD", nullptr, &panel_.missionTaskMoney);
        // This has to follow the Row call above, which is what fills missionTaskMoney.
        panel_.taskRow = {task->gameObject(), panel_.missionTaskMoney->gameObject()};
        Record(card);
        Row(card, 5, "Score", "SCORE", &panel_.totalScore, nullptr);
        Row(card, kTotalRow, "Total", "TOTAL COINS", nullptr, &panel_.totalMoney);
        panel_.totalMoney->fontSize = 52;
        panel_.totalMoney->color = Palette::kAccent;
        for (Text* counted :
             {panel_.totalNearMissMoney, panel_.missionTaskMoney, panel_.totalOverspeedMoney,
              panel_.totalDistanceMoney, panel_.totalScore, panel_.totalMoney})
            Counted(counted);
        Buttons(card);
    }

    // Exactly where the rectangle banner goes.
    void BannerSpace(GameObject* parent) {
        // The rectangle is measured from the bottom left corner, while a panel is placed by its
        // centre, so half the size is added: x 100 with width 300 gives a centre of 250.
        const Rect r = AdSpace::RectangleBanner();
        panel_.bannerPanel =
            Panel(parent, "BannerPanel", {0, 0}, {r.x + r.width / 2, r.y + r.height / 2},
                  {r.width, r.height}, kBannerSpace);
        Label(panel_.bannerPanel, "Label", "ADVERTISEMENT", kTop, {0, -30}, {r.width - 40, 40}, 26,
              Palette::kMuted);
    }

    // The countdown offer shown over the results. The counter starts blank and is reached through
    // the panel; declining goes to the panel's Skipped.
    void Offer(GameObject* parent) {
        GameObject* offer = Panel(parent, "RewardPopUp", kCentre, {AdFreeCentreX(), 0}, {1000, 640},
                                  Palette::kPanel);
        Label(offer, "Title", "DOUBLE YOUR DISTANCE COINS", kTop, {0, -90}, {940, 90}, 56,
              Palette::kAccent);
        Label(offer, "Hint", "WATCH A VIDEO IN", kTop, {0, -180}, {940, 60}, 38, Palette::kMuted);
        panel_.counter = Label(offer, "Counter", "", kCentre, {0, 10}, {400, 200}, 170);
        // The callback captures the panel's address, not this builder, which is gone by the time
        // the button can be pressed.
        Button* noThanks =
            MakeButton(offer, "NoThanksButton", "NO THANKS", kBottom, {0, 90}, {420, 110},
                       Palette::kSecondary, [panel = &panel_] { panel->Skipped(); });
        back_.push_back(noThanks);
        TakesFocus(offer, noThanks);
        panel_.rewardPopUp = offer;
    }

    // The overlay that lists the bonus for the offer. Its three value labels start blank for the
    // panel to fill, and CONTINUE hands control back through DisplayResult.
    void Bonus(GameObject* parent) {
        GameObject* bonus = Panel(parent, "RewardGiven", kCentre, {AdFreeCentreX(), 0}, {1000, 640},
                                  Palette::kPanel);
        Label(bonus, "Title", "BONUS EARNED", kTop, {0, -90}, {940, 90}, 64, Palette::kAccent);
        panel_.rewardTotalDistance = BonusLine(bonus, "Distance", "DISTANCE (km)", -200);
        // The x2 is fixed caption text and is not tied to any multiplier, so the two have to be
        // kept in step by hand.
        panel_.rewardCashDistance = BonusLine(bonus, "CashDistance", "COINS PER KM  x2", -270);
        panel_.TotalCashEarned = BonusLine(bonus, "TotalCash", "BONUS COINS", -340);
        panel_.TotalCashEarned->color = Palette::kAccent;
        Button* goOn = MakeButton(bonus, "ContinueButton", "CONTINUE", kBottom, {0, 90}, {420, 110},
                                  Palette::kAccent, [panel = &panel_] { panel->DisplayResult(); });
        back_.push_back(goOn);
        TakesFocus(bonus, goOn);
        panel_.rewardGiven = bonus;
    }

  private:
    // The centre of the canvas beside the rectangle banner, from the canvas' centre.
    static float AdFreeCentreX() {
        const Rect free = AdSpace::BesideRectangleBanner();
        // Subtracting 960, half the canvas width, turns a position from the left edge into one
        // from the centre. A free area from 0 to 1200 has its middle at 600, which gives -360.
        return free.x + free.width / 2 - 960;
    }

    static void Caption(GameObject* card, const std::string& name, const std::string& text, float x,
                        float y) {
        Label(card, name, text, kTopLeft, {x, y}, {240, 40}, 28, Palette::kMuted);
    }

    // An endless ride's line in place of the challenge reward, and the record's banner.
    void Record(GameObject* card) {
        GameObject* row = GameObject::Create("BestRow", card);
        row->layer = 5;
        // Stretched over the whole card, so Row's offsets from the top left corner mean the same
        // here as on the card itself.
        row->AddComponent<RectTransform>()->Stretch();
        // Uses index 4, the same place as the challenge reward, so the two lines would overprint
        // each other if both were visible.
        panel_.bestCaption =
            Row(row, 4, "Best", "BEST DISTANCE (km)", &panel_.bestDistance, nullptr);
        row->SetActive(false);
        panel_.bestRow = row;
        GameObject* banner = Panel(card, "NewRecord", kTop, {335, -65}, {360, 84}, kRibbon);
        // The ribbon is decoration lying over part of the title's box, so it must not catch
        // presses.
        banner->GetComponent<Image>()->raycastTarget = false;
        panel_.newRecordText =
            Label(banner, "Label", "NEW RECORD!", kCentre, {0, 0}, {350, 80}, 38, kGold);
        panel_.newRecordText->bold = true;
        banner->SetActive(false);
        panel_.newRecord = banner;
    }

    // Adds one line of the table and returns its caption. The labels created go out through value
    // and money; passing null leaves that column empty, as the score does for money and the total
    // for the ride's value.
    Text* Row(GameObject* card, int index, const std::string& name, const std::string& caption,
              Text** value, Text** money) {
        // The total sits 10 lower than its index gives: -315 - 64 * 6 - 10 = -709.
        const float y =
            kRowTop - kRowStep * static_cast<float>(index) - (index == kTotalRow ? 10 : 0);
        Text* label =
            Label(card, name + "Caption", caption, kTopLeft, {kCaptionX, y}, {440, 60}, 38);
        label->alignment = TextAnchor::MiddleLeft;
        if (value) *value = Label(card, name, "", kTopLeft, {kValueX, y}, {240, 60}, 40);
        if (money) *money = Label(card, name + "Money", "", kTopLeft, {kMoneyX, y}, {260, 60}, 40);
        return label;
    }

    static Text* BonusLine(GameObject* bonus, const std::string& name, const std::string& caption,
                           float y) {
        Text* label = Label(bonus, name + "Caption", caption, kTopLeft, {320, y}, {520, 60}, 38);
        label->alignment = TextAnchor::MiddleLeft;
        return Label(bonus, name, "", kTopLeft, {780, y}, {300, 60}, 44);
    }

    // Makes a label count up to its number, with a ticking sound when a clip was loaded. The label
    // must already exist, so this runs after the rows are built.
    void Counted(Text* text) {
        auto* count = text->gameObject()->AddComponent<Zun_CountAnimation>();
        count->text = text;
        if (!countClip_) return;
        count->countingSound = Zun_CreateAudioSource::NewAudioSource(
            text->gameObject(), "CountSound", 0, 0, kCountVolume, countClip_, true, false, false);
        // Lets the ticking be heard even while the audio listener is paused.
        count->countingSound->ignoreListenerPause = true;
        // Without a sounds manager or its mixer the source simply keeps its default output.
        if (SoundsManager* sounds = SoundsManager::Instance; sounds && sounds->MasterMixer)
            count->countingSound->outputAudioMixerGroup = sounds->MasterMixer->FindGroup("UISFX");
    }

    // Four buttons 235 wide with centres 256 apart, leaving gaps of 21. MENU also goes into the
    // list for the back key; the other three do not.
    void Buttons(GameObject* card) {
        const Vector2 size{235, 110};
        back_.push_back(MakeButton(card, "MenuButton", "MENU", kBottom, {-384, 75}, size,
                                   Palette::kSecondary, Exit(&Zun_GamePlayHandler::MainMenu)));
        MakeButton(card, "GarageButton", "GARAGE", kBottom, {-128, 75}, size, Palette::kSecondary,
                   Exit(&Zun_GamePlayHandler::Garage));
        // Created before the button at the same spot so that it is drawn behind it. Being 30
        // larger each way, it shows as a rim of 15 on every side.
        panel_.playAgainShiney =
            Panel(card, "PlayAgainShiney", kBottom, {128, 75}, {265, 140}, kShine);
        panel_.playAgainShiney->GetComponent<Image>()->raycastTarget = false;
        panel_.playAgainShiney->SetActive(false);
        panel_.playAgain = MakeButton(card, "PlayAgain", "RESTART", kBottom, {128, 75}, size,
                                      Palette::kSecondary, Exit(&Zun_GamePlayHandler::RestartGame))
                               ->gameObject();
        panel_.nextButton = MakeButton(card, "NextButton", "NEXT", kBottom, {384, 75}, size,
                                       Palette::kAccent, Exit(&Zun_GamePlayHandler::NextLevel))
                                ->gameObject();
        panel_.nextButton->SetActive(false);  // shown when a challenge is won
    }

  public:
    // What Esc presses: the offer's decline, the bonus' continue, else the way to the menu.
    const std::vector<Button*>& backButtons() const { return back_; }

  private:
    Zun_GameOverPanel& panel_;
    // Null means the numbers count silently.
    AudioClip* countClip_ = nullptr;
    std::vector<Button*> back_;
};
}  // namespace

Zun_GameOverPanel* BuildResultsScreen() {
    ConstructionScope scope;  // the panel wakes wired, to hide the banner space when offline
    GameObject* canvas = Canvas("ResultsCanvas", 10);
    GameObject* root = GameObject::Create("GameOverPanel", canvas);
    root->layer = 5;
    root->AddComponent<RectTransform>()->Stretch();
    auto* panel = root->AddComponent<Zun_GameOverPanel>();
    Builder build(*panel);

    panel->mainBg = FullScreen(root, "MainBg", kDim);
    // Holds both the card and the banner space, so switching this one object shows or hides them
    // together.
    GameObject* content = GameObject::Create("Content", root);
    content->layer = 5;
    content->AddComponent<RectTransform>()->Stretch();
    build.Results(content);
    build.BannerSpace(content);
    panel->content = content;
    // A won challenge goes on to the next one, any other ride again.
    TakesFocus(content, panel->nextButton->GetComponent<Button>());
    // The two overlays are created after the content, as later siblings, so they are drawn on top
    // of it.
    build.Offer(root);
    build.Bonus(root);
    // Read once Results, Offer and Bonus have run, as each adds its button; the list is then MENU,
    // NO THANKS, CONTINUE.
    root->AddComponent<BackKeyButtons>()->buttons = build.backButtons();
    // Only the children are switched off; the root stays active so that its components can still
    // run. Parts hidden on their own, such as the record ribbon and NEXT, stay hidden when the
    // content is shown.
    for (GameObject* hidden :
         {panel->mainBg, panel->content, panel->rewardPopUp, panel->rewardGiven})
        hidden->SetActive(false);

    BuildLoadingScreen(canvas);  // above the results, as every scene change passes through it
    return panel;
}

}  // namespace velora
