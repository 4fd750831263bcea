#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# make_sounds.sh - synthesises every sound clip of Velora into assets/sounds/.
#
# Everything is made from scratch: sox synthesis, filters and reverb for the
# interface sounds, vehicle sounds and music; espeak-ng for the voice-overs.
# Running it again deletes the previously generated clips and regenerates
# them all. Noise comes from sox's fixed random seed (-R), so the output is
# the same on every run with the same sox and espeak-ng versions.
#
# Usage: tools/make_sounds.sh [OUTPUT_DIR]     (default: assets/sounds)
# Needs: sox, soxi and espeak-ng   (apt-get install -y sox espeak-ng)
set -euo pipefail

RATE=22050               # sample rate of every clip
UI_PEAK=-3               # peak level (dBFS) of interface, vehicle and HUD clips
VOICE_PEAK=-3            # peak level of the voice-overs
MUSIC_PEAK=-8            # peak level of the music loops
MAX_RMS=-10              # short clips louder than this RMS (dBFS) are turned down to it
SIZE_LIMIT=$((3 * 1024 * 1024))   # the whole folder must stay below this

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
dest="${1:-$root/assets/sounds}"

# --------------------------------------------------------------------------
# Tools
# --------------------------------------------------------------------------
missing=()
for tool in sox soxi espeak-ng awk md5sum; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ((${#missing[@]})); then
  echo "make_sounds.sh: missing tool(s): ${missing[*]}" >&2
  echo "make_sounds.sh: install them with: apt-get install -y sox espeak-ng" >&2
  exit 1
fi

sox_help="$(sox -h 2>&1 || true)"
if [[ " $sox_help " == *" vorbis "* ]]; then
  MUSIC_EXT=ogg
  MUSIC_FMT=(-r "$RATE" -c 1 -C 0)                    # Vorbis, low bitrate
else
  echo "make_sounds.sh: this sox cannot write Ogg Vorbis; music loops become 8-bit 11025 Hz WAV" >&2
  MUSIC_EXT=wav
  MUSIC_FMT=(-r 11025 -c 1 -b 8 -e unsigned-integer)
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/make_sounds.XXXXXX")"
trap 'rm -rf "$work"' EXIT
stage="$work/out"
mkdir -p "$stage" "$work/cache"

# --------------------------------------------------------------------------
# Small helpers
# --------------------------------------------------------------------------
sx() { sox -R -q "$@"; }                    # fixed random seed, no progress bar
TMPFMT=(-e floating-point -b 32)            # intermediate files: 32-bit float

# gen OUT ARGS...: run sox with a null input at RATE, writing a mono temp file.
# When ARGS start with a synth spec, the tones are taken 6 dB down before the
# first effect, leaving headroom for filters that overshoot.
gen() {
  local out=$1 i; shift
  local -a args=("$@")
  if [[ ${args[0]:-} == synth ]]; then
    for ((i = 1; i < ${#args[@]}; i++)); do
      case ${args[i]} in
        channels | fade | lowpass | highpass | sinc | pad | tremolo | overdrive | gain | trim | echos | reverb | rate) break ;;
      esac
    done
    args=("${args[@]:0:i}" gain -6 "${args[@]:i}")
  fi
  sx -r "$RATE" -n -c 1 "${TMPFMT[@]}" "$out" "${args[@]}"
}

# newtmp VAR: store a fresh temp file name in VAR.
_tmpn=0
newtmp() { _tmpn=$((_tmpn + 1)); printf -v "$1" '%s/t%05d.wav' "$work" "$_tmpn"; }

# mixto OUT IN...: mix the inputs (sox scales each by 1/count: never clips).
mixto() {
  local out=$1; shift
  if (($# == 1)); then sx "$1" "${TMPFMT[@]}" "$out"; else sx -m "$@" "${TMPFMT[@]}" "$out"; fi
}

# calc EXPR: floating point arithmetic.
calc() { awk "BEGIN { printf \"%.6g\", $* }"; }

# hz NOTE: frequency of a note name such as C4, F#3 or Bb5 (A4 = 440 Hz).
hz() {
  awk -v n="$1" 'BEGIN {
    s = index("C.D.EF.G.A.B", substr(n, 1, 1)) - 1
    if (s < 0) { print "bad note " n > "/dev/stderr"; exit 1 }
    r = substr(n, 2); a = 0
    if (substr(r, 1, 1) == "#") { a = 1; r = substr(r, 2) }
    else if (substr(r, 1, 1) == "b") { a = -1; r = substr(r, 2) }
    if (r !~ /^[0-9]$/) { print "bad note " n > "/dev/stderr"; exit 1 }
    m = (r + 1) * 12 + s + a
    printf "%.3f", 440 * 2 ^ ((m - 69) / 12)
  }'
}

# chime OUT WAVE GAP LEN NOTE...: notes start GAP s apart and each rings LEN s
# with a fast attack and a long decay; every note is the fundamental plus a
# slightly detuned octave and twelfth, which gives a bright bell-like tone.
chime() {
  local out=$1 wave=$2 gap=$3 len=$4; shift 4
  local -a parts=(); local i=0 nt f fr
  for nt in "$@"; do
    newtmp f; fr="$(hz "$nt")"
    gen "$f" synth "$len" "$wave" "$fr" "$wave" "$(calc "$fr * 2.004")" "$wave" "$(calc "$fr * 3.01")" \
      channels 1 fade q 0.003 "$len" "$(calc "$len * 0.92")" pad "$(calc "$gap * $i")"
    parts+=("$f"); i=$((i + 1))
  done
  mixto "$out" "${parts[@]}"
}

# sweep_noise OUT DUR F0 F1 NOISE [SEGMENTS]: noise through a band-pass filter
# whose centre glides exponentially from F0 to F1 Hz, built from overlapping
# Hann-windowed segments (a time-varying filter that sox has no effect for).
sweep_noise() {
  local out=$1 dur=$2 f0=$3 f1=$4 noise=$5 segs=${6:-16}
  local -a parts=(); local i f seg c
  seg="$(calc "$dur / ($segs + 1)")"
  for ((i = 0; i < segs; i++)); do
    newtmp f
    c="$(calc "$f0 * ($f1 / $f0) ^ ($i / ($segs - 1))")"
    gen "$f" synth "$(calc "$seg * 2")" "$noise" sinc -n 255 "$(calc "$c * 0.7")-$(calc "$c * 1.4")" \
      fade h "$seg" "$(calc "$seg * 2")" "$seg" pad "$(calc "$seg * $i")"
    parts+=("$f")
  done
  newtmp f
  mixto "$f" "${parts[@]}"
  sx "$f" "${TMPFMT[@]}" "$out" gain -n -6
}

# loopify IN OUT LEN XF: make a seamless loop of LEN seconds from IN (which
# must be at least LEN + XF long): the XF seconds after LEN are cross-faded
# into the start, so the end of the loop runs straight into its beginning.
loopify() {
  local in=$1 out=$2 head tail n x
  n="$(awk -v s="$3" -v r="$RATE" 'BEGIN { printf "%d", s * r + 0.5 }')"
  x="$(awk -v s="$4" -v r="$RATE" 'BEGIN { printf "%d", s * r + 0.5 }')"
  newtmp head; newtmp tail
  sx "$in" "${TMPFMT[@]}" "$head" trim 0 "${n}s" fade q "${x}s"
  sx "$in" "${TMPFMT[@]}" "$tail" trim "${n}s" "${x}s" fade q 0 "${x}s" "${x}s" pad 0 "$((n - x))s"
  sx -m -v 0.5 "$head" -v 0.5 "$tail" "${TMPFMT[@]}" "$out"
  (($(soxi -s "$out") == n)) || { echo "make_sounds.sh: loop $out has the wrong length" >&2; exit 1; }
}

# --------------------------------------------------------------------------
# Bookkeeping for clips.json and README.md
# --------------------------------------------------------------------------
readme_rows=()     # "section|file|description"

# publish TMP NAME PEAK SECTION DESCRIPTION [EFFECTS...]: apply EFFECTS,
# normalise to PEAK dBFS and write a 16-bit mono WAV clip NAME. Dense sounds
# (square waves, noise) would sound far louder than chimes at the same peak,
# so a clip whose RMS would exceed MAX_RMS is turned down to that RMS.
publish() {
  local in=$1 name=$2 peak=$3 section=$4 desc=$5 fx rms; shift 5
  newtmp fx
  sx "$in" "${TMPFMT[@]}" "$fx" gain -3 "$@"
  rms="$(sx "$fx" -n gain -n "$peak" stat 2>&1 | awk '/^RMS +amplitude/ { print 20 * log($3) / log(10) }')"
  peak="$(awk -v p="$peak" -v r="$rms" -v m="$MAX_RMS" 'BEGIN { print (r > m ? p + m - r : p) }')"
  sx "$fx" -r "$RATE" -c 1 -b 16 "$stage/$name" gain -n "$peak"
  readme_rows+=("$section|$name|$desc")
}

# publish_music TMP NAME DESCRIPTION: normalise and encode a music loop.
publish_music() {
  local in=$1 name=$2 desc=$3
  sx "$in" "${MUSIC_FMT[@]}" "$stage/$name" gain -n "$MUSIC_PEAK"
  readme_rows+=("Music loops|$name|$desc")
}

# ==========================================================================
# 1. Interface and gameplay event sounds, one per SoundClip value
# ==========================================================================
sound_clips=()    # file names in SoundClip order
ui() {            # ui TMP NAME DESCRIPTION [EFFECTS...]
  local in=$1 name=$2 desc=$3; shift 3
  publish "$in" "$name" "$UI_PEAK" "Interface and event sounds (soundClips)" \
    "SoundClip ${#sound_clips[@]}: $desc" "$@" reverse fade q 0.004 reverse
  sound_clips+=("$name")
}
echo "make_sounds.sh: interface sounds"
a="" b="" c="" d="" e=""   # temp file names, set by newtmp

# 0 BackButton: a short downward blip with a soft tick.
newtmp a; newtmp b; newtmp c
gen "$a" synth 0.1 triangle 880-500 fade q 0.002 0.1 0.08
gen "$b" synth 0.012 whitenoise highpass 2500 fade q 0.001 0.012 0.01 gain -6
mixto "$c" "$a" "$b"
ui "$c" ui_back_button.wav "BackButton - short downward blip for going back" lowpass 6000

# 1 NextVehicle: a quick rising swipe with an airy swish.
newtmp a; newtmp b; newtmp c
gen "$a" synth 0.15 sine 480-1400 fade q 0.004 0.15 0.06
sweep_noise "$b" 0.15 1500 6000 whitenoise 8
mixto "$c" "$a" "$b"
ui "$c" ui_next_vehicle.wav "NextVehicle - rising swipe when browsing to the next bike"

# 2 ModeSelection: a two-note upward confirm.
newtmp a
chime "$a" square 0.065 0.13 E5 B5
ui "$a" ui_mode_selection.wav "ModeSelection - two-note upward confirm when a mode is picked" lowpass 3500

# 3 menuGeneric: a soft, neutral menu blip.
newtmp a
gen "$a" synth 0.07 sine 1320 triangle 660 channels 1 fade q 0.002 0.07 0.06
ui "$a" ui_menu_generic.wav "menuGeneric - soft neutral blip for menu buttons"

# 4 GameplayGeneric: a punchier blip for in-game buttons.
newtmp a
gen "$a" synth 0.1 square 720-460 fade q 0.002 0.1 0.08
ui "$a" ui_gameplay_generic.wav "GameplayGeneric - punchy blip for in-game buttons (pause, resume)" lowpass 3000

# 5 settingClick: a tiny tick for toggles and sliders.
newtmp a
gen "$a" synth 0.05 whitenoise sine 2400 channels 1 highpass 1200 fade q 0.001 0.05 0.045
ui "$a" ui_setting_click.wav "settingClick - tiny tick for toggles and sliders"

# 6 UIPopup1: a rising "bloop" with a sparkle.
newtmp a; newtmp b; newtmp c; newtmp d
gen "$a" synth 0.16 sine 340-950 fade q 0.004 0.16 0.09
chime "$b" sine 0.03 0.14 E6 B6
sx "$b" "${TMPFMT[@]}" "$d" pad 0.07
mixto "$c" "$a" "$d"
ui "$c" ui_popup_1.wav "UIPopup1 - rising bloop when a panel pops up"

# 7 UIPopup2: a two-tone bubble pop.
newtmp a; newtmp b; newtmp c
chime "$a" triangle 0.07 0.15 G5 D6
gen "$b" synth 0.06 sine 600-1200 fade q 0.002 0.06 0.05
mixto "$c" "$a" "$b"
ui "$c" ui_popup_2.wav "UIPopup2 - two-tone bubble pop for a second kind of popup"

# 8 checkpoint: a rising four-note chime.
newtmp a
chime "$a" sine 0.07 0.35 G5 C6 E6 G6
ui "$a" checkpoint.wav "checkpoint - rising four-note chime when a checkpoint is passed" pad 0 0.15 reverb 20 50 40

# 9 errorSound: a low double buzz.
newtmp a; newtmp b
gen "$a" synth 0.13 square 150 square 158 channels 1 lowpass 1800 fade q 0.004 0.13 0.02 pad 0 0.05
sx "$a" "$a" "${TMPFMT[@]}" "$b"
ui "$b" error_sound.wav "errorSound - low double buzz for a refused action"

# 10 LoseSound: a descending C-minor phrase ending on a wobbling long note.
newtmp a; newtmp b; newtmp c; newtmp d; newtmp e
gen "$a" synth 0.26 square "$(hz G4)" triangle "$(hz G4)" channels 1 fade q 0.01 0.26 0.08
gen "$b" synth 0.26 square "$(hz Eb4)" triangle "$(hz Eb4)" channels 1 fade q 0.01 0.26 0.08
gen "$c" synth 0.26 square "$(hz D4)" triangle "$(hz D4)" channels 1 fade q 0.01 0.26 0.08
gen "$d" synth 0.9 square "$(hz C4)" triangle "$(hz C4)" channels 1 tremolo 6 35 fade q 0.01 0.9 0.6
sx "$a" "$b" "$c" "$d" "${TMPFMT[@]}" "$e"
ui "$e" lose_sound.wav "LoseSound - descending minor phrase when the run is lost" lowpass 1800 pad 0 0.3 reverb 30 50 50

# 11 WinSound: a bright arpeggio fanfare resolving on a held major chord.
newtmp a; newtmp b; newtmp c; newtmp d
chime "$a" square 0.08 0.22 C5 E5 G5 C6
gen "$b" synth 1.1 sawtooth "$(hz C5)" sawtooth "$(hz E5)" sawtooth "$(hz G5)" square "$(hz C6)" \
  channels 1 lowpass 3500 tremolo 6 12 fade q 0.02 1.1 0.5 pad 0.38
chime "$c" sine 0.05 0.4 G6 C7 E7 G7
sx "$c" "${TMPFMT[@]}" "$d" pad 0.42 gain -4
mixto "$work/win.wav" "$a" "$b" "$d"
ui "$work/win.wav" win_sound.wav "WinSound - bright arpeggio fanfare on a held major chord for a won run" \
  lowpass 6000 pad 0 0.3 reverb 30 50 50 fade 0 1.6 0.15

# 12 WinPopupSound: a sparkly rising glide with bells.
newtmp a; newtmp b; newtmp c
gen "$a" synth 0.2 sine 600-1800 fade q 0.005 0.2 0.1
chime "$b" sine 0.05 0.35 E6 G#6 B6 E7
sx "$b" "${TMPFMT[@]}" "$c" pad 0.12
mixto "$work/winpop.wav" "$a" "$c"
ui "$work/winpop.wav" win_popup_sound.wav "WinPopupSound - sparkly rising glide when the win panel appears" pad 0 0.15 reverb 25 50 40

# 13 PurchaseSound: a cash-register "ka-ching".
newtmp a; newtmp b; newtmp c; newtmp d
gen "$a" synth 0.03 whitenoise sinc 2000-5000 fade q 0.001 0.03 0.025 pad 0 0.02
sx "$a" "$a" "${TMPFMT[@]}" "$b"
gen "$c" synth 0.65 sine 2093 sine 2637 sine 3951 sine 5274 channels 1 fade q 0.002 0.65 0.6 pad 0.1
gen "$d" synth 0.12 square 1568 square 2093 channels 1 lowpass 6000 fade q 0.002 0.12 0.1 pad 0.1 gain -3
mixto "$work/buy.wav" "$b" "$c" "$d"
ui "$work/buy.wav" purchase_sound.wav "PurchaseSound - cash-register ka-ching for a purchase" pad 0 0.1 reverb 15 50 30

# 14 loadGameplaySound: a rising whoosh that lands on a thump.
newtmp a; newtmp b; newtmp c
gen "$a" synth 0.5 sawtooth 80-640 lowpass 1500 fade q 0.35 0.5 0.05
sweep_noise "$b" 0.5 300 5000 pinknoise 12
gen "$c" synth 0.3 sine 130-40 fade q 0.002 0.3 0.28 pad 0.45 gain 3
mixto "$work/load.wav" "$a" "$b" "$c"
ui "$work/load.wav" load_gameplay_sound.wav "loadGameplaySound - rising whoosh landing on a thump as the ride loads" pad 0 0.1 reverb 15 50 40

# 15 garageSound: a wrench ratchet and a metallic clank.
newtmp a; newtmp b
parts=()
for i in 0 1 2 3 4; do
  newtmp c
  gen "$c" synth 0.014 whitenoise sinc 1800-4500 fade q 0.001 0.014 0.012 pad "$(calc "$i * 0.042")"
  parts+=("$c")
done
mixto "$a" "${parts[@]}"
gen "$b" synth 0.3 sine 420 sine 1130 sine 1870 sine 2740 channels 1 fade q 0.001 0.3 0.29 pad 0.22
mixto "$work/garage.wav" "$a" "$b"
ui "$work/garage.wav" garage_sound.wav "garageSound - wrench ratchet and metallic clank on entering the garage"

# 16 customLeftRight: a short swipe tick for the left/right arrows.
newtmp a; newtmp b; newtmp c
gen "$a" synth 0.08 sine 880-1320 fade q 0.002 0.08 0.06
gen "$b" synth 0.01 whitenoise highpass 3000 fade q 0.001 0.01 0.008
mixto "$c" "$a" "$b"
ui "$c" custom_left_right.wav "customLeftRight - short swipe tick for the customisation arrows"

# 17 coinsPickup1: the classic two-step coin.
newtmp a; newtmp b; newtmp c
gen "$a" synth 0.07 square "$(hz B5)" fade q 0.001 0.07 0.01
gen "$b" synth 0.28 square "$(hz E6)" fade q 0.001 0.28 0.26
sx "$a" "$b" "${TMPFMT[@]}" "$c"
ui "$c" coins_pickup_1.wav "coinsPickup1 - classic two-step rising coin" lowpass 5000

# 18 coinsPickup2: a quick four-note rising sparkle.
newtmp a
chime "$a" triangle 0.045 0.2 E6 G#6 B6 E7
ui "$a" coins_pickup_2.wav "coinsPickup2 - quick four-note rising sparkle for a coin streak" lowpass 8000

# 19 nitroPickup: a filtered noise whoosh rising in pitch, with a zing.
newtmp a; newtmp b
sweep_noise "$a" 0.7 250 6000 pinknoise 18
gen "$b" synth 0.7 sine 300-1600 fade q 0.2 0.7 0.3 gain -12
mixto "$work/nitro.wav" "$a" "$b"
ui "$work/nitro.wav" nitro_pickup.wav "nitroPickup - rising filtered-noise whoosh for a nitro pickup" fade q 0.05 0.7 0.25

# 20 crashed: a noisy crunch over a low thump, with falling debris.
newtmp a; newtmp b
gen "$a" synth 0.55 sine 95-30 fade q 0.002 0.55 0.5
gen "$b" synth 0.6 brownnoise whitenoise channels 1 overdrive 25 lowpass 4500 fade q 0.001 0.6 0.55
parts=("$a" "$b")
for t in 0.22 0.38 0.55 0.7; do
  newtmp c
  gen "$c" synth 0.09 sine "$(calc "900 + $t * 700")" sine "$(calc "2300 + $t * 900")" whitenoise \
    channels 1 sinc 700-7000 fade q 0.001 0.09 0.085 pad "$t"
  parts+=("$c")
done
mixto "$work/crash.wav" "${parts[@]}"
ui "$work/crash.wav" crashed.wav "crashed - noisy crunch with a low thump and debris when the bike crashes" \
  pad 0 0.3 reverb 20 50 40 fade 0 1.0 0.2

# 21 VehicleCollide: a short metallic bump.
newtmp a; newtmp b; newtmp c
gen "$a" synth 0.25 sine 140-60 fade q 0.002 0.25 0.23
gen "$b" synth 0.35 sine 310 sine 847 sine 1390 sine 2210 channels 1 fade q 0.001 0.35 0.34
gen "$c" synth 0.04 whitenoise lowpass 5000 fade q 0.001 0.04 0.035
mixto "$work/bump.wav" "$a" "$b" "$c"
ui "$work/bump.wav" vehicle_collide.wav "VehicleCollide - short metallic bump when brushing a vehicle"

# 22 Lifepickup: a warm rising chime with an upward glide.
newtmp a; newtmp b
chime "$a" sine 0.06 0.32 C6 E6 G6 C7
gen "$b" synth 0.25 triangle 500-1050 fade q 0.005 0.25 0.15 gain -4
mixto "$work/life.wav" "$a" "$b"
ui "$work/life.wav" life_pickup.wav "Lifepickup - warm rising chime for an extra life" pad 0 0.15 reverb 20 50 40

# ==========================================================================
# 2. Vehicle sounds and the HUD tick
# ==========================================================================
echo "make_sounds.sh: vehicle sounds"

# Engine: a 1 s seamless loop. 55 Hz sawtooth with its octave, throbbing at
# 30 Hz like a twin's firing pulses, with some rumble. Every periodic part
# makes whole cycles in 1 s, and the noise is cross-faded by loopify.
newtmp a; newtmp b
gen "$a" synth 1.15 sawtooth 55 square 110 brownnoise channels 1 lowpass 1100 \
  tremolo 30 70 overdrive 6 gain -6 lowpass 1800 highpass 35
loopify "$a" "$b" 1.0 0.15
publish "$b" engine_loop.wav "$UI_PEAK" "Vehicle and HUD sounds" \
  "Engine loop (1 s, seamless): motorbike engine hum; the game varies its pitch with speed"

# Nitro: rushing noise, 1 s seamless loop with an 8 Hz flutter.
newtmp a; newtmp b
gen "$a" synth 1.15 pinknoise whitenoise channels 1 highpass 500 lowpass 9000 tremolo 8 25
loopify "$a" "$b" 1.0 0.15
publish "$b" nitro_loop.wav "$UI_PEAK" "Vehicle and HUD sounds" \
  "Nitro loop (1 s, seamless): rushing air while nitro burns"

# Horn: two tones sounding together, as in a dual-tone horn.
newtmp a
gen "$a" synth 0.5 square 415 square 523 channels 1 lowpass 2500 overdrive 4 fade q 0.01 0.5 0.06
publish "$a" horn.wav "$UI_PEAK" "Vehicle and HUD sounds" "Horn: two-tone honk (0.5 s)"

# Skid: tyre squeal over a scraping rumble.
newtmp a; newtmp b; newtmp c
gen "$a" synth 0.6 sawtooth 1150 sine 1720 channels 1 tremolo 37 45 lowpass 4000
gen "$b" synth 0.6 whitenoise sinc 1400-2600 gain 4
gen "$c" synth 0.6 brownnoise highpass 250 lowpass 2500
mixto "$work/skid.wav" "$a" "$b" "$c"
publish "$work/skid.wav" skid.wav "$UI_PEAK" "Vehicle and HUD sounds" "Skid: tyre squeal and scrape (0.6 s)" \
  fade q 0.03 0.6 0.3

# Countdown tick: a crisp HUD beep.
newtmp a
gen "$a" synth 0.1 sine 1000 sine 2000 channels 1 fade q 0.002 0.1 0.08
publish "$a" countdown_tick.wav "$UI_PEAK" "Vehicle and HUD sounds" "Countdown tick: crisp HUD beep for the start countdown (0.1 s)"

# Ride sounds of the player's own bike. The game bends the loops' pitch and
# volume with speed, throttle and gear.
RIDE="Ride sounds (the player's bike)"

# Bike engine: a 1 s seamless loop, brighter than the traffic's hum. 80 Hz
# sawtooth with its octave and a rasping fifth above, throbbing at 40 Hz like
# a four's firing pulses, driven into overdrive for the intake bark.
newtmp a; newtmp b
gen "$a" synth 1.15 sawtooth 80 square 160 sawtooth 240 brownnoise channels 1 lowpass 2200 \
  tremolo 40 60 overdrive 10 gain -6 lowpass 3200 highpass 45
loopify "$a" "$b" 1.0 0.15
publish "$b" bike_engine_loop.wav "$UI_PEAK" "$RIDE" \
  "Bike engine loop (1 s, seamless): the rider's four-cylinder; pitch follows speed through the gears"

# Wind: a 2 s seamless loop of band-passed noise with a slow gust (one
# cycle in the loop).
newtmp a; newtmp b
gen "$a" synth 2.3 pinknoise brownnoise channels 1 highpass 150 lowpass 2600 tremolo 0.5 30
loopify "$a" "$b" 2.0 0.3
publish "$b" wind_loop.wav "$UI_PEAK" "$RIDE" "Wind loop (2 s, seamless): air rushing past the helmet; louder with speed"

# Whoosh: the air of a car going by, a band of noise that swells and
# sweeps up, then falls away.
newtmp a; newtmp b; newtmp c
sweep_noise "$a" 0.3 350 2400 pinknoise 10
sweep_noise "$b" 0.3 2400 700 pinknoise 10
sx "$a" "$b" "${TMPFMT[@]}" "$c"
publish "$c" near_miss_whoosh.wav "$UI_PEAK" "$RIDE" "Near-miss whoosh (0.6 s): a passing car's air rushing by" \
  fade q 0.12 0.6 0.3

# Barrier scrape: a 1 s seamless loop of metal grinding on metal, a rough
# noise band with ringing partials, chattering at 25 Hz.
newtmp a; newtmp b; newtmp c
gen "$a" synth 1.2 whitenoise sinc 1800-6500 tremolo 25 60
gen "$b" synth 1.2 sine 1870 sine 2950 sine 4410 channels 1 tremolo 13 50 gain -6
mixto "$c" "$a" "$b"
loopify "$c" "$a" 1.0 0.15
publish "$a" barrier_scrape_loop.wav "$UI_PEAK" "$RIDE" \
  "Barrier scrape loop (1 s, seamless): the bike grinding along a barrier while it touches"

# Crash: the bike going down, a heavy thud and crunch, then the slide
# grinding to a stop.
newtmp a; newtmp b; newtmp c; newtmp d
gen "$a" synth 0.4 sine 70-28 fade q 0.002 0.4 0.36
gen "$b" synth 0.35 brownnoise whitenoise channels 1 overdrive 30 lowpass 3500 fade q 0.001 0.35 0.3
gen "$c" synth 1.4 whitenoise brownnoise channels 1 sinc 900-5500 tremolo 19 55 fade q 0.05 1.4 1.0 pad 0.15
mixto "$d" "$a" "$b" "$c"
publish "$d" crash_slide.wav "$UI_PEAK" "$RIDE" "Crash (1.6 s): the bike hits the tarmac and slides to a stop" \
  pad 0 0.1 reverb 15 50 30 fade 0 1.65 0.3

# ==========================================================================
# 3. Voice-overs (espeak-ng)
# ==========================================================================
echo "make_sounds.sh: voice-overs"
declare -A vo_lists=()
# voice LIST FILE TEXT: speak TEXT energetically, clean it up and publish it.
voice() {
  local list=$1 name=$2 text=$3 raw
  newtmp raw
  espeak-ng -v en-us -s 185 -p 62 -a 140 -w "$raw" "$text"
  publish "$raw" "$name" "$VOICE_PEAK" "Voice-overs" "\"$text\" ($list)" \
    gain -6 highpass 110 lowpass 7500 silence 1 0.01 0.5% reverse silence 1 0.01 0.5% fade q 0.03 reverse fade q 0.006 \
    compand 0.005,0.12 6:-60,-60,-40,-18,-20,-8,-6,-4,0,-2 -6 -90 0.02 \
    pad 0.02 0.15 reverb 12 50 40
  vo_lists[$list]+="${vo_lists[$list]:+ }$name"
}
voice nearMiss vo_near_miss_nice_pass.wav "Nice pass!"
voice nearMiss vo_near_miss_close_one.wav "Close one!"
voice nearMiss vo_near_miss_great_dodge.wav "Great dodge!"
voice nearMiss vo_near_miss_whoa_close.wav "Whoa, close!"
voice failed vo_failed_mission_failed.wav "Mission failed"
voice failed vo_failed_try_again.wav "Try again"
voice failed vo_failed_so_close.wav "So close"
voice complete vo_complete_mission_complete.wav "Mission complete"
voice complete vo_complete_well_done.wav "Well done!"
voice complete vo_complete_excellent_riding.wav "Excellent riding!"
voice raceStart vo_race_start_ready_go.wav "Ready, go!"
voice raceStart vo_race_start_lets_ride.wav "Let's ride!"
voice raceStart vo_race_start_go_go_go.wav "Go go go!"

# ==========================================================================
# 4. Music loops
# ==========================================================================
# A tiny step sequencer. A song has a tempo and a number of 4/4 bars of 16
# steps (sixteenth notes). Each lane plays one instrument and is a list of
# bars, repeated until the song is full. A melodic bar is a list of tokens
# NOTE:STEPS (a chord is NOTE+NOTE+...:STEPS, a rest is r:STEPS); a drum bar
# is a string with one character per step (see drum_hit). The song is
# rendered twice in a row, reverb is added, and the second pass is kept: its
# start carries the reverb tail of the end, so the loop is seamless.
echo "make_sounds.sh: music loops"

STEP=0; BARS=0; lanes=()

song() {  # song BPM BARS
  local bpm=$1
  if (((RATE * 15) % bpm)); then
    echo "make_sounds.sh: tempo $bpm does not give a whole number of samples per step" >&2; exit 1
  fi
  STEP=$((RATE * 15 / bpm)); BARS=$2; lanes=()
}

# drum_hit CHAR OUT: one drum hit at its natural length.
drum_hit() {
  case $1 in
    k) gen "$2" synth 0.24 sine 160-42 fade q 0.001 0.24 0.22 ;;                          # kick
    s) gen "$2" synth 0.18 whitenoise sine 185-150 channels 1 lowpass 7000 highpass 150 \
         fade q 0.001 0.18 0.17 ;;                                                         # snare
    h) gen "$2" synth 0.045 whitenoise highpass 7000 fade q 0.001 0.045 0.04 gain -4 ;;     # closed hat
    o) gen "$2" synth 0.18 whitenoise highpass 6000 fade q 0.001 0.18 0.16 gain -6 ;;       # open hat
    c) gen "$2" synth 0.16 whitenoise sinc 900-3500 fade q 0.001 0.16 0.15 \
         echos 0.8 0.6 9 0.5 17 0.3 ;;                                                     # clap
    *) echo "make_sounds.sh: unknown drum hit '$1'" >&2; exit 1 ;;
  esac
}

