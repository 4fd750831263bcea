// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scenes/GarageScreen.hpp"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Format.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/Light.hpp"
#include "engine/graphics/Material.hpp"
#include "engine/graphics/MeshBuilder.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/Projector.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/FocusNavigator.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "engine/vehicle/VehicleWheel.hpp"
#include "game/bike/BikeBuilder.hpp"
#include "game/content/GameContent.hpp"
#include "game/garage/VehicleColorManager.hpp"
#include "game/garage/VehicleCustomizationManager.hpp"
#include "game/garage/VehicleDataUnlocker.hpp"
#include "game/garage/VehicleInformation.hpp"
#include "game/garage/VehiclePropertiesHandler.hpp"
#include "game/garage/VehicleSaveDataManager.hpp"
#include "game/garage/VehicleShadowHandler.hpp"
#include "game/garage/VehicleStanceHandler.hpp"
#include "game/garage/VehicleUpgradesHandler.hpp"
#include "game/garage/VehicleVideoAdUnlocker.hpp"
#include "game/garage/VehicleWheelHandler.hpp"
#include "game/garage/WheelBuilder.hpp"
#include "game/menu/MainMenuManager.hpp"
#include "game/menu/MenuToast.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/startup/EnableComponentsInOrder.hpp"
#include "game/uikit/UiKit.hpp"
#include "game/visuals/BikeModel.hpp"
#include "game/visuals/BikeRig.hpp"
#include "game/visuals/VisualKit.hpp"

