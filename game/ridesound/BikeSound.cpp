// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ridesound/BikeSound.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/content/GameContent.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/menu/Zun_CreateAudioSource.hpp"
#include "game/road/Zun_BarrierCollisionProtector.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"

namespace velora {

namespace {
// Drives five audio sources from the state of the bike during a run, and switches itself off when
// there is no run controller. Awake makes that choice, finds the bike and rider and builds the
// sources the other methods rely on. Update handles a crash first, starts the loops once the ride
// has begun, then eases engine and wind towards targets drawn from speed and throttle. Trigger
// callbacks count barrier contacts to start and stop the scrape, and the near-miss event plays the
// whoosh. Once crashHeard is set, the engine's level eases to zero.
constexpr float kWhooshNear = 8, kWhooshFar = 50;  // m: full volume within, panned by side
constexpr float kScrapeStops = 5;                  // km/h

AudioClip* Clip(const std::string& file) {
    // An empty name means no sound; the one-shot players test for the null clip.
    return file.empty() ? nullptr : AudioClip::Load(Assets::PathOf(file));
}

AudioMixerGroup* VehicleChannel() {
    const SoundsManager* sounds = SoundsManager::Instance;
    return sounds && sounds->MasterMixer ? sounds->MasterMixer->FindGroup("Kora") : nullptr;
}

float Approach(float from, float to, float dt) {
    // Exponential easing gives the same result however the time is split into frames, and never
    // overshoots. With kResponse 10, a dt of 0.1 s covers 1 - 1/e, about 63% of the gap.
    return from + (to - from) * (1 - std::exp(-BikeSound::kResponse * dt));
}
}  // namespace

void BikeSound::Awake() {
    // Only a ride has a run controller; in the garage the bike is just shown.
    if (!Zun_GamePlayHandler::Instance()) {
        SetEnabled(false);
        return;
    }
    // OnEnable reads this flag, so outside a run the near-miss event is not subscribed to.
    inRun_ = true;
    bike_ = GetComponent<VehicleController>();
    rider_ = GetComponent<Zun_PlayerHandler>();
    MakeSources();
}

void BikeSound::MakeSources() {
    const SoundFiles& files = GameContent::Get().audio.sounds;
    AudioMixerGroup* channel = VehicleChannel();
    const auto make = [&](const char* name, AudioClip* clip, bool loop, float near, float far) {
        AudioSource* s = Zun_CreateAudioSource::NewAudioSource(gameObject(), name, near, far, 0,
                                                               clip, loop, false, false);
        s->outputAudioMixerGroup = channel;
        return s;
    };
    engineSource = make("Engine", Clip(files.rideEngineLoop), true, 0, 0);
    windSource = make("Wind", Clip(files.rideWind), true, 0, 0);
    scrapeSource = make("Scrape", Clip(files.rideScrape), true, 0, 0);
    whooshSource = make("Whoosh", nullptr, false, kWhooshNear, kWhooshFar);
    impactSource = make("Impact", nullptr, false, 0, 0);
    whooshSource->volume = impactSource->volume = 1;
    tyreClip = Clip(files.skid);
    whooshClip = Clip(files.rideWhoosh);
    crashClip = Clip(files.rideCrash);
}

void BikeSound::OnEnable() {
    if (!inRun_) return;
    nearMiss_ = Zun_PlayerHandler::OnNearMiss.Add([this](Zun_PlayerHandler* bike, int, Side side) {
        // The event is shared by all riders, so near misses of other bikes are dropped here.
        if (bike == rider_) NearMiss(side);
    });
}

void BikeSound::OnDisable() {
    // Without this the static event would keep a callback holding a dangling this once the
    // component is destroyed.
    Zun_PlayerHandler::OnNearMiss.Remove(nearMiss_);
    barrierContacts = 0;
}

float BikeSound::SpeedShare() const {
    // Reversing counts as 0, and the floor of 1 prevents division by zero. The share can exceed 1,
    // so callers cap it themselves.
    return bike_ ? std::max(bike_->speed, 0.0f) / std::max(bike_->topSpeed(), 1.0f) : 0;
}

void BikeSound::Update() {
    if (!bike_ || !rider_) return;
    // Runs before riding is worked out, so a crash in this frame already keeps the loops from
    // starting.
    if (rider_->crashed && !crashHeard) Crash();
    const bool riding = rider_->gameStarted() && !crashHeard;
    if (riding && !engineSource->isPlaying()) {
        engineSource->Play();
        windSource->Play();
    }
    const float dt = Time::deltaTime;
    FollowEngine(dt);
    FollowWind(dt);
    // A bike halted against a barrier sends no exit, so low speed ends the scrape. This also
    // zeroes the count, and the scrape returns only with a new contact.
    if (barrierContacts > 0 && bike_->speed < kScrapeStops) BarrierLeft();
    if (scrapeSource->isPlaying())
        scrapeSource->volume = 0.35f + 0.65f * std::min(SpeedShare(), 1.0f);
}

void BikeSound::FollowEngine(float dt) {
    const bool running = bike_->engineRunning && !crashHeard;
    // The brake scales the throttle down: full throttle with half brake gives 0.5.
    const float throttle = running && bike_->canControl
                               ? std::clamp(bike_->throttleInput, 0.0f, 1.0f) *
                                     (1 - std::clamp(bike_->brakeInput, 0.0f, 1.0f))
                               : 0;
    const EngineNote target = EngineGears::At(bike_->speed, bike_->topSpeed(), throttle);
    // Must come before note.gear is overwritten below. Only an upshift starts the dip.
    if (target.gear > note.gear) shiftDip_ = kShiftDip;
    shiftDip_ = std::max(shiftDip_ - dt, 0.0f);
    note.gear = target.gear;
    note.rpm = target.rpm;
    note.pitch = Approach(note.pitch, target.pitch, dt);
    // At a target volume of 1 this is 0.45, or about 0.29 during the dip.
    const float loud = running ? kEngineLevel * target.volume * (shiftDip_ > 0 ? 0.65f : 1) : 0;
    note.volume = Approach(note.volume, loud, dt);
    engineSource->pitch = note.pitch;
    engineSource->volume = note.volume;
}

void BikeSound::FollowWind(float dt) {
    // Wind may go past top speed, up to 1.2. Squaring keeps it faint when slow: a share of 0.5
    // gives volume 0.125 and pitch 1.
    const float share = std::min(SpeedShare(), 1.2f);
    windSource->volume = Approach(windSource->volume, kWindVolume * share * share, dt);
    windSource->pitch = 0.8f + 0.4f * share;
}

void BikeSound::NearMiss(Side side) {
    if (!whooshClip) return;
    whooshSource->transform()->localPosition = {side == Side::Left ? -kWhooshSide : kWhooshSide,
                                                0.8f, 0};
    whooshSource->PlayOneShot(whooshClip,
                              kWhooshGain * (0.6f + 0.4f * std::min(SpeedShare(), 1.0f)));
}

void BikeSound::BarrierTouched() {
    // A slow touch, or one after the crash, stays silent although OnTriggerEnter has already
    // counted it.
    if (crashHeard || bike_->speed < kScrapeStops) return;
    if (tyreClip) impactSource->PlayOneShot(tyreClip, 0.8f);
    if (!scrapeSource->isPlaying()) scrapeSource->Play();
}

void BikeSound::BarrierLeft() {
    barrierContacts = 0;
    scrapeSource->Stop();
}

void BikeSound::Crash() {
    // Update tests this flag, so the crash plays once. The wind is not stopped; it goes on
    // following the speed.
    crashHeard = true;
    scrapeSource->Stop();
    if (crashClip) impactSource->PlayOneShot(crashClip);
}

void BikeSound::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->GetComponent<Zun_BarrierCollisionProtector>()) return;
    // Only the first of several overlapping barriers starts the sound.
    if (barrierContacts++ == 0) BarrierTouched();
}

void BikeSound::OnTriggerExit(Collider& other) {
    if (!other.gameObject()->GetComponent<Zun_BarrierCollisionProtector>()) return;
    // BarrierLeft may have zeroed the count during the contact; the first test keeps a late exit
    // from making it negative.
    if (barrierContacts > 0 && --barrierContacts == 0) BarrierLeft();
}

void BikeSound::Describe(Reflector& r) {
    VELORA_FIELDS(r, engineSource, windSource, whooshSource, scrapeSource, impactSource, tyreClip,
                  whooshClip, crashClip);
    r.Computed("gear", [this] { return note.gear; });
    r.Computed("rpm", [this] { return note.rpm; });
    r.Computed("pitch", [this] { return note.pitch; });
    r.Computed("volume", [this] { return note.volume; });
    VELORA_FIELDS(r, barrierContacts, crashHeard);
    r.Method("NearMiss", &BikeSound::NearMiss);
    r.Method("BarrierTouched", &BikeSound::BarrierTouched);
    r.Method("BarrierLeft", &BikeSound::BarrierLeft);
    r.Method("Crash", &BikeSound::Crash);
}

}  // namespace velora