# Combination characters used in drum bars (one character = one step):
#   k kick  s snare  h hat  o open hat  c clap  . nothing
#   K kick+hat  S snare+hat  X kick+snare  O kick+open hat  C kick+clap
drum_parts() {
  case $1 in
    K) echo "k h" ;; S) echo "s h" ;; X) echo "k s" ;; O) echo "k o" ;; C) echo "k c" ;;
    *) echo "$1" ;;
  esac
}

# voice_note INSTR SPEC N OUT: one melodic note or chord of N samples.
voice_note() {
  local instr=$1 spec=$2 n=$3 out=$4 d len p
  local -a parts=() syn=()
  d="${n}s"; len="$(calc "$n / $RATE")"
  if [[ $spec == r ]]; then gen "$out" trim 0 "$d"; return; fi
  IFS=+ read -ra parts <<<"$spec"
  case $instr in
    pluck) # sox plucks only at 44.1-48 kHz: render there, then resample.
           for p in "${parts[@]}"; do syn+=(pluck "$(hz "$p")"); done
           sx -r 44100 -n -c 1 "${TMPFMT[@]}" "$out" synth "$((2 * n))s" "${syn[@]}" gain -6 channels 1 lowpass 5000 \
             fade q 0.002 "$((2 * n))s" "$(calc "$len * 0.5")" rate "$RATE" trim 0 "$d" ;;
    keys)  for p in "${parts[@]}"; do syn+=(sine "$(hz "$p")" triangle "$(calc "$(hz "$p") * 2")"); done
           gen "$out" synth "$d" "${syn[@]}" channels 1 tremolo 5 12 fade q 0.006 "$d" "$(calc "$len * 0.85")" ;;
    pad)   for p in "${parts[@]}"; do syn+=(triangle "$(hz "$p")" sawtooth "$(calc "$(hz "$p") * 1.004")"); done
           gen "$out" synth "$d" "${syn[@]}" channels 1 lowpass 1400 lowpass 1400 \
             fade h "$(calc "$len * 0.2")" "$d" "$(calc "$len * 0.3")" ;;
    bass)  for p in "${parts[@]}"; do syn+=(sawtooth "$(hz "$p")" square "$(hz "$p")"); done
           gen "$out" synth "$d" "${syn[@]}" channels 1 lowpass 650 lowpass 900 \
             fade q 0.004 "$d" "$(calc "$len * 0.35")" ;;
    saw)   for p in "${parts[@]}"; do syn+=(sawtooth "$(hz "$p")"); done
           gen "$out" synth "$d" "${syn[@]}" channels 1 lowpass 2600 fade q 0.002 "$d" "$(calc "$len * 0.8")" ;;
    chip)  for p in "${parts[@]}"; do syn+=(square "$(hz "$p")"); done
           gen "$out" synth "$d" "${syn[@]}" channels 1 lowpass 3800 fade q 0.002 "$d" "$(calc "$len * 0.6")" ;;
    lead)  for p in "${parts[@]}"; do syn+=(square "$(hz "$p")" sawtooth "$(calc "$(hz "$p") * 1.003")"); done
           gen "$out" synth "$d" "${syn[@]}" channels 1 lowpass 3000 tremolo 5.5 10 \
             fade q 0.008 "$d" "$(calc "$len * 0.4")" ;;
    stab)  for p in "${parts[@]}"; do syn+=(square "$(hz "$p")"); done
           gen "$out" synth "$d" "${syn[@]}" channels 1 lowpass 2000 fade q 0.002 "$d" "$(calc "$len * 0.7")" ;;
    bell)  for p in "${parts[@]}"; do syn+=(sine "$(hz "$p")" sine "$(calc "$(hz "$p") * 2.76")"); done
           gen "$out" synth "$d" "${syn[@]}" channels 1 fade q 0.003 "$d" "$(calc "$len * 0.95")" ;;
    *) echo "make_sounds.sh: unknown instrument '$instr'" >&2; exit 1 ;;
  esac
}