namespace velora {

namespace {
using namespace UiKit;

// Builds the garage panel: a showroom filmed into a render target that the panel shows as a
// picture, a strip with the bike's name, stats and buying controls, five customization tabs and
// the pop-ups. VehicleCustomizationManager is the hub: the builders fill its pointers and lists,
// and the buttons call it or the handler of their tab. The selected bike is static and read at the
// moment of a press, so callbacks follow the current choice. Tab panels and their toggles are
// added in the same order. The finished panel is returned hidden.
constexpr int kShowroomTarget = 4;          // the render target the showroom camera fills
constexpr Vector3 kShowroomAt{5000, 0, 0};  // far from anything else the menu shows
constexpr Vector2 kShowroomSize{900, 500};
constexpr Color kLockBadge{0.04f, 0.05f, 0.08f, 0.85f};
constexpr Color kDotOff{0.22f, 0.27f, 0.38f, 1};
constexpr Color kFloor{0.16f, 0.18f, 0.22f, 1};
constexpr float kOptionSize = 110;
// Distance between option centres: 130 - 110 leaves 20 between neighbours.
constexpr float kOptionGap = 130;

// An empty rect stretched over its parent, to hold other controls. The layer is set by hand, as on
// the other UI objects made here without a UiKit helper.
GameObject* Group(GameObject* parent, const std::string& name) {
    GameObject* o = GameObject::Create(name, parent);
    o->layer = 5;
    o->AddComponent<RectTransform>()->Stretch();
    return o;
}

// The search includes inactive objects, which BuyButton needs because it hides the button first.
// The first text found counts, and callers rely on that being the button's own label rather than a
// caption added later.
Text* ButtonText(Button* b) {
    return b->gameObject()->GetComponentInChildren<Text>(true);
}

// A small pop-up with one line and a close button.
GameObject* Popup(GameObject* panel, const std::string& name, const std::string& message,
                  std::function<void()> close) {
    GameObject* p = Panel(panel, name, kCentre, {0, 0}, {900, 420}, Palette::kPanel);
    Label(p, "Message", message, {0.5f, 1}, {0, -130}, {840, 140}, 52);
    TakesFocus(p, MakeButton(p, "CloseButton", "OK", {0.5f, 0}, {0, 100}, {320, 110},
                             Palette::kAccent, std::move(close)));
    p->SetActive(false);
    return p;
}

GameObject* LockBadge(GameObject* option) {
    GameObject* badge = Panel(option, "Lock", {0.5f, 1}, {0, -18}, {96, 34}, kLockBadge);
    // The badge lies over the option button, so it lets the pointer through; otherwise it would
    // take presses meant for the option.
    badge->GetComponent<Image>()->raycastTarget = false;
    Label(badge, "Label", "LOCK", kCentre, {0, 0}, {96, 34}, 22, Palette::kAccent);
    return badge;
}

// Centres the row on x = 0: with 5 options, index 0 gives (0 - 2) * 130 = -260 and index 4 gives
// 260. The count must be at least 1, since count - 1 is unsigned and would wrap at 0.
float OptionX(std::size_t index, std::size_t count) {
    return (static_cast<float>(index) - static_cast<float>(count - 1) / 2) * kOptionGap;
}

const std::string& MenuText(std::string_view key) {
    return GameContent::Get().menu.text(key);
}

// What a press on a locked option says and sounds like, beside the option just pressed (the
// focus follows the pointer and the keys); a free one plays the browse click.
void PickSound(VehicleCustomizationManager* garage, bool locked, int price) {
    // The price is used only on the locked path, where it fills the placeholder in the text. With
    // nothing focused, the toast gets null in place of a control.
    if (locked)
        MenuToast::Say(
            Format::String(MenuText("lockedOption"), {std::to_string(price)}),
            FocusNavigator::focused() ? FocusNavigator::focused()->gameObject() : nullptr);
    else
        garage->PlayChangeCustumizationSound();
}

// A press on a locked bike (its picture or its LOCKED sign) says how to get it.
void SaysWhenBikeLocked(GameObject* o) {
    auto* control = o->AddComponent<Button>();
    // Kept non-interactable so that a press arrives as onLockedPress and not as an ordinary click.
    control->interactable = false;
    control->onLockedPress.Add([o] {
        // Looked up at press time, because the same picture and sign serve whichever bike is
        // selected. With no bike, or an unlocked one, the press says nothing.
        const VehicleInformation* bike = VehicleCustomizationManager::selectedVehicle;
        if (bike && bike->entry.isVehicleLocked) MenuToast::Say(MenuText("lockedBike"), o);
    });
}

// ---- showroom ----------------------------------------------------------------------------

// A display bike standing still on the showroom floor. Its wheels are the controller's wheel
// models (the rig's own tyres are hidden), so fitted wheels and camber show.
GameObject* DisplayBike(GameObject* showroom, int index, const BikeTemplate& bike,
                        const VehicleInformation& info) {
    GameObject* root = GameObject::Create(info.entry.vehicleName, showroom);
    auto* rigid = root->AddComponent<Rigidbody>();
    // Kinematic and without gravity, so that physics neither drops the bike nor pushes it away.
    rigid->isKinematic = true;
    rigid->useGravity = false;
    const BikeModel look = BuildBikeModel(root, bike, info.entry.defaultColor);
    look.rig->frontWheel->gameObject()->SetActive(false);
    look.rig->rearWheel->gameObject()->SetActive(false);
    auto* controller = root->AddComponent<VehicleController>();
    // The controller is here for its model and wheels; with control and engine off, the bike does
    // not drive.
    controller->canControl = false;
    controller->engineRunning = false;
    controller->model = look.root->transform();
    BuildBikeWheels(root, bike);
    auto* props = root->AddComponent<VehiclePropertiesHandler>();
    props->vehicleMeshColorData = {{look.frame, look.paintSlots}};
    props->shadowProjector = look.lightPool;
    props->defaultShadowMaterial = look.lightPool->material;
    // Each bike gets a black material of its own, so a change to it shows on no other bike. The
    // model's original material is kept beside it as the default.
    props->colorShadowMaterial = std::make_shared<Material>(Color{0, 0, 0, 0.6f});
    props->controllerV3 = controller;
    // Stored by address, so the factory wheel prefab must outlive this bike. The index is the
    // bike's place in the catalogue.
    props->defaultVehicleWheel = &FactoryWheelPrefab(index);
    props->shadowSprite = look.poolSprite;
    root->SetActive(false);
    return root;
}

// Appends one hidden display bike per catalogue entry to the given list and returns the showroom's
// root, also hidden. The bikes share one spot, so only one should show at a time.
GameObject* BuildShowroom(std::vector<GameObject*>& bikes) {
    GameObject* showroom = GameObject::Create("Garage Showroom");
    showroom->transform()->SetPosition(kShowroomAt);
    GameObject* floor = GameObject::Create("Floor", showroom);
    // The collider is 0.1 high and centred 0.05 below the root, which puts its top at height 0,
    // where the bikes stand.
    floor->transform()->localPosition = {0, -0.05f, 0};
    floor->AddComponent<BoxCollider>()->size = {8, 0.1f, 8};
    MeshRenderer::Attach(floor,
                         MeshBuilder().Cylinder({0, 0, 0}, 3.2f, 0.1f, 40).Build("Turntable"),
                         {VisualKit::Matte(kFloor)});
    GameObject* sun = VisualKit::Empty("Key Light", showroom, {0, 6, 0}, {55, -35, 0});
    Light* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.1f;
    GameObject* eye = GameObject::Create("Showroom Camera", showroom);
    // This position and the target below are world coordinates, so the showroom's own place is
    // added to both; without it the camera would stand near the world's origin.
    eye->transform()->SetPosition(kShowroomAt + Vector3(2.5f, 1.35f, 3.3f));
    eye->transform()->LookAt(kShowroomAt + Vector3(0, 0.65f, 0));
    Camera* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 38;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 40;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.07f, 0.09f, 0.14f, 1};
    // The panel's RawImage reads the same target number and has the same size, so the picture
    // appears unstretched. Changing either side alone breaks the link or the proportions.
    camera->targetTexture = kShowroomTarget;
    camera->targetTextureSize = kShowroomSize;

