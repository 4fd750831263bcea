// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scenes/MenuScreens.hpp"

#include <string>

#include "engine/core/Format.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/vehicle/KeyBindings.hpp"
#include "game/content/GameContent.hpp"
#include "game/menu/KeyBindingsPanel.hpp"
#include "game/menu/MainMenuManager.hpp"
#include "game/menu/MenuSettings.hpp"
#include "game/menu/MenuToast.hpp"
#include "game/menu/SettingsHandler.hpp"
#include "game/menu/TutorialControl.hpp"
#include "game/missions/MissionSelectionManager.hpp"
#include "game/profile/Lumo_DailyRewards.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/startup/EnableComponentsInOrder.hpp"
#include "game/startup/SceneLoader.hpp"
#include "game/uikit/UiKit.hpp"

namespace velora {

namespace {
using namespace UiKit;

// Sizes and positions are in canvas units. The ones kept here rather than inline are mostly those
// that several builders must agree on.
constexpr Vector2 kBig{520, 130};
constexpr Vector2 kWide{560, 110};
constexpr Vector2 kKeysButton{300, 110};
constexpr Color kMarker{1.0f, 0.55f, 0.10f, 0.9f};
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kClear{0, 0, 0, 0};
// Column count of the challenge grid. It sets the width of the grid panel and turns a challenge's
// index into a column and a row, so both follow when it changes.
constexpr int kCareerColumns = 10;
constexpr Vector2 kChallengeSize{112, 80};
// Distance from one button centre to the next, not the space between buttons: 128 - 112 and 96 -
// 80 both leave 16 units free.
constexpr Vector2 kChallengeGap{128, 96};
// The grid is 10 * 128 = 1280 wide, so around -260 it reaches from -900 to 380. The details are
// 520 wide around 660 and start at 400, which leaves 20 units between them. Changing the columns,
// the gap or either position means checking this sum again.
constexpr Vector2 kGridAt{-260, -40};    // the list, left of the challenge's details
constexpr Vector2 kDetailsAt{660, -40};  // the details, right of the list
constexpr Vector2 kDetailsSize{520, 560};
// 12 units larger than a challenge button on each side. Buttons stand 16 apart, so the frame still
// stops 4 units short of the neighbours.
constexpr Vector2 kChosenFrame{136, 104};
constexpr Color kCompleted{0.20f, 0.62f, 0.36f, 1};
constexpr Color kLocked{0.14f, 0.17f, 0.24f, 1};
// This and the two positions below are used twice, for the real button and for the tutorial
// highlight laid over it. Both are placed from the centre of a full-screen parent, so sharing the
// constant keeps them on the same spot.
constexpr Vector2 kClaimAt{0, -300};
constexpr Vector2 kCollectOkAt{0, -110};
constexpr Vector2 kPlayAt{0, 40};
constexpr Color kToast{0.02f, 0.03f, 0.06f, 0.92f};
// The centres lie 290 units left and right of the middle, 580 apart. With buttons 520 wide that
// leaves 60 units between them.
constexpr float kRideAgainGap = 290;  // PLAY and RIDE AGAIN side by side

// An empty full-screen container: the panels draw over the scene's backdrop.
GameObject* Container(GameObject* parent, const std::string& name) {
    GameObject* o = GameObject::Create(name, parent);
    o->layer = 5;
    o->AddComponent<RectTransform>()->Stretch();
    return o;
}

// Returns the panel it was given, so it can wrap a build call. The career list and the settings
// call it last, after their components and controls are in place; the other panels are hidden as
// soon as they exist.
GameObject* Hidden(GameObject* panel) {
    panel->SetActive(false);
    return panel;
}

// Shared heading of the panels, moved through BelowBanner so that it stays clear of the banner
// strip at the top.
void Title(GameObject* panel, const std::string& text) {
    BelowBanner(Label(panel, "Title", text, kTop, {0, -60}, {1400, 120}, 84, Palette::kAccent)
                    ->gameObject());
}

// A big choice card keeps a readable label.
Button* ChoiceCard(GameObject* parent, const std::string& name, const std::string& label,
                   Vector2 position, Vector2 size, std::function<void()> onClick) {
    Button* b = MakeButton(parent, name, label, kCentre, position, size, Palette::kSecondary,
                           std::move(onClick));
    // The button keeps its text in a child named "Label". The lookup goes by that name and has no
    // fallback, so the name must match what MakeButton creates.
    auto* text = b->gameObject()->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    text->fontSize = 56;
    return b;
}

// A marker frame behind a choice, shown when it is the chosen one.
GameObject* Marker(GameObject* button, Vector2 size) {
    // The frame is 24 units larger in total, 12 on each side: a 380 by 300 card gets a 404 by 324
    // frame, and the rim is what shows round the card.
    GameObject* marker =
        Panel(button, "Selected", kCentre, {0, 0}, size + Vector2(24, 24), kMarker);
    // The frame must not catch presses meant for the card it belongs to.
    marker->GetComponent<Image>()->raycastTarget = false;
    // Markers are added after the card's labels. Moving the frame to the first place among the
    // children keeps the name, hint and record drawn over it.
    marker->transform()->SetSiblingIndex(0);
    return marker;
}

// Builds a toggle from a panel, a label and a thin bar that shows the chosen state. The caller
// passes the group, so toggles that exclude each other must be given the same one.
Toggle* MakeToggle(GameObject* parent, const std::string& name, const std::string& label,
                   Vector2 position, ToggleGroup* group) {
    GameObject* o = Panel(parent, name, kCentre, position, {300, 90}, Palette::kSecondary);
    Label(o, "Label", label, kCentre, {0, 0}, {300, 90}, 34);
    GameObject* check = Panel(o, "Checkmark", {0.5f, 0}, {0, 8}, {260, 8}, Palette::kAccent);
    check->GetComponent<Image>()->raycastTarget = false;
    check->SetActive(false);
    Toggle* toggle = o->AddComponent<Toggle>();
    group->Register(toggle);
    // The bar starts hidden and follows the toggle only through this event. A value set in a way
    // that does not raise the event would leave the bar showing the old state.
    toggle->onValueChanged.Add([check](bool on) { check->SetActive(on); });
    return toggle;
}

// A progress bar turned into a control: the same widget is made interactable and given its own
// range, with a caption to its left.
Slider* VolumeSlider(GameObject* parent, const std::string& name, const std::string& label,
                     float y) {
    Label(parent, name + "Label", label, kCentre, {-420, y}, {440, 70}, 38);
    Slider* slider = ProgressBar(parent, name, {200, y}, {640, 44});
    slider->interactable = true;
    // The value runs from -80 at the empty end to 0 at the full end, so the middle of the bar is
    // -40 and not 0.5. Code that reads or sets the slider has to use this range.
    slider->minValue = -80;
    slider->maxValue = 0;
    return slider;
}

// One line of the challenge details, empty until a challenge's data is written into it. The width
// is 520 - 40 = 480, a margin of 20 units on each side of the details panel.
Text* DialogLine(GameObject* dialog, const char* name, float y, float height, int size,
                 Color color = Palette::kText) {
    return Label(dialog, name, "", kTop, {0, y}, {kDetailsSize.x - 40, height}, size, color);
}

// The list moves its dialog to 120 units above the chosen button; here that point carries a
// frame drawn around the button, behind it, and the challenge's details have a place of their
// own beside the list, where they never cover a button nor slip under the banner strip.
void CareerDialog(GameObject* panel, GameObject* grid, MissionSelectionManager* list) {
    GameObject* dialog = GameObject::Create("MissionInformationDialog", grid);
    dialog->layer = 5;
    auto* rect = dialog->AddComponent<RectTransform>();
    // Anchored to the grid's top left corner like the challenge buttons, so a button's position
    // can be used for the dialog without conversion.
    rect->Place({0, 1}, {0, 0}, {0, 0});
    // The dialog is created after the buttons, so it has to be moved to the front of the child
    // list for its frame to be drawn behind them.
    dialog->transform()->SetSiblingIndex(0);
    list->missionInformationDialog = rect;
    // The frame is lowered by the same amount the list raises the dialog, and the two cancel out.
    // The first button sits at (64, -48); with a raise of 120 the dialog goes to y = 72 and the
    // frame lands at 72 - 120 = -48. Taking the constant from the list keeps this true if the
    // raise changes.
    GameObject* frame = Panel(dialog, "ChosenFrame", kCentre,
                              {0, -MissionSelectionManager::kDialogRaise}, kChosenFrame, kMarker);
    frame->GetComponent<Image>()->raycastTarget = false;

    GameObject* details =
        Panel(panel, "ChallengeDetails", kCentre, kDetailsAt, kDetailsSize, Palette::kPanel);
    details->GetComponent<Image>()->raycastTarget = false;
    // These texts sit on the details panel, not under the dialog that moves, so they stay in place
    // while the list moves the frame from button to button.
    list->challangeNumberText =
        DialogLine(details, "ChallangeNumber", -50, 60, 44, Palette::kAccent);
    list->challangeTypeText = DialogLine(details, "ChallangeType", -110, 44, 32);
    list->missionInfo = DialogLine(details, "MissionInfo", -200, 130, 32, Palette::kText);
    list->directionText = DialogLine(details, "Direction", -300, 44, 30);
    list->missionReward = DialogLine(details, "MissionReward", -360, 48, 36, Palette::kAccent);
    list->timeText = DialogLine(details, "Time", -420, 40, 26, Palette::kMuted);
    // No line for the record's own scenery word (Greenland, City): what is ridden is the
    // highway chosen before the list, and that is what the details say.
    Text* highway = DialogLine(details, "Highway", -490, 60, 30, Palette::kLink);
    // Read again at each opening, because the highway can change between two visits. The index is
    // cast to an unsigned type, so a negative value becomes huge and fails the range check just
    // like one past the end; the text is then left as it was.
    panel->AddComponent<EnableDisableEventHandler>()->onEnableEvent.Add([highway] {
        const auto& environments = GameContent::Get().environments;
        const auto e = static_cast<std::size_t>(PlayerPrefHandler::enviroments);
        if (e < environments.size()) highway->text = "HIGHWAY: " + environments[e].displayName;
    });
}

// A locked challenge shows a lock over its number.
void LockMark(Button* challenge) {
    // ShowStates finds this label by the name "Lock" on each button of the list, so a button added
    // to the list without it would break that lookup.
    Label(challenge->gameObject(), "Lock", "LOCKED", {0.5f, 0}, {0, 14}, {kChallengeSize.x, 22}, 16,
          Palette::kMuted);
}

// The list's states by colour: the sprites name them, the canvas draws plain colours.
void ShowStates(const MissionSelectionManager& list) {
    // Derives the look from what the list has already set on each button, its interactable flag
    // and its sprite. It therefore has to run after UpdateLevelButtons, or it colours the previous
    // state.
    for (const MissionLock& m : list.missions) {
        Image* image = m.missionButton->GetComponent<Image>();
        const bool locked = !m.missionButton->interactable;
        // Locked is tested first, so a locked button gets the locked colour whatever its sprite
        // is. An open one is green when it carries the completed sprite and has the accent colour
        // otherwise.
        image->color = locked                                 ? kLocked
                       : image->sprite == list.completedState ? kCompleted
                                                              : Palette::kAccent;
        Transform* t = m.missionButton->transform();
        t->Find("Label")->gameObject()->GetComponent<Text>()->color =
            locked ? Palette::kSecondary : Palette::kText;
        t->Find("Lock")->gameObject()->SetActive(locked);
    }
}

// Builds one day's card and returns it; the caller stores it in the matching reward entry, which
// ties the card to its data.
GameObject* RewardCard(GameObject* parent, int index, const Lumo_RewardItem& card) {
    // Centred for seven cards: index 0 gives -750, index 3 gives 0 and index 6 gives 750. The step
    // of 250 leaves 30 units between cards 220 wide. Another number of rewards would need another
    // middle index than 3.
    const float x = (static_cast<float>(index) - 3) * 250;
    GameObject* o = Panel(parent, "Card" + std::to_string(index + 1), kCentre, {x, 60}, {220, 300},
                          Color::White());
    o->GetComponent<Image>()->sprite = card.rewardImage;
    // The calendar writes the state label into the second child.
    Label(o, "Day", card.day, kTop, {0, -36}, {210, 50}, 32, Palette::kBackdrop);
    Label(o, "State", "", {0.5f, 0}, {0, 40}, {210, 44}, 28, Palette::kBackdrop);
    // Added after the state label on purpose of order: the day is the first child and the state
    // the second, so further labels belong below this point.
    Label(o, "Name", card.rewardName, kCentre, {0, 0}, {210, 80}, 28, Palette::kBackdrop);
    return o;
}

// What "ride again" starts: "ENDLESS - Frost Pass", "CHALLENGE 5 - Harbour City".
std::string LastRide() {
    // Composes the line from the stored mode, challenge and highway. A stored highway outside the
    // list, negative ones included after the cast, gives an empty name instead of an invalid
    // access.
    const auto& environments = GameContent::Get().environments;
    const auto e = static_cast<std::size_t>(PlayerPrefHandler::lastRideHighway());
    const std::string highway = e < environments.size() ? environments[e].displayName : "";
    // A stored challenge the career does not have rides challenge 1, so it is shown as that.
    const int level = PlayerPrefHandler::levelSelected();
    // The stored level counts from 0 and the shown number from 1, so level 4 reads "CHALLENGE 5".
    // A level that is negative or past the last mission counts as unknown.
    const bool known = level >= 0 && level < static_cast<int>(GameContent::Get().missions.size());
    // Two-way endless has a stored value of its own and is tested before plain endless. Whatever
    // matches neither is shown as a challenge.
    const int last = PlayerPrefHandler::lastRideMode();
    const std::string ride = last == PlayerPrefHandler::kLastRideTwoWayEndless ? "TWO-WAY ENDLESS"
                             : last == static_cast<int>(PlayerPrefHandler::Mode::Endless)
                                 ? "ENDLESS"
                                 : "CHALLENGE " + std::to_string(known ? level + 1 : 1);
    return ride + " - " + highway;
}

// Beside PLAY once there was a ride: the same ride again in one press. Before the first ride
// PLAY stands alone in the middle, where the menu tutorial points.
void RideAgainButton(GameObject* panel, const MenuSettings& s, MainMenuManager* menu,
                     GameObject* play) {
    Button* again = MakeButton(panel, "RideAgainButton", s.text("rideAgain"), kCentre,
                               kPlayAt + Vector2(kRideAgainGap, 0), kBig, Palette::kAccent,
                               [menu] { menu->RideAgain(); });
    // The button's own text moves up 16 units and is set to size 48, which makes room for the
    // smaller line naming the last ride at the bottom.
    Text* title = again->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    title->GetComponent<RectTransform>()->anchoredPosition = {0, 16};
    title->fontSize = 48;
    Text* what = Label(again->gameObject(), "LastRide", "", {0.5f, 0}, {0, 24}, {kBig.x - 20, 34},
                       26, Palette::kBackdrop);
    // Visibility, the place of PLAY and the text are set together, so the two buttons cannot
    // disagree. With a last ride PLAY goes to (-290, 40); without one it returns to (0, 40), the
    // spot the tutorial highlight covers.
    const auto refresh = [again, what, play] {
        const bool shown = MainMenuManager::HasLastRide();
        again->gameObject()->SetActive(shown);
        play->GetComponent<RectTransform>()->anchoredPosition =
            kPlayAt - Vector2(shown ? kRideAgainGap : 0, 0);
        if (shown) what->text = LastRide();
    };
    // Called once by hand for the first showing; later openings go through the enable event, which
    // picks up a ride made in the meantime.
    refresh();  // the menu opens on this panel
    panel->AddComponent<EnableDisableEventHandler>()->onEnableEvent.Add(refresh);
}

// The hint goes above the highlight, or below it where the screen has its own line above.
enum class HintSide { Above, Below };

// Builds one tutorial step: a copy of a real button at the same place and size, with a hint beside
// it. The action is the caller's, and the button starts hidden so that steps can be shown one at a
// time.
GameObject* Highlight(GameObject* tutorial, const std::string& name, const std::string& label,
                      const std::string& hint, Vector2 at, Vector2 size, HintSide side,
                      std::function<void()> onClick) {
    Button* b =
        MakeButton(tutorial, name, label, kCentre, at, size, Palette::kAccent, std::move(onClick));
    // Half the button's height plus half of the hint's 70 units, so the hint begins right at the
    // button's edge. For a button 130 high this is 65 + 35 = 100.
    const float offset = size.y / 2 + 35;
    Label(b->gameObject(), "Hint", hint, kCentre, {0, side == HintSide::Above ? offset : -offset},
          {1200, 70}, 44);
    b->gameObject()->SetActive(false);
    return b->gameObject();
}

// Shared by the three mode cards and their markers. Cards 520 wide at -560, 0 and 560 stand 40
// units apart, and the 12 unit rims of two neighbouring markers still leave 16 free.
const Vector2 kModeCard{520, 380};

// An endless ride's card: its name, a hint and the ride's record, read again each time the
// panel opens.
Button* EndlessCard(GameObject* panel, MainMenuManager* menu, const std::string& name,
                    const std::string& label, const std::string& hint, const std::string& best,
                    bool twoWay, Vector2 position, std::function<void()> select) {
    // The ride is selected before SelectiveMethod is called, in the same order as on the career
    // card. The select action is what distinguishes the two endless cards; the rest of the press
    // is the same.
    Button* card = ChoiceCard(panel, name, label, position, kModeCard, [menu, select] {
        menu->PlayPopupSound();
        select();
        menu->SelectiveMethod();
    });
    Label(card->gameObject(), "Hint", hint, {0.5f, 0}, {0, 50}, {480, 50}, 30);
    Text* record =
        Label(card->gameObject(), "Best", "", {0.5f, 0}, {0, 100}, {480, 44}, 30, Palette::kAccent);
    // The flag chooses which of the two records is read. A record of 0 leaves the line empty
    // rather than showing "0.00 KM"; a distance of 12.5 gives the caption followed by "12.50 KM".
    const auto refresh = [record, best, twoWay] {
        const float km = PlayerPrefHandler::bestEndlessDistance(twoWay);
        record->text = km > 0 ? best + " " + Format::Fixed(km, 2) + " KM" : "";
    };
    refresh();
    panel->AddComponent<EnableDisableEventHandler>()->onEnableEvent.Add(refresh);
    return card;
}
}  // namespace

// Builds the one panel here that is left active, since the menu starts on it. The play button and
// the tagline are returned with the panel because the scene passes both to the tutorial.
MainMenuScreen BuildMainMenuPanel(GameObject* canvas, const MenuSettings& s, MainMenuManager* menu,
                                  Lumo_DailyRewards* rewards) {
    MainMenuScreen screen;
    screen.panel = Container(canvas, "MainMenuPanel");
    BelowBanner(Label(screen.panel, "Title", s.text("title"), kTop, {0, -90}, {1400, 160}, 150,
                      Palette::kAccent)
                    ->gameObject());
    // BelowBanner hands back the object it was given, so the moved label can be kept directly.
    screen.tagline = BelowBanner(
        Label(screen.panel, "Tagline", s.text("tagline"), kTop, {0, -220}, {1400, 60}, 48)
            ->gameObject());
    screen.playButton = MakeButton(screen.panel, "PlayButton", s.text("play"), kCentre, kPlayAt,
                                   kBig, Palette::kAccent, [menu] { menu->EnableGaragePanel(); })
                            ->gameObject();
    TakesFocus(screen.panel, screen.playButton->GetComponent<Button>());
    // Has to follow the creation of PLAY: it moves that button at once and again each time the
    // panel opens.
    RideAgainButton(screen.panel, s, menu, screen.playButton);
    // The four wide buttons form two columns at -300 and 300. At 560 units wide they leave 40
    // between the columns.
    MakeButton(screen.panel, "DailyRewardButton", s.text("dailyReward"), kCentre, {-300, -120},
               kWide, Palette::kSecondary, [menu, rewards] {
                   // The panel is switched to first and the calendar is brought up to date second,
                   // so each visit from this button starts with a fresh state.
                   menu->EnableDailyReward();
                   rewards->InitDailyRewards();
               });
    MakeButton(screen.panel, "SettingsButton", s.text("settings"), kCentre, {300, -120}, kWide,
               Palette::kSecondary, [menu] { menu->EnableSettings(); });
    MakeButton(screen.panel, "RateUsButton", s.text("rateUs"), kCentre, {-300, -250}, kWide,
               Palette::kSecondary, [menu] { menu->RateUs(); });
    MakeButton(screen.panel, "MoreGamesButton", s.text("moreGames"), kCentre, {300, -250}, kWide,
               Palette::kSecondary, [menu] { menu->MoreGames(); });
    MakeButton(screen.panel, "ExitButton", s.text("exit"), kCentre, {0, -380}, {400, 100},
               Palette::kSecondary, [menu] { menu->EnableExitPanel(); });
    return screen;
}

// Builds the three mode cards and their chosen markers. Pressing a card only records the mode;
// moving on is left to the next button, so the choice can still be changed.
ModeScreen BuildModePanel(GameObject* canvas, const MenuSettings& s, MainMenuManager* menu) {
    ModeScreen screen;
    screen.panel = Hidden(Container(canvas, "ModeSelectionPanel"));
    Title(screen.panel, s.text("modeTitle"));
    const Vector2 size = kModeCard;
    Button* career =
        ChoiceCard(screen.panel, "CareerButton", s.text("career"), {-560, 40}, size, [menu] {
            menu->PlayPopupSound();
            menu->SelectModeLevels();
            menu->SelectiveMethod();
        });
    // White as the card's name: the muted grey does not read on the chosen card's orange.
    Label(career->gameObject(), "Hint", s.text("careerHint"), {0.5f, 0}, {0, 50}, {480, 50}, 30);
    Button* endless =
        EndlessCard(screen.panel, menu, "EndlessButton", s.text("endless"), s.text("endlessHint"),
                    s.text("best"), false, {0, 40}, [menu] { menu->SelectModeEndless(); });
    Button* twoWay = EndlessCard(screen.panel, menu, "TwoWayEndlessButton", s.text("twoWayEndless"),
                                 s.text("twoWayEndlessHint"), s.text("best"), true, {560, 40},
                                 [menu] { menu->SelectModeTwoWayEndless(); });
    // The order is career, endless, two-way endless. The scene hands this list to the menu as its
    // selectiveButton list, so the positions carry meaning and must not be shuffled.
    screen.markers = {Marker(career->gameObject(), size), Marker(endless->gameObject(), size),
                      Marker(twoWay->gameObject(), size)};
    TakesFocus(screen.panel,
               MakeButton(screen.panel, "NextButton", s.text("next"), {0.5f, 0}, {0, 140}, kBig,
                          Palette::kAccent, [menu] { menu->Enable_Env(); }));
    return screen;
}

// Makes one card per highway in the content, with its index as the value passed to the menu.
// Unlike the mode panel, this one switches its markers itself.
GameObject* BuildEnvPanel(GameObject* canvas, const MenuSettings& s, MainMenuManager* menu) {
    GameObject* panel = Hidden(Container(canvas, "EnvSelectionPanel"));
    Title(panel, s.text("envTitle"));
    const auto& environments = GameContent::Get().environments;
    const Vector2 size{380, 300};
    // The card handlers are created while the list is still being filled and run long after this
    // function has returned. Shared ownership lets all of them see the complete list and keeps it
    // alive.
    auto markers = std::make_shared<std::vector<GameObject*>>();
    for (int i = 0; i < static_cast<int>(environments.size()); ++i) {
        // Centred for four highways: the cards stand at -645, -215, 215 and 645, with 50 units
        // between cards 380 wide. More or fewer highways would shift the row off centre.
        const float x = (static_cast<float>(i) - 1.5f) * 430;
        Button* b = ChoiceCard(panel, "Env" + std::to_string(i + 1),
                               environments[static_cast<std::size_t>(i)].displayName, {x, 40}, size,
                               [menu, markers, i] {
                                   menu->PlayMenuGenericClickSound();
                                   menu->Env_Select(i);
                                   // Goes through the whole list so that choosing one card also
                                   // clears the marker of the one chosen before.
                                   for (std::size_t k = 0; k < markers->size(); ++k)
                                       (*markers)[k]->SetActive(static_cast<int>(k) == i);
                               });
        markers->push_back(Marker(b->gameObject(), size));
        // A starting state only; the enable handler below sets the markers from the stored choice
        // when the panel opens.
        markers->back()->SetActive(i == 0);
    }
    TakesFocus(panel,
               MakeButton(panel, "ConfirmButton", s.text("confirm"), {0.5f, 0}, {0, 140}, kBig,
                          Palette::kAccent, [menu] { menu->EnableNextPanelFromEnv(); }));
    // Opens on the highway chosen last, remembered across launches.
    panel->AddComponent<EnableDisableEventHandler>()->onEnableEvent.Add([markers] {
        // A stored index outside the list matches no card, so no marker is shown. Negative values
        // end up there too, because the cast turns them into very large ones.
        const auto chosen = static_cast<std::size_t>(PlayerPrefHandler::enviroments);
        for (std::size_t k = 0; k < markers->size(); ++k) (*markers)[k]->SetActive(k == chosen);
    });
    return panel;
}

// Fills the list with one button per mission, then adds the details and the refresh on opening.
// The panel stays active during all of this and is hidden only on return.
GameObject* BuildCareerPanel(GameObject* canvas, const MenuSettings& s,
                             const std::vector<MissionInformation>& missions,
                             MainMenuManager* menu) {
    GameObject* panel = Container(canvas, "LevelSelectionPanel");
    Title(panel, s.text("careerTitle"));
    // Room for five rows of ten, 1280 by 480 units. The panel is clear and ignores presses; it
    // serves as the common origin for the buttons and the dialog. A 51st challenge would start a
    // row below its edge.
    GameObject* grid = Panel(panel, "Challenges", kCentre, kGridAt,
                             {kChallengeGap.x * kCareerColumns, kChallengeGap.y * 5}, kClear);
    grid->GetComponent<Image>()->raycastTarget = false;
    // Seeding comes first, then the list refreshes each time it opens.
    auto* list = panel->AddComponent<MissionSelectionManager>();
    // Position in the missions, index passed to SelectMission and place in the list are all the
    // same number, so the buttons have to be added in mission order.
    for (int i = 0; i < static_cast<int>(missions.size()); ++i) {
        // Places the button's centre, counted from the grid's top left corner with y going down.
        // Index 12 is column 2, row 1: x = 2.5 * 128 = 320 and y = -1.5 * 96 = -144.
        const Vector2 at{(static_cast<float>(i % kCareerColumns) + 0.5f) * kChallengeGap.x,
                         -(static_cast<float>(i / kCareerColumns) + 0.5f) * kChallengeGap.y};
        Button* b =
            MakeButton(grid, "Challenge" + std::to_string(i + 1), std::to_string(i + 1), {0, 1}, at,
                       kChallengeSize, Palette::kSecondary, [list, i] { list->SelectMission(i); });
        LockMark(b);
        // The message gets the index as it is, which is the shown number of the challenge before
        // this one: pressing locked challenge 5, index 4, inserts "4". The text is captured as its
        // own value, so it does not depend on the settings later.
        b->onLockedPress.Add([text = s.text("lockedChallenge"), i, at = b->gameObject()] {
            MenuToast::Say(Format::String(text, {std::to_string(i)}), at);
        });
        list->missions.push_back({b, missions[static_cast<std::size_t>(i)]});
    }
    // Comes after the buttons exist, since the dialog is then moved in front of them in the child
    // order.
    CareerDialog(panel, grid, list);
    // The order inside matters: the list first updates which buttons are open or completed, and
    // the colours are then read from that result.
    panel->AddComponent<EnableDisableEventHandler>()->onEnableEvent.Add([list] {
        list->UpdateLevelButtons();
        ShowStates(*list);
    });
    TakesFocus(panel, MakeButton(panel, "StartButton", s.text("ride"), {0.5f, 0}, {0, 110}, kBig,
                                 Palette::kAccent, [menu] {
                                     // The ride is remembered before the scene change begins, so
                                     // "ride again" can offer it on the next visit to the menu.
                                     menu->RememberRide();
                                     menu->GameplayLoaded();
                                     // Without a loader instance the press still does the two
                                     // steps above but starts no scene change.
                                     if (SceneLoader::Instance)
                                         SceneLoader::Instance->LoadNewScene(3);
                                 }));
    return Hidden(panel);
}

// Over the settings: a row per riding action, its name and a button showing its keys.
GameObject* KeysPanel(GameObject* settings, const MenuSettings& s) {
    using Action = KeyBindings::Action;
    // The order here is the order of the rows from top to bottom. Each entry pairs the action with
    // the key of its translated name, and the first one also receives the focus.
    const std::pair<Action, const char*> actions[] = {
        {Action::Throttle, "keyThrottle"}, {Action::Brake, "keyBrake"},
        {Action::Left, "keyLeft"},         {Action::Right, "keyRight"},
        {Action::Horn, "keyHorn"},         {Action::Camera, "keyCamera"}};
    // A page of its own: the settings' labels would show through a dim round the dialog.
    GameObject* screen = Hidden(FullScreen(settings, "KeysPanel", Palette::kBackdrop));
    // Clear of the top banner's strip.
    GameObject* dialog = Panel(screen, "Dialog", kCentre, {0, -60}, {1100, 880}, Palette::kPanel);
    // Title, hint and bottom buttons are anchored to the dialog's edges while the rows are placed
    // from its centre, so a change of the dialog's height moves them against each other.
    Label(dialog, "Title", s.text("keysTitle"), kTop, {0, -60}, {1000, 90}, 64, Palette::kAccent);
    Label(dialog, "Hint", s.text("keysHint"), kTop, {0, -130}, {1000, 50}, 30, Palette::kMuted);
    auto* keys = screen->AddComponent<KeyBindingsPanel>();
    keys->waitingText = s.text("pressAKey");
    Button* first = nullptr;
    for (std::size_t i = 0; i < std::size(actions); ++i) {
        // Rows run from y = 200 down to 200 - 5 * 90 = -250. The last one ends at -288 and the
        // buttons at the bottom begin at -310, so a seventh row at -340 would overlap them.
        const float y = 200 - 90 * static_cast<float>(i);
        const std::string id(KeyBindings::Id(actions[i].first));
        Label(dialog, "Action_" + id, s.text(actions[i].second), kCentre, {-260, y}, {440, 70}, 38);
        // Listen takes the position in keys->rows. The button and its row entry are made in the
        // same pass, which keeps the two equal.
        const int row = static_cast<int>(i);
        Button* b = MakeButton(dialog, "Key_" + id, "", kCentre, {250, y}, {460, 76},
                               Palette::kSecondary, [keys, row] { keys->Listen(row); });
        // The panel gets the button's text itself, as the button is created without a caption and
        // is there to show the keys of its action.
        keys->rows.push_back(
            {actions[i].first, b->transform()->Find("Label")->gameObject()->GetComponent<Text>()});
        if (!first) first = b;
    }
    MakeButton(dialog, "ResetButton", s.text("resetKeys"), {0.5f, 0}, {-250, 80}, {440, 100},
               Palette::kSecondary, [keys] { keys->ResetKeys(); });
    // Closes only this page. The settings panel beneath was never hidden, so it is in view again
    // at once.
    MakeButton(dialog, "BackButton", s.text("back"), {0.5f, 0}, {250, 80}, {440, 100},
               Palette::kAccent, [screen] { screen->SetActive(false); });
    TakesFocus(screen, first);
    return screen;
}

// Creates the controls and hands each one to the SettingsHandler on the same panel. The widgets
// carry no stored values here; they only get their ranges, groups and captions.
GameObject* BuildSettingsPanel(GameObject* canvas, const MenuSettings& s) {
    GameObject* panel = Container(canvas, "SettingPanel");
    Title(panel, s.text("settingsTitle"));
    auto* settings = panel->AddComponent<SettingsHandler>();
    settings->sfxSlider = VolumeSlider(panel, "SfxSlider", s.text("sfx"), 260);
    settings->musicSlider = VolumeSlider(panel, "MusicSlider", s.text("music"), 160);

    Label(panel, "ControlsLabel", s.text("controls"), kCentre, {-620, 30}, {400, 70}, 38);
    // Control mode and throttle have separate groups, so picking one of the throttle toggles
    // leaves the control mode alone.
    auto* controls = GameObject::Create("ControlsGroup", panel)->AddComponent<ToggleGroup>();
    // The control mode names are taken by position: 0 for buttons, 1 for steering, 2 for tilt. The
    // settings must supply at least these three, in this order.
    settings->buttonToggle =
        MakeToggle(panel, "ButtonsToggle", s.controlModes[0], {-230, 30}, controls);
    settings->steeringToggle =
        MakeToggle(panel, "SteeringToggle", s.controlModes[1], {100, 30}, controls);
    settings->gyroToggle = MakeToggle(panel, "TiltToggle", s.controlModes[2], {430, 30}, controls);

    Label(panel, "ThrottleLabel", s.text("throttle"), kCentre, {-620, -90}, {400, 70}, 38);
    auto* throttle = GameObject::Create("ThrottleGroup", panel)->AddComponent<ToggleGroup>();
    settings->autoRaceToggle =
        MakeToggle(panel, "AutoToggle", s.text("auto"), {-230, -90}, throttle);
    settings->manualRaceToggle =
        MakeToggle(panel, "ManualToggle", s.text("manual"), {100, -90}, throttle);

    Label(panel, "QualityLabel", s.text("quality"), kCentre, {-620, -210}, {400, 70}, 38);
    // The two arrows pass a step of -1 or 1, not a level; the handler works out the resulting
    // level.
    MakeButton(panel, "QualityDown", "<", kCentre, {-230, -210}, {110, 90}, Palette::kSecondary,
               [settings] { settings->ChangeQualitySettings(-1); });
    settings->qualityText = Label(panel, "QualityText", "", kCentre, {0, -210}, {300, 80}, 40);
    // The names are given to the handler along with the text they appear in, which is empty until
    // something is written to it.
    settings->qualityNames = s.qualityNames;
    MakeButton(panel, "QualityUp", ">", kCentre, {230, -210}, {110, 90}, Palette::kSecondary,
               [settings] { settings->ChangeQualitySettings(1); });

    TakesFocus(panel, MakeButton(panel, "SaveButton", s.text("save"), {0.5f, 0}, {0, 120}, kBig,
                                 Palette::kAccent, [settings] { settings->Save(); }));
    // Built before the button that opens it, because the button's handler keeps the pointer. That
    // leaves the keys button later in the child order, which is why the page is moved to the last
    // place afterwards.
    GameObject* keys = KeysPanel(panel, s);
    MakeButton(panel, "KeysButton", s.text("keys"), {0.5f, 0}, {-520, 120}, kKeysButton,
               Palette::kSecondary, [keys] { keys->SetActive(true); });
    // Drawn over every control of the settings.
    keys->transform()->SetSiblingIndex(static_cast<int>(panel->transform()->children().size()) - 1);
    return Hidden(panel);
}

// The focus starts on "no", so a confirm press right after the question appears leads back to the
// main menu instead of quitting.
GameObject* BuildExitPanel(GameObject* canvas, const MenuSettings& s, MainMenuManager* menu) {
    GameObject* panel = Hidden(Container(canvas, "ExitPanel"));
    GameObject* dialog = Panel(panel, "Dialog", kCentre, {0, 0}, {1000, 520}, Palette::kPanel);
    Label(dialog, "Question", s.text("exitQuestion"), kTop, {0, -140}, {900, 100}, 56);
    MakeButton(dialog, "YesButton", s.text("yes"), {0.5f, 0}, {-230, 120}, {380, 120},
               Palette::kSecondary, [menu] { menu->QuitGame(); });
    TakesFocus(panel,
               MakeButton(dialog, "NoButton", s.text("no"), {0.5f, 0}, {230, 120}, {380, 120},
                          Palette::kAccent, [menu] { menu->EnableMenuPanel(); }));
    return panel;
}

// Uses an opaque full screen rather than an empty container, so whatever lies behind it is
// covered. It holds a fixed line of text and no progress bar.
GameObject* BuildLoadingPanel(GameObject* canvas, const MenuSettings& s) {
    GameObject* panel = Hidden(FullScreen(canvas, "LoadingPanel", Palette::kBackdrop));
    Label(panel, "Hint", s.text("loading"), kCentre, {0, 0}, {1200, 100}, 60, Palette::kMuted);
    return panel;
}

// Connects the calendar component, which lives on an object of its own, to the widgets it works
// with. The component is active even while this panel is hidden, so its pointers have to be filled
// here, when the scene is built.
GameObject* BuildDailyRewardPanel(GameObject* canvas, const MenuSettings& s,
                                  Lumo_DailyRewards* rewards) {
    GameObject* panel = Hidden(Container(canvas, "DailyRewardPanel"));
    Title(panel, s.text("rewardTitle"));
    rewards->dailyRewardsPanel = panel;
    rewards->rewards = s.rewards;
    rewards->claimedColor = s.claimedColor;
    rewards->unclaimedAvailableColor = s.unclaimedAvailableColor;
    // The cards get a container of their own, apart from the title, the countdown and the claim
    // button.
    GameObject* cards = Container(panel, "Cards");
    for (int i = 0; i < static_cast<int>(rewards->rewards.size()); ++i)
        rewards->rewards[static_cast<std::size_t>(i)].rewardUiObject =
            RewardCard(cards, i, rewards->rewards[static_cast<std::size_t>(i)]);
    rewards->timeDueText =
        Label(panel, "TimeDue", "", kCentre, {0, -170}, {1500, 70}, 44, Palette::kAccent);
    rewards->claimBtn =
        MakeButton(panel, "ClaimButton", s.text("claim"), kCentre, kClaimAt, {460, 120},
                   Palette::kAccent, [rewards] { rewards->ClaimReward(); });
    // Claiming is off to begin with, and nothing in this builder turns it on; the calendar holds
    // the button through claimBtn.
    rewards->claimBtn->interactable = false;
    TakesFocus(panel, rewards->claimBtn);

    // Created after the cards and the claim button, so it is drawn over them. Seven cards span
    // 1720 units, from -860 to 860, and the popup's 1780 cover them with 30 to spare on each side.
    GameObject* collect = Hidden(FullScreen(panel, "RewardCollectPanel", kDim));
    // As wide as the row of cards, so none of their labels shows beside the message.
    GameObject* popup = Panel(collect, "Popup", kCentre, {0, 0}, {1780, 460}, Palette::kPanel);
    rewards->popupRewardText =
        Label(popup, "RewardText", "", kCentre, {0, 80}, {940, 100}, 52, Palette::kAccent);
    // The button is a child of the full-screen layer and not of the popup, so its position is
    // measured like that of the tutorial highlight. It still lies within the popup, which reaches
    // down to -230.
    TakesFocus(collect,
               MakeButton(collect, "OkButton", s.text("collectOk"), kCentre, kCollectOkAt,
                          {380, 110}, Palette::kAccent, [collect] { collect->SetActive(false); }));
    rewards->rewardCollectPanel = collect;
    // The countdown to the next card shows as soon as this one is claimed.
    rewards->OnRewardClaim.Add([rewards] { rewards->InitDailyRewards(); });
    return panel;
}

// One bar serves all the panels instead of each having its own. The back button and the coin text
// are returned because the menu manager takes hold of both.
TopBar BuildTopBar(GameObject* canvas, const MenuSettings& s, MainMenuManager* menu) {
    TopBar bar;
    GameObject* o = Container(canvas, "TopBar");
    // Corners the garage's own labels leave free.
    bar.backButton = MakeButton(o, "BackButton", s.text("back"), {0, 0}, {130, 70}, {200, 90},
                                Palette::kSecondary, [menu] { menu->BackButton(); })
                         ->gameObject();
    bar.backButton->SetActive(false);  // the menu opens on the main menu
    GameObject* coins =
        BelowBanner(Panel(o, "Wallet", {1, 1}, {-200, -60}, {320, 90}, Palette::kPanel));
    Label(coins, "Caption", s.text("coins"), {0, 0.5f}, {70, 0}, {120, 60}, 28, Palette::kMuted);
    // The "0" is a placeholder; the scene puts this text into the menu's cashText.
    bar.coins = Label(coins, "Coins", "0", {1, 0.5f}, {-100, 0}, {180, 60}, 40, Palette::kAccent);
    return bar;
}

MenuToast* BuildToast(GameObject* canvas) {
    GameObject* panel = Panel(canvas, "Toast", {0.5f, 0}, {0, 300}, {1200, 96}, kToast);
    // A message must not block the controls it appears over.
    panel->GetComponent<Image>()->raycastTarget = false;
    // The component sits on the canvas, not on the panel it shows, so it stays active while the
    // panel is hidden between messages.
    auto* toast = canvas->AddComponent<MenuToast>();
    toast->panel = panel;
    toast->message = Label(panel, "Message", "", kCentre, {0, 0}, {1160, 80}, 40);
    panel->SetActive(false);
    return toast;
}

// Builds the dimmed overlay with its three steps. Every highlight sends its action through
// TapStep, so the real effect of the button and the progress of the tutorial are handled together.
// The objects passed as hidden become the control's realButtons.
GameObject* BuildTutorial(GameObject* canvas, const MenuSettings& s, MainMenuManager* menu,
                          Lumo_DailyRewards* rewards, std::vector<GameObject*> hidden) {
    GameObject* overlay = FullScreen(canvas, "Tutorial", kDim);
    overlay->SetActive(false);  // the menu shows it while the tutorials are pending
    auto* group = overlay->AddComponent<CanvasGroup>();
    // Fully transparent at first, so activating the overlay alone shows nothing until the alpha is
    // raised.
    group->alpha = 0;
    auto* tutorial = overlay->AddComponent<TutorialControl>();
    tutorial->canvasGroup = group;
    tutorial->controls = overlay;
    tutorial->_DailyRewards = rewards;
    tutorial->realButtons = std::move(hidden);
    // Listed in the order of the first visit: claim the reward, confirm it, then press PLAY. Each
    // one copies the size and position of the button it stands for.
    tutorial->buttons = {
        Highlight(
            overlay, "ClaimHighlight", s.text("claim"), s.text("tutorialReward"), kClaimAt,
            {460, 120}, HintSide::Below,  // the calendar's own line sits above the button
            [rewards, tutorial] { tutorial->TapStep([rewards] { rewards->ClaimReward(); }); }),
        Highlight(overlay, "CollectHighlight", s.text("collectOk"), s.text("tutorialCollect"),
                  kCollectOkAt, {380, 110}, HintSide::Above,
                  [rewards, menu, tutorial] {
                      // Does what the real OK button does and then goes back to the main menu,
                      // because the next highlight lies over PLAY there.
                      tutorial->TapStep([rewards, menu] {
                          if (rewards->rewardCollectPanel)
                              rewards->rewardCollectPanel->SetActive(false);
                          menu->EnableMenuPanel();
                      });
                  }),
        Highlight(overlay, "PlayHighlight", s.text("play"), s.text("tutorialPlay"), kPlayAt, kBig,
                  HintSide::Above,
                  [menu, tutorial] { tutorial->TapStep([menu] { menu->EnableGaragePanel(); }); }),
    };
    TakesFocus(overlay, nullptr);  // the one highlight shown
    // Blocks taps while a step fades in.
    GameObject* blocker = FullScreen(overlay, "DeactiveImage", kClear);
    // Added last, so it lies over the highlights. It is transparent, but unlike the challenge grid
    // it keeps catching presses, and that is what holds them back.
    tutorial->deactiveImage = blocker;
    return overlay;
}

}  // namespace velora