# cached KEY: path of the cache file for KEY.
cached() { printf '%s/cache/%s.wav' "$work" "$(printf '%s' "$1" | md5sum | cut -c1-16)"; }

# drum_token CHAR STEPS OUT: a drum step (or combination) ringing STEPS steps.
drum_token() {
  local ch=$1 steps=$2 out=$3 n=$(($2 * STEP)) h f
  local -a hits=()
  if [[ $ch == . ]]; then gen "$out" trim 0 "${n}s"; return; fi
  for h in $(drum_parts "$ch"); do
    f="$(cached "hit|$h")"
    [[ -f $f ]] || drum_hit "$h" "$f"
    hits+=("$f")
  done
  newtmp f
  mixto "$f" "${hits[@]}"
  local have; have=$(soxi -s "$f")
  if ((have < n)); then
    sx "$f" "${TMPFMT[@]}" "$out" pad 0 "$((n - have))s"
  else
    sx "$f" "${TMPFMT[@]}" "$out" trim 0 "${n}s" fade 0 "${n}s" 0.005
  fi
}

# render_bar INSTR BAR OUT: one bar of a lane.
render_bar() {
  local instr=$1 bar=$2 out=$3 tok spec steps total=0 f i ch run
  local -a files=()
  if [[ $instr == drums ]]; then
    ((${#bar} == 16)) || { echo "make_sounds.sh: drum bar '$bar' is not 16 steps" >&2; exit 1; }
    i=0
    while ((i < 16)); do
      ch=${bar:i:1}; run=1
      while ((i + run < 16)) && [[ ${bar:i+run:1} == . ]]; do run=$((run + 1)); done
      f="$(cached "drum|$ch|$run|$STEP")"
      [[ -f $f ]] || drum_token "$ch" "$run" "$f"
      files+=("$f"); i=$((i + run))
    done
  else
    for tok in $bar; do
      spec=${tok%%:*}; steps=${tok##*:}
      [[ $tok == *:* && $steps =~ ^[0-9]+$ ]] || { echo "make_sounds.sh: bad token '$tok'" >&2; exit 1; }
      total=$((total + steps))
      f="$(cached "note|$instr|$spec|$((steps * STEP))")"
      [[ -f $f ]] || voice_note "$instr" "$spec" "$((steps * STEP))" "$f"
      files+=("$f")
    done
    ((total == 16)) || { echo "make_sounds.sh: bar '$bar' has $total steps, not 16" >&2; exit 1; }
  fi
  sx "${files[@]}" "${TMPFMT[@]}" "$out"
  (($(soxi -s "$out") == 16 * STEP)) || { echo "make_sounds.sh: bar '$bar' rendered to the wrong length" >&2; exit 1; }
}

# lane INSTR VOLUME BAR...: add a lane; its bars repeat to fill the song twice.
lane() {
  local instr=$1 vol=$2; shift 2
  local -a bars=("$@") files=(); local i f out
  for ((i = 0; i < 2 * BARS; i++)); do
    f="$(cached "bar|$instr|$STEP|${bars[i % ${#bars[@]}]}")"
    [[ -f $f ]] || render_bar "$instr" "${bars[i % ${#bars[@]}]}" "$f"
    files+=("$f")
  done
  newtmp out
  sx "${files[@]}" "${TMPFMT[@]}" "$out" gain -n -12
  lanes+=(-v "$vol" "$out")
}

# finish_song NAME REVERB DESCRIPTION: mix the lanes and publish the loop.
finish_song() {
  local name=$1 desc=$3 mix loop n
  local -a rev
  read -ra rev <<<"$2"
  n=$((BARS * 16 * STEP))
  newtmp mix; newtmp loop
  sx -m "${lanes[@]}" "${TMPFMT[@]}" "$mix" gain -4 reverb "${rev[@]}"
  sx "$mix" "${TMPFMT[@]}" "$loop" trim "${n}s" "${n}s"
  publish_music "$loop" "$name.$MUSIC_EXT" "$desc"
}

bar_of() { printf '%s ' "$@"; }   # joins tokens into one bar string

# ---- Menu: calm, 90 BPM, C major, 8 bars ---------------------------------
song 90 8
lane pad 0.45 \
  "C4+E4+G4+B4:16" "A3+C4+E4+G4:16" "F3+A3+C4+E4:16" "G3+B3+D4:16" \
  "C4+E4+G4+B4:16" "A3+C4+E4+G4:16" "D4+F4+A4+C5:16" "G3+B3+D4+F4:16"
lane bass 0.55 \
  "C2:12 G2:4" "A1:12 E2:4" "F1:12 C2:4" "G1:12 D2:4" \
  "C2:12 G2:4" "A1:12 E2:4" "D2:12 A2:4" "G1:8 B1:4 D2:4"
lane pluck 0.5 \
  "$(bar_of C5:2 E5:2 G5:2 B5:2 C6:2 B5:2 G5:2 E5:2)" \
  "$(bar_of A4:2 C5:2 E5:2 G5:2 A5:2 G5:2 E5:2 C5:2)" \
  "$(bar_of F4:2 A4:2 C5:2 E5:2 F5:2 E5:2 C5:2 A4:2)" \
  "$(bar_of G4:2 B4:2 D5:2 G5:2 B5:2 G5:2 D5:2 B4:2)" \
  "$(bar_of C5:2 E5:2 G5:2 B5:2 C6:2 B5:2 G5:2 E5:2)" \
  "$(bar_of A4:2 C5:2 E5:2 G5:2 A5:2 G5:2 E5:2 C5:2)" \
  "$(bar_of D5:2 F5:2 A5:2 C6:2 D6:2 C6:2 A5:2 F5:2)" \
  "$(bar_of G4:2 B4:2 D5:2 F5:2 G5:2 F5:2 D5:2 B4:2)"
lane bell 0.3 \
  "r:8 E6:4 G6:4" "A6:8 G6:4 E6:4" "F6:8 E6:4 C6:4" "D6:12 r:4" \
  "r:8 E6:4 G6:4" "C7:8 B6:4 A6:4" "A6:8 F6:4 D6:4" "B5:8 D6:8"
lane drums 0.18 "..h...h...h...h." "..h...h...h...hh"
finish_song menu_theme "50 50 80" "Menu music: calm loop, 90 BPM, C major pad, plucked arpeggio and bells"

# ---- Garage: groovy, 105 BPM, D minor, 8 bars ----------------------------
song 105 8
lane drums 0.8 "K.h.S.hkh.K.S.hh" "K.h.S.hkh.K.S.hh" "K.h.S.hkh.K.S.hh" "K.h.S.hkh.KhSSSS"
lane bass 0.7 \
  "D2:3 D2:1 r:2 D3:2 r:2 C3:2 A2:2 F2:2" "G1:3 G1:1 r:2 G2:2 r:2 F2:2 D2:2 B1:2" \
  "D2:3 D2:1 r:2 D3:2 r:2 C3:2 A2:2 F2:2" "G1:3 G1:1 r:2 G2:2 r:2 F2:2 D2:2 B1:2" \
  "Bb1:3 Bb1:1 r:2 Bb2:2 r:2 A2:2 F2:2 D2:2" "A1:3 A1:1 r:2 A2:2 r:2 G2:2 E2:2 C#2:2" \
  "D2:3 D2:1 r:2 D3:2 r:2 C3:2 A2:2 F2:2" "A1:3 A1:1 r:2 A2:2 r:2 G2:2 E2:2 C#2:2"
lane stab 0.35 \
  "r:2 F4+A4+C5:2 r:2 F4+A4+C5:1 r:1 r:2 F4+A4+C5:2 r:2 F4+A4+C5:2" \
  "r:2 F4+A4+B4:2 r:2 F4+A4+B4:1 r:1 r:2 F4+A4+B4:2 r:2 F4+A4+B4:2" \
  "r:2 F4+A4+C5:2 r:2 F4+A4+C5:1 r:1 r:2 F4+A4+C5:2 r:2 F4+A4+C5:2" \
  "r:2 F4+A4+B4:2 r:2 F4+A4+B4:1 r:1 r:2 F4+A4+B4:2 r:2 F4+A4+B4:2" \
  "r:2 D4+F4+A4:2 r:2 D4+F4+A4:1 r:1 r:2 D4+F4+A4:2 r:2 D4+F4+A4:2" \
  "r:2 C#4+E4+G4:2 r:2 C#4+E4+G4:1 r:1 r:2 C#4+E4+G4:2 r:2 C#4+E4+G4:2" \
  "r:2 F4+A4+C5:2 r:2 F4+A4+C5:1 r:1 r:2 F4+A4+C5:2 r:2 F4+A4+C5:2" \
  "r:2 C#4+E4+G4:2 r:2 C#4+E4+G4:1 r:1 r:2 C#4+E4+G4:2 r:2 C#4+E4+G4:2"
lane keys 0.35 \
  "r:16" "r:8 A5:2 C6:2 D6:4" "r:16" "r:8 F5:2 A5:2 G5:4" \
  "r:8 F5:2 A5:2 D6:4" "E6:4 C#6:2 A5:2 G5:4 E5:4" "r:8 A5:2 C6:2 D6:4" "C#6:4 E6:4 A5:8"
finish_song garage_theme "30 50 50" "Garage music: groovy loop, 105 BPM, D minor funk bass, chord stabs and keys"

# ---- Run 1: driving, 126 BPM, E minor, 12 bars ----------------------------
song 126 12
lane drums 0.8 "K.o.X.o.K.o.X.o." "K.o.X.o.K.o.X.o." "K.o.X.o.K.o.X.o." "K.o.X.o.K.oKXsXs"
lane bass 0.7 \
  "$(bar_of E2:2 E3:2 E2:2 E3:2 E2:2 E3:2 E2:2 E3:2)" \
  "$(bar_of C2:2 C3:2 C2:2 C3:2 C2:2 C3:2 C2:2 C3:2)" \
  "$(bar_of G1:2 G2:2 G1:2 G2:2 G1:2 G2:2 G1:2 G2:2)" \
  "$(bar_of D2:2 D3:2 D2:2 D3:2 D2:2 D3:2 D2:2 D3:2)"
lane saw 0.4 \
  "$(bar_of E4:1 G4:1 B4:1 E5:1 E4:1 G4:1 B4:1 E5:1 E4:1 G4:1 B4:1 E5:1 E4:1 G4:1 B4:1 E5:1)" \
  "$(bar_of C4:1 E4:1 G4:1 C5:1 C4:1 E4:1 G4:1 C5:1 C4:1 E4:1 G4:1 C5:1 C4:1 E4:1 G4:1 C5:1)" \
  "$(bar_of D4:1 G4:1 B4:1 D5:1 D4:1 G4:1 B4:1 D5:1 D4:1 G4:1 B4:1 D5:1 D4:1 G4:1 B4:1 D5:1)" \
  "$(bar_of D4:1 F#4:1 A4:1 D5:1 D4:1 F#4:1 A4:1 D5:1 D4:1 F#4:1 A4:1 D5:1 D4:1 F#4:1 A4:1 D5:1)"
lane pad 0.3 "E3+G3+B3:16" "C3+E3+G3:16" "D3+G3+B3:16" "D3+F#3+A3:16"
lane lead 0.5 \
  "r:16" "r:16" "r:16" "r:12 B4:2 D5:2" \
  "B4:4 G4:2 A4:2 B4:4 D5:4" "C5:4 B4:2 A4:2 G4:4 E4:4" "D4:2 G4:2 B4:4 A4:2 G4:2 D5:4" "F#4:4 A4:4 D5:6 r:2" \
  "E5:2 D5:2 B4:2 G4:2 E5:4 G5:4" "E5:4 C5:4 G4:4 C5:4" "D5:2 B4:2 G4:2 B4:2 D5:4 B4:4" "A4:4 D5:4 F#5:4 A5:4"
finish_song run_theme_1 "25 50 50" "Run music 1: driving loop, 126 BPM, E minor, four-on-the-floor with saw arpeggio and lead"

# ---- Run 2: fast chiptune, 150 BPM, A minor, 16 bars -----------------------
song 150 16
lane drums 0.8 "K.h.S.h.K.K.S.hs" "K.h.S.h.K.K.S.hs" "K.h.S.h.K.K.S.hs" "K.h.S.hKK.KS.SSS"
lane bass 0.7 \
  "A1:2 A2:2 A1:2 A2:1 A2:1 A1:2 A2:2 G2:2 E2:2" "F1:2 F2:2 F1:2 F2:1 F2:1 F1:2 F2:2 E2:2 C2:2" \
  "C2:2 C3:2 C2:2 C3:1 C3:1 C2:2 C3:2 B2:2 G2:2" "G1:2 G2:2 G1:2 G2:1 G2:1 G1:2 G2:2 F#2:2 D2:2"
lane chip 0.35 \
  "$(bar_of A4:1 C5:1 E5:1 A5:1 E5:1 C5:1 A4:1 C5:1 E5:1 A5:1 E5:1 C5:1 A4:1 C5:1 E5:1 C5:1)" \
  "$(bar_of F4:1 A4:1 C5:1 F5:1 C5:1 A4:1 F4:1 A4:1 C5:1 F5:1 C5:1 A4:1 F4:1 A4:1 C5:1 A4:1)" \
  "$(bar_of G4:1 C5:1 E5:1 G5:1 E5:1 C5:1 G4:1 C5:1 E5:1 G5:1 E5:1 C5:1 G4:1 C5:1 E5:1 C5:1)" \
  "$(bar_of G4:1 B4:1 D5:1 G5:1 D5:1 B4:1 G4:1 B4:1 D5:1 G5:1 D5:1 B4:1 G4:1 B4:1 D5:1 B4:1)"
lane pad 0.25 "A3+C4+E4:16" "F3+A3+C4:16" "G3+C4+E4:16" "G3+B3+D4:16"
lane lead 0.5 \
  "r:16" "r:16" "r:16" "r:8 E5:4 G5:4" \
  "E5:3 E5:3 D5:2 C5:4 D5:4" "C5:3 A4:3 C5:2 F5:4 E5:4" "E5:3 G5:3 E5:2 D5:4 C5:4" "B4:4 D5:4 G5:6 r:2" \
  "A5:2 G5:2 E5:2 C5:2 A4:4 E5:4" "F5:4 E5:2 C5:2 A4:4 C5:4" "G5:4 E5:2 C5:2 E5:4 G5:4" "D5:4 B4:4 G4:4 B4:4" \
  "E5:3 E5:3 D5:2 C5:4 D5:4" "C5:3 A4:3 C5:2 F5:4 E5:4" "E5:3 G5:3 E5:2 D5:4 C5:4" "B4:4 D5:4 G5:4 B5:4"
finish_song run_theme_2 "20 50 40" "Run music 2: fast chiptune loop, 150 BPM, A minor, square arpeggio and lead"

# ---- Run 3: bright, 147 BPM, D major, 12 bars -----------------------------
song 147 12
lane drums 0.8 "K.h.C.hKK.h.C.hh" "K.h.C.hKK.h.C.hh" "K.h.C.hKK.h.C.hh" "K.h.C.hKK.hCCCCC"
lane bass 0.7 \
  "r:2 D2:2 r:2 D2:2 r:2 D2:2 r:2 D3:2" "r:2 A1:2 r:2 A1:2 r:2 A1:2 r:2 A2:2" \
  "r:2 B1:2 r:2 B1:2 r:2 B1:2 r:2 B2:2" "r:2 G1:2 r:2 G1:2 r:2 G1:2 r:2 G2:2"
lane pluck 0.45 \
  "$(bar_of D5:1 A4:1 F#5:1 A4:1 D5:1 A4:1 F#5:1 A4:1 D5:1 A4:1 F#5:1 A4:1 A5:1 A4:1 F#5:1 A4:1)" \
  "$(bar_of C#5:1 A4:1 E5:1 A4:1 C#5:1 A4:1 E5:1 A4:1 C#5:1 A4:1 E5:1 A4:1 A5:1 A4:1 E5:1 A4:1)" \
  "$(bar_of D5:1 B4:1 F#5:1 B4:1 D5:1 B4:1 F#5:1 B4:1 D5:1 B4:1 F#5:1 B4:1 B5:1 B4:1 F#5:1 B4:1)" \
  "$(bar_of D5:1 B4:1 G5:1 B4:1 D5:1 B4:1 G5:1 B4:1 D5:1 B4:1 G5:1 B4:1 B5:1 B4:1 G5:1 B4:1)"
lane pad 0.3 "D4+F#4+A4:16" "C#4+E4+A4:16" "B3+D4+F#4:16" "B3+D4+G4:16"
lane lead 0.5 \
  "F#5:4 E5:2 D5:2 A5:8" "E5:4 C#5:2 A4:2 E5:8" "F#5:2 E5:2 D5:2 B4:2 F#5:4 A5:4" "G5:6 F#5:2 E5:4 D5:4" \
  "r:16" "r:16" "r:16" "r:12 A5:4" \
  "B5:4 A5:2 F#5:2 A5:4 D6:4" "C#6:4 A5:2 E5:2 A5:8" "B5:2 A5:2 F#5:2 D5:2 F#5:4 B5:4" "G5:4 B5:4 A5:4 F#5:4"
finish_song run_theme_3 "25 50 50" "Run music 3: bright loop, 147 BPM, D major, offbeat bass, claps and plucked arpeggio"

# ==========================================================================
# clips.json and README.md
# ==========================================================================
json_list() {  # json_list ITEM...: a JSON array of strings
  local out="" it
  for it in "$@"; do out+="${out:+, }\"$it\""; done
  printf '[%s]' "$out"
}
read -ra vo_near <<<"${vo_lists[nearMiss]}"
read -ra vo_fail <<<"${vo_lists[failed]}"
read -ra vo_done <<<"${vo_lists[complete]}"
read -ra vo_start <<<"${vo_lists[raceStart]}"

{
  printf '{\n'
  printf '  "soundClips": [\n'
  for ((i = 0; i < ${#sound_clips[@]}; i++)); do
    printf '    "%s"%s\n' "${sound_clips[i]}" "$( ((i + 1 < ${#sound_clips[@]})) && echo , )"
  done
  printf '  ],\n'
  printf '  "music": {\n'
  printf '    "menu": "menu_theme.%s",\n' "$MUSIC_EXT"
  printf '    "garage": "garage_theme.%s",\n' "$MUSIC_EXT"
  printf '    "gameplay": %s\n' "$(json_list "run_theme_1.$MUSIC_EXT" "run_theme_2.$MUSIC_EXT" "run_theme_3.$MUSIC_EXT")"
  printf '  },\n'
  printf '  "voiceOvers": {\n'
  printf '    "nearMiss": %s,\n' "$(json_list "${vo_near[@]}")"
  printf '    "failed": %s,\n' "$(json_list "${vo_fail[@]}")"
  printf '    "complete": %s,\n' "$(json_list "${vo_done[@]}")"
  printf '    "raceStart": %s\n' "$(json_list "${vo_start[@]}")"
  printf '  },\n'
  printf '  "vehicle": {\n'
  printf '    "engineLoop": "engine_loop.wav",\n'
  printf '    "nitroLoop": "nitro_loop.wav",\n'
  printf '    "horn": "horn.wav",\n'
  printf '    "skid": "skid.wav"\n'
  printf '  },\n'
  printf '  "ride": {\n'
  printf '    "engineLoop": "bike_engine_loop.wav",\n'
  printf '    "wind": "wind_loop.wav",\n'
  printf '    "whoosh": "near_miss_whoosh.wav",\n'
  printf '    "scrape": "barrier_scrape_loop.wav",\n'
  printf '    "crash": "crash_slide.wav"\n'
  printf '  },\n'
  printf '  "hud": {\n'
  printf '    "countdownTick": "countdown_tick.wav"\n'
  printf '  }\n'
  printf '}\n'
} >"$stage/clips.json"

# Every clip must decode, must not be silent and must carry no DC offset.
for f in "$stage"/*.wav "$stage"/*."$MUSIC_EXT"; do
  soxi "$f" >/dev/null || { echo "make_sounds.sh: $f does not decode" >&2; exit 1; }
  read -r rms mean < <(sox "$f" -n stat 2>&1 | awk '/^RMS +amplitude/ { r = $3 } /^Mean +amplitude/ { m = $3 } END { print r, m }')
  awk -v r="$rms" -v m="$mean" 'BEGIN { exit !(r > 0.005 && m < 0.02 && m > -0.02) }' ||
    { echo "make_sounds.sh: $f is silent or offset (RMS $rms, mean $mean)" >&2; exit 1; }
done

{
  echo "# Velora sound clips"
  echo
  echo "Generated by \`tools/make_sounds.sh\` from scratch with sox synthesis and"
  echo "espeak-ng speech; do not edit these files by hand, change the script and"
  echo "run it again. \`clips.json\` maps the game's sound slots to these files"
  echo "(paths relative to this folder); \`soundClips\` is in \`SoundClip\` order."
  echo
  echo "Format: mono, $RATE Hz. Short clips are 16-bit WAV peaking at $UI_PEAK dBFS"
  echo "(voice-overs at $VOICE_PEAK dBFS), except that dense ones are turned down to"
  echo "$MAX_RMS dBFS RMS so they do not jump out next to the chimes; music loops are"
  if [[ $MUSIC_EXT == ogg ]]; then echo "Ogg Vorbis peaking at $MUSIC_PEAK dBFS."; else echo "8-bit 11025 Hz WAV peaking at $MUSIC_PEAK dBFS."; fi
  echo "Loops (music, engine, nitro, wind, scrape) are seamless: play them with looping on."
  section=""
  for row in "${readme_rows[@]}"; do
    IFS='|' read -r sec file desc <<<"$row"
    if [[ $sec != "$section" ]]; then
      section=$sec
      printf '\n## %s\n\n| file | length | what it is |\n| --- | --- | --- |\n' "$sec"
    fi
    # shellcheck disable=SC2016 # backticks are Markdown code spans
    printf '| `%s` | %.2f s | %s |\n' "$file" "$(soxi -D "$stage/$file")" "$desc"
  done
} >"$stage/README.md"

total=$(du -cb "$stage" | tail -n 1 | cut -f1)
if ((total >= SIZE_LIMIT)); then
  echo "make_sounds.sh: the clips take $total bytes, over the $SIZE_LIMIT byte budget" >&2
  exit 1
fi

# Replace the previous generated clips with the new ones.
mkdir -p "$dest"
find "$dest" -maxdepth 1 -type f \( -name '*.wav' -o -name '*.ogg' -o -name clips.json -o -name README.md \) -delete
cp "$stage"/* "$dest"/
echo "make_sounds.sh: wrote $(find "$dest" -maxdepth 1 -type f | wc -l) files ($total bytes) to $dest"