    const GameContent& content = GameContent::Get();
    const std::vector<VehicleInformation*>& catalogue = VehicleInformation::Catalogue();
    // The shorter list sets the count: 6 catalogue entries and 5 bike templates give 5 display
    // bikes. Stopping early, rather than skipping entries, keeps index i the same bike in both
    // lists.
    for (std::size_t i = 0; i < catalogue.size() && i < content.playerCars.cars.size(); ++i)
        bikes.push_back(DisplayBike(showroom, static_cast<int>(i),
                                    content.playerCars.cars[i].playerCar, *catalogue[i]));
    showroom->SetActive(false);
    return showroom;
}

// ---- bike strip: name, stats, browse, buy and continue ------------------------------------

Image* StatBar(GameObject* parent, const std::string& name, const std::string& title, float y) {
    // The title sits 40 above its bar: for SPEED the bar is at -400 and the title at -360, both
    // measured from the panel's top.
    Label(parent, name + "Title", title, kTopLeft, {230, y + 40}, {380, 44}, 34, Palette::kMuted);
    GameObject* track = Panel(parent, name, kTopLeft, {230, y}, {380, 26}, Palette::kSecondary);
    GameObject* fill = GameObject::Create("Fill", track);
    fill->layer = 5;
    // The inset of 3 on each side leaves a rim of the track visible, so the 380 by 26 bar has a
    // fill of 374 by 20.
    fill->AddComponent<RectTransform>()->Stretch(3, 3, 3, 3);
    Image* image = fill->AddComponent<Image>();
    image->color = Palette::kAccent;
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    // Starts empty; the caller keeps the returned image and the bar's length is changed through
    // it.
    image->fillAmount = 0;
    image->raycastTarget = false;
    return image;
}

// Builds the controls that depend on the shown bike and stores them in the garage or the video
// unlocker, which can then switch them without searching the panel.
void BikeStrip(GameObject* panel, VehicleCustomizationManager* garage,
               VehicleDataUnlocker* unlocker, VehicleVideoAdUnlocker* video) {
    BelowBanner(
        Label(panel, "Title", "GARAGE", kTopLeft, {260, -70}, {480, 90}, 72, Palette::kAccent)
            ->gameObject());
    Text* name = Label(panel, "BikeName", "", kTopLeft, {250, -290}, {460, 70}, 46);
    // The label is blank until the first change event. If no bike is selected when the event
    // comes, the earlier name stays.
    garage->vehicleChangeEvent.Add([name] {
        if (VehicleCustomizationManager::selectedVehicle)
            name->text = VehicleCustomizationManager::selectedVehicle->entry.vehicleName;
    });
    garage->speedFillImage = StatBar(panel, "SpeedBar", "SPEED", -400);
    garage->handlingFillImage = StatBar(panel, "HandlingBar", "HANDLING", -500);
    garage->breakFillImage = StatBar(panel, "BrakeBar", "BRAKES", -600);

    // The flag passed to ChangeVehicle is the direction: true from this arrow, false from the
    // right one.
    garage->leftArrow = MakeButton(panel, "LeftArrow", "<", kCentre, {-390, 140}, {90, 160},
                                   Palette::kSecondary, [garage] { garage->ChangeVehicle(true); })
                            ->gameObject();
    garage->rightArrow = MakeButton(panel, "RightArrow", ">", kCentre, {390, 140}, {90, 160},
                                    Palette::kSecondary, [garage] { garage->ChangeVehicle(false); })
                             ->gameObject();

    Text* locked =
        Label(panel, "Locked", "LOCKED", kTopRight, {-260, -200}, {440, 70}, 50, Palette::kMuted);
    // Lets the sign receive the pointer; without it the press handler added next would get no
    // presses.
    locked->raycastTarget = true;
    SaysWhenBikeLocked(locked->gameObject());
    garage->lockedButton = locked->gameObject();
    Button* price = MakeButton(panel, "PriceButton", "", kTopRight, {-260, -310}, {440, 120},
                               Palette::kAccent, [unlocker] { unlocker->Buy_CurrentVehicle(); });
    // The caption stands at the left, beside the button's own label. That label starts empty and
    // is handed to the garage as the price text.
    Label(price->gameObject(), "Caption", "BUY", {0, 0.5f}, {70, 0}, {120, 60}, 34, Palette::kText);
    garage->priceButton = price->gameObject();
    garage->bikePriceText = ButtonText(price);
    // Has the same place and size as the price button, so the two must not show together.
    garage->continueButton = MakeButton(panel, "ContinueButton", "SELECT", kTopRight, {-260, -310},
                                        {440, 120}, Palette::kAccent,
                                        [] {
                                            // The menu manager is looked up when the button is
                                            // pressed, so it need not exist while the screen is
                                            // built; without one the press does nothing.
                                            if (MainMenuManager::Instance)
                                                MainMenuManager::Instance->EnableModePanel();
                                        })
                                 ->gameObject();

    Button* watch = MakeButton(panel, "WatchVideoButton", "", kTopRight, {-260, -450}, {440, 110},
                               Palette::kSecondary, [video] { video->WatchVideoAd(); });
    // Taken before the caption is added, so the text found can only be the button's own label.
    Text* watchLabel = ButtonText(watch);
    Label(watch->gameObject(), "Caption", "VIDEOS", {0, 0.5f}, {90, 0}, {160, 60}, 34,
          Palette::kText);
    video->watchVideoToUnlock = watch->gameObject();
    video->ToUnlockText = watchLabel;
    // The first selection shows the controls that fit the shown bike.
    for (GameObject* o : {garage->lockedButton, garage->priceButton, garage->continueButton,
                          video->watchVideoToUnlock})
        o->SetActive(false);
}

// ---- tabs ---------------------------------------------------------------------------------

GameObject* Tab(GameObject* tabs, const std::string& name) {
    // Tabs start hidden; the garage reaches them through its customizationPanels list.
    GameObject* tab = Group(tabs, name);
    tab->SetActive(false);
    return tab;
}

// The options of a tab share one row at height 210; the index and the count only decide the
// horizontal place.
Button* OptionButton(GameObject* tab, const std::string& name, const std::string& label,
                     std::size_t index, std::size_t count, Color color,
                     std::function<void()> click) {
    return MakeButton(tab, name, label, {0.5f, 0}, {OptionX(index, count), 210},
                      {kOptionSize, kOptionSize}, color, std::move(click));
}

// The buy button of a tab: its label is the price of the previewed option.
Text* BuyButton(GameObject* tab, GameObject*& button, std::function<void()> buy) {
    // Hands back two things: the button through the reference and its price label as the result.
    // The button starts hidden, as there is no previewed option yet.
    Button* b = MakeButton(tab, "BuyButton", "", {0.5f, 0}, {-200, 70}, {360, 100},
                           Palette::kAccent, std::move(buy));
    Label(b->gameObject(), "Caption", "BUY", {0, 0.5f}, {70, 0}, {120, 60}, 30, Palette::kText);
    button = b->gameObject();
    button->SetActive(false);
    return ButtonText(b);
}

// Works on a copy of the authored colours, adding a button and a lock badge to each. The copy goes
// to the tab's handler, so the badge pointers never enter the shared content.
std::vector<ColorData> ColorOptions(GameObject* tab, const std::vector<ColorData>& authored,
                                    const std::string& prefix,
                                    const std::function<void(int)>& pick) {
    std::vector<ColorData> options = authored;
    for (std::size_t k = 0; k < options.size(); ++k) {
        Color swatch = options[k].color;
        // The button is drawn opaque even when the colour is translucent; the option itself keeps
        // its authored alpha.
        swatch.a = 1;
        // The callback holds its own copies of the index and the pick function, because it runs
        // long after this loop has ended.
        Button* b = OptionButton(tab, prefix + std::to_string(k), "", k, options.size(), swatch,
                                 [pick, k] { pick(static_cast<int>(k)); });
        options[k].lockImage = LockBadge(b->gameObject());
    }
    return options;
}

void PaintTab(GameObject* tabs, VehicleCustomizationManager* garage, const GarageSettings& g) {
    GameObject* tab = Tab(tabs, "PaintTab");
    // The tab is already inactive here, so the handler gets its references and colours before the
    // tab is first shown.
    auto* paint = tab->AddComponent<VehicleColorManager>();
    paint->vehicleCustomizationManager = garage;
    paint->selectedColor = g.selectedColor;
    // The callback reads vehicleColors, the very list this call returns; that works because it
    // runs only on a press, after the assignment. The preview changes first, then the sound or
    // message reports the lock.
    paint->vehicleColors = ColorOptions(tab, g.vehicleColors, "Swatch", [paint, garage](int k) {
        paint->ChangeColor(k);
        PickSound(garage, paint->IsLocked(k),
                  paint->vehicleColors[static_cast<std::size_t>(k)].price);
    });
    paint->priceText = BuyButton(tab, paint->BuyButton, [paint] { paint->BuyColor(); });
    MakeButton(tab, "ResetButton", "FACTORY PAINT", {0.5f, 0}, {200, 70}, {360, 100},
               Palette::kSecondary, [paint] { paint->ResetTodefultColor(); });
    garage->customizationPanels.push_back(tab);
}

void WheelTab(GameObject* tabs, VehicleCustomizationManager* garage, const GarageSettings& g) {
    GameObject* tab = Tab(tabs, "WheelTab");
    auto* wheels = tab->AddComponent<VehicleWheelHandler>();
    wheels->vehicleCustomizationManager = garage;
    for (std::size_t k = 0; k < g.Wheels.size(); ++k) {
        const int option = static_cast<int>(k);
        // The factor 1.6 widens the spacing to 130 * 1.6 = 208, which leaves 18 between buttons
        // 190 wide.
        Button* b =
            MakeButton(tab, "Wheel" + std::to_string(k), g.Wheels[k].model.name, {0.5f, 0},
                       {OptionX(k, g.Wheels.size()) * 1.6f, 210}, {190, kOptionSize},
                       Palette::kSecondary, [wheels, garage, option] {
                           wheels->ChangeWheels(option);
                           PickSound(garage, wheels->IsLocked(option),
                                     wheels->Wheels[static_cast<std::size_t>(option)].price);
                       });
        ButtonText(b)->fontSize = 28;
        // Added in index order, so the option number held by a callback also finds its wheel in
        // this list. The prefab is kept by address and must outlive the handler.
        wheels->Wheels.push_back({&WheelPrefab(option), LockBadge(b->gameObject()),
                                  g.Wheels[k].price, g.Wheels[k].isWheelLocked});
    }
    wheels->priceText = BuyButton(tab, wheels->BuyButton, [wheels] { wheels->BuyWheel(); });
    MakeButton(tab, "ResetButton", "FACTORY WHEELS", {0.5f, 0}, {200, 70}, {360, 100},
               Palette::kSecondary, [wheels] { wheels->ResetTodefultWheel(); });
    garage->customizationPanels.push_back(tab);
}

void LightTab(GameObject* tabs, VehicleCustomizationManager* garage, const GarageSettings& g) {
    GameObject* tab = Tab(tabs, "LightTab");
    auto* light = tab->AddComponent<VehicleShadowHandler>();
    light->vehicleCustomizationManager = garage;
    light->selectedShadow = g.selectedShadow;
    // At least one light colour is required, because option 0 is taken with front() below. Its
    // badge's parent is the option button, and that is how the OFF label is reached.
    light->vehicleLightColors =
        ColorOptions(tab, g.vehicleLightColors, "Light", [light, garage](int k) {
            light->ChangeColor(k);
            PickSound(garage, light->IsLocked(k),
                      light->vehicleLightColors[static_cast<std::size_t>(k)].price);
        });
    // Option 0 switches the coloured light off.
    if (GameObject* off = light->vehicleLightColors.front().lockImage)
        off->transform()->parent()->gameObject()->GetComponentInChildren<Text>(true)->text = "OFF";
    // There is no reset button on this tab: option 0 is the way back to no coloured light.
    light->priceText = BuyButton(tab, light->BuyButton, [light] { light->BuyColor(); });
    garage->customizationPanels.push_back(tab);
}

void StanceTab(GameObject* tabs, VehicleCustomizationManager* garage, const GarageSettings& g) {
    GameObject* tab = Tab(tabs, "StanceTab");
    auto* stance = tab->AddComponent<VehicleStanceHandler>();
    stance->vehicleCustomizationManager = garage;
    stance->stancePrice = g.stancePrice;
    Label(tab, "Low", "STOCK", {0.5f, 0}, {-620, 210}, {200, 60}, 34, Palette::kMuted);
    Label(tab, "High", "SLAMMED", {0.5f, 0}, {620, 210}, {220, 60}, 34, Palette::kMuted);
    GameObject* track =
        Panel(tab, "StanceSlider", {0.5f, 0}, {0, 210}, {1000, 50}, Palette::kSecondary);
    GameObject* fill = GameObject::Create("Fill", track);
    fill->layer = 5;
    fill->AddComponent<RectTransform>()->Stretch(4, 4, 4, 4);
    Image* fillImage = fill->AddComponent<Image>();
    fillImage->color = Palette::kAccent;
    fillImage->type = ImageType::Filled;
    // The fill covers the track that carries the slider, so it must leave the pointer to the track
    // or dragging would stop working.
    fillImage->raycastTarget = false;
    Slider* slider = track->AddComponent<Slider>();
    slider->minValue = g.stanceMin;
    slider->maxValue = g.stanceMax;
    slider->fillImage = fillImage;
    // Moves reach the handler at once, while buying waits for the confirm button. The listener is
    // added after the range is set, so setting the range cannot call it.
    slider->onValueChanged.Add([stance](float v) { stance->ChangeStance(v); });
    stance->slider = slider;
    // The stance has one price for the whole range, so it is written into the label here and no
    // price text is handed to the handler.
    Button* confirm =
        MakeButton(tab, "ConfirmButton", "CONFIRM " + std::to_string(g.stancePrice), {0.5f, 0},
                   {0, 70}, {420, 100}, Palette::kAccent, [stance] { stance->BuyStance(); });
    stance->buyButton = confirm->gameObject();
    stance->buyButton->SetActive(false);
    garage->customizationPanels.push_back(tab);
}

// Builds one upgrade track at height y and returns its controls through the references, which are
// fields of the handler. Dots are appended from left to right, so the dot at index i belongs to
// slot i.
void UpgradeRow(GameObject* tab, const std::string& name, const std::string& title, float y,
                Button*& button, Text*& level, Text*& price, std::vector<GameObject*>& dots,
                std::function<void()> buy) {
    Label(tab, name + "Title", title, {0.5f, 0}, {-620, y}, {300, 60}, 38, Palette::kMuted);
    level = Label(tab, name + "Level", "0/5", {0.5f, 0}, {-400, y}, {140, 60}, 38);
    // Slots start at x = -230 and step by 80, so slot 2 is at -230 + 160 = -70; at 60 wide they
    // stand 20 apart.
    for (int i = 0; i < VehicleUpgradesHandler::kMaxLevel; ++i) {
        GameObject* slot = Panel(tab, name + "Slot" + std::to_string(i), {0.5f, 0},
                                 {-230.0f + 80.0f * static_cast<float>(i), y}, {60, 40}, kDotOff);
        // The dot is 4 smaller than its slot on each side, so a lit slot keeps a dark frame and an
        // unlit one shows the slot alone.
        GameObject* dot = Panel(slot, "Dot", kCentre, {0, 0}, {52, 32}, Palette::kAccent);
        dot->GetComponent<Image>()->raycastTarget = false;
        dot->SetActive(false);
        dots.push_back(dot);
    }
    button = MakeButton(tab, name + "Button", "", {0.5f, 0}, {480, y}, {360, 64}, Palette::kAccent,
                        std::move(buy));
    price = ButtonText(button);
    price->fontSize = 36;  // as large as the row's level: the price is what the player reads
}

// Asks once before coins go on an upgrade: "BUY SPEED LEVEL 3 FOR 500 COINS?". The question
// holds what YES buys.
struct UpgradeQuestion {
    GameObject* popup = nullptr;
    Text* message = nullptr;
    // Replaced each time the question opens and empty before that, hence the check in the YES
    // button.
    std::function<void()> buy;
};

// Makes the one question that the three tracks share; text and purchase are filled in when a track
// asks.
std::shared_ptr<UpgradeQuestion> AskBeforeUpgrading(GameObject* panel) {
    auto q = std::make_shared<UpgradeQuestion>();
    q->popup = Panel(panel, "ConfirmUpgradePopup", kCentre, {0, 0}, {1000, 420}, Palette::kPanel);
    q->message = Label(q->popup, "Message", "", {0.5f, 1}, {0, -130}, {940, 140}, 48);
    // The pop-up's buttons hold a plain pointer. The question stays alive through the shared
    // pointers in the three tracks' buy callbacks, so those must live as long as the pop-up can be
    // pressed.
    UpgradeQuestion* raw = q.get();
    MakeButton(q->popup, "YesButton", "BUY", {0.5f, 0}, {200, 100}, {320, 110}, Palette::kAccent,
               [raw] {
                   // Closes before buying, so that whatever the purchase shows does not have to
                   // share the screen with the question.
                   raw->popup->SetActive(false);
                   if (raw->buy) raw->buy();
               });
    // Only hides the question. The stored purchase stays, but it cannot run until the question
    // opens again, and opening replaces it.
    MakeButton(q->popup, "NoButton", "NOT NOW", {0.5f, 0}, {-200, 100}, {320, 110},
               Palette::kSecondary, [raw] { raw->popup->SetActive(false); });
    q->popup->SetActive(false);
    return q;
}

// A buy button of one track: too few coins goes straight to the handler (its not-enough-coins
// pop-up); otherwise the question comes first.
std::function<void()> Asking(std::shared_ptr<UpgradeQuestion> q, VehicleUpgradesHandler* up,
                             const char* title, int (VehicleInformation::*level)() const,
                             void (VehicleUpgradesHandler::*buy)()) {
    // The two member pointers pick the track, so one callback body serves speed, handling and
    // brakes. The title is kept as a bare pointer and must outlive the button, as the string
    // literals passed here do.
    return [q, up, title, level, buy] {
        const VehicleInformation* bike = VehicleCustomizationManager::selectedVehicle;
        if (!bike) return;
        const int l = (bike->*level)();
        // The current level is also the index of the next upgrade. With 5 upgrades, levels 0 to 4
        // have one to sell, while level 5 or a negative level makes the press do nothing.
        if (l < 0 || l >= static_cast<int>(up->upgrades.size())) return;
        const int price = up->upgrades[static_cast<std::size_t>(l)].price;
        // Debug mode skips the question as well. Having exactly the price is enough to be asked:
        // with 500 coins and a price of 500, the test 500 < 500 fails.
        if (up->isDebugMode || PlayerPrefHandler::coins() < price) {
            (up->*buy)();
            return;
        }
        // Levels count from 0, so a bike at level 2 is offered LEVEL 3.
        q->message->text = std::string("BUY ") + title + " LEVEL " + std::to_string(l + 1) +
                           " FOR " + std::to_string(price) + " COINS?";
        // Stores only the handler and the track's purchase, not the bike or the price shown in the
        // question.
        q->buy = [up, buy] { (up->*buy)(); };
        q->popup->SetActive(true);
    };
}

void UpgradeTab(GameObject* panel, GameObject* tabs, VehicleCustomizationManager* garage,
                const GarageSettings& g) {
    GameObject* tab = Tab(tabs, "UpgradeTab");
    auto* up = tab->AddComponent<VehicleUpgradesHandler>();
    up->vehicleCustomizationManager = garage;
    up->upgrades = g.upgrades;
    // The question hangs on the whole panel rather than on this tab, so that it can later be
    // raised above the tab row.
    const auto ask = AskBeforeUpgrading(panel);
    // The rows stand at 250, 160 and 70; with buttons 64 high, the 90 between them leaves a gap of
    // 26.
    UpgradeRow(tab, "Speed", "SPEED", 250, up->speedButton, up->speedLevelText, up->speedPriceText,
               up->speedDots,
               Asking(ask, up, "SPEED", &VehicleInformation::speedUpgradeLevel,
                      &VehicleUpgradesHandler::BuySpeedUpgrade));
    UpgradeRow(tab, "Handling", "HANDLING", 160, up->handingButton, up->handlingLevelText,
               up->handlingPriceText, up->handlingDots,
               Asking(ask, up, "HANDLING", &VehicleInformation::handlingUpgradeLevel,
                      &VehicleUpgradesHandler::BuyHandlingUpgrade));
    UpgradeRow(tab, "Brake", "BRAKES", 70, up->breakButton, up->breakHandlingText,
               up->breakPriceText, up->BrakeDots,
               Asking(ask, up, "BRAKES", &VehicleInformation::breakingUpgradeLevel,
                      &VehicleUpgradesHandler::BuyBrakeUpgrade));
    garage->customizationPanels.push_back(tab);
}

void TabToggles(GameObject* panel, VehicleCustomizationManager* garage, CustomizationMode open) {
    // The index of a name is compared with the CustomizationMode and passed to ToggleChange, so
    // names, mode values and the order in which the tab builders add their panels must agree.
    static const char* const kNames[] = {"PAINT", "WHEELS", "LIGHT", "STANCE", "UPGRADES"};
    GameObject* row = Group(panel, "Tabs");
    auto* group = row->AddComponent<ToggleGroup>();
    for (int i = 0; i < 5; ++i) {
        GameObject* o =
            Panel(row, std::string("Tab") + kNames[i], {0.5f, 0},
                  {-560.0f + 280.0f * static_cast<float>(i), 380}, {260, 76}, Palette::kSecondary);
        Label(o, "Label", kNames[i], kCentre, {0, 0}, {260, 76}, 34);
        auto* toggle = o->AddComponent<Toggle>();
        group->Register(toggle);
        Image* look = o->GetComponent<Image>();
        // The colour follows both states, but only switching on calls the garage. Otherwise the
        // tab being left would report its index too.
        toggle->onValueChanged.Add([garage, look, i](bool on) {
            look->color = on ? Palette::kAccent : Palette::kSecondary;
            if (on) garage->ToggleChange(i);
        });
        if (i == static_cast<int>(open)) {
            // Set without notice, so ToggleChange does not run while the screen is still being
            // built. The callback is skipped with it, which is why the accent colour is set by
            // hand.
            toggle->SetIsOnWithoutNotify(true);
            look->color = Palette::kAccent;
        }
        garage->customizationToggles.push_back(toggle);
    }
}

}  // namespace

GameObject* BuildGarageScreen(GameObject* canvas) {
    const GarageSettings& settings = GameContent::Get().garage;
    GameObject* panel = FullScreen(canvas, "GaragePanel", Palette::kBackdrop);

    // The four components come first because the builders below capture their pointers in button
    // callbacks. They also refer to each other, so the links are made once all of them exist.
    auto* garage = panel->AddComponent<VehicleCustomizationManager>();
    auto* saveData = panel->AddComponent<VehicleSaveDataManager>();
    auto* unlocker = panel->AddComponent<VehicleDataUnlocker>();
    auto* video = panel->AddComponent<VehicleVideoAdUnlocker>();
    garage->customizationMode = settings.customizationMode;
    garage->vehicles = VehicleInformation::Catalogue();
    garage->vehicleSaveData = saveData;
    garage->vehicleDataUnlocker = unlocker;
    saveData->vehicleCustomization = garage;
    video->customizationManager = garage;
    video->vehicleDataUnlocker = unlocker;

    // Fills Bikes in catalogue order, the order of vehicles, so one index serves both lists.
    GameObject* showroom = BuildShowroom(garage->Bikes);
    // The showroom is not a child of the panel and would not follow its visibility. These events
    // switch it along, so its camera and light are active only while the garage is open.
    auto* showroomSwitch = panel->AddComponent<EnableDisableEventHandler>();
    showroomSwitch->onEnableEvent.Add([showroom] { showroom->SetActive(true); });
    showroomSwitch->onDisableEvent.Add([showroom] { showroom->SetActive(false); });
    GameObject* view = GameObject::Create("Showroom", panel);
    view->layer = 5;
    view->AddComponent<RectTransform>()->Place(kCentre, {0, 140}, kShowroomSize);
    view->AddComponent<RawImage>()->renderTarget = kShowroomTarget;
    SaysWhenBikeLocked(view);

    BikeStrip(panel, garage, unlocker, video);
    // The menu's back button keeps the bottom left corner; its wallet the top centre.
    GameObject* tabs =
        Panel(panel, "TabPanels", {0.5f, 0}, {120, 170}, {1640, 320}, Palette::kPanel);
    // The backing lets the pointer through, so empty space between the tab controls takes no
    // presses.
    tabs->GetComponent<Image>()->raycastTarget = false;
    PaintTab(tabs, garage, settings);
    WheelTab(tabs, garage, settings);
    LightTab(tabs, garage, settings);
    StanceTab(tabs, garage, settings);
    UpgradeTab(panel, tabs, garage, settings);
    // Comes after the tab builders, so the panels a toggle refers to are already in the garage's
    // list.
    TabToggles(panel, garage, settings.customizationMode);

    garage->notEnoughCashPopup = Popup(panel, "NotEnoughCashPopup", "NOT ENOUGH COINS",
                                       [garage] { garage->DisableNotEnoughCashPopup(); });
    video->notVideoAvail = Popup(panel, "NoVideoPopup", "NO VIDEO AVAILABLE RIGHT NOW",
                                 [video] { video->DeactivePopUP(); });
    GameObject* offline = Popup(panel, "NoInternetPopup", "NO INTERNET CONNECTION", {});
    // The click is added afterwards because it needs the pop-up's own pointer, which is not known
    // while Popup runs. The search must include inactive objects, as the pop-up is already hidden.
    offline->GetComponentInChildren<Button>(true)->onClick.Add(
        [offline] { offline->SetActive(false); });
    video->notInternetConnected = offline;
    // The upgrade question stands over the tab row too.
    Transform* question = panel->transform()->Find("ConfirmUpgradePopup");
    // The question was made with the upgrade tab, before the toggles and the other pop-ups. Moving
    // it to index childCount - 1 makes it the last sibling, so this must follow the creation of
    // the panel's other children.
    question->SetSiblingIndex(static_cast<int>(panel->transform()->childCount()) - 1);

    // Needs the continue button from BikeStrip, which is still hidden at this point.
    TakesFocus(panel, garage->continueButton->GetComponent<Button>());
    // Hidden only after the wiring is complete, so the next time it is enabled the showroom switch
    // already has its events.
    panel->SetActive(false);
    return panel;
}

}  // namespace velora
