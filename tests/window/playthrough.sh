#!/bin/sh
# Plays a new player's way from the opening to the battle in the real window with mouse events
# only (xdotool), typing the name on the way, and keeps a screenshot (F12) of every screen.
# Usage: playthrough.sh GAME_BINARY CONTENT ASSETS OUT_DIR
set -eu
game=$1 content=$2 assets=$3 out=$4
rm -rf "$out" && mkdir -p "$out"

# Xvfb picks a free display itself and names it when it is ready, so parallel tests never share one.
Xvfb -displayfd 3 -screen 0 1280x720x24 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $game_pid $xvfb 2>/dev/null || true' EXIT
game_pid=""
for i in $(seq 1 100); do
    [ -s "$out/display" ] && break
    sleep 0.1
done
display=$(cat "$out/display")
[ -n "$display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$display

SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$game" --data "$out/data" --content "$content" --assets "$assets" \
    >"$out/game.log" 2>&1 &
game_pid=$!

window=""
for i in $(seq 1 600); do
    window=$(xdotool search --class pokotama 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { echo "the game window did not open"; cat "$out/game.log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 1

# A click at a place of the 1920 × 1080 reference screen (origin top-left).
click() {
    xdotool mousemove --window "$window" $(($1 * WIDTH / 1920)) $(($2 * HEIGHT / 1080))
    sleep 0.1
    xdotool click 1
    sleep "${3:-0.6}"
}
# F12 saves the screen as the next free shot-N.png. Pressed again while nothing comes of it: on a
# loaded machine the game may not be reading keys yet.
shots="$out/data/screenshots"
shot_count() { ls "$shots" 2>/dev/null | wc -l; }
snap() {
    before=$(shot_count)
    for attempt in 1 2 3 4 5 6; do
        xdotool key --window "$window" F12
        for i in $(seq 1 50); do
            [ "$(shot_count)" -gt "$before" ] && break 2
            sleep 0.1
        done
    done
    [ "$(shot_count)" -gt "$before" ] || { echo "F12 saved no screenshot for $1"; exit 1; }
    sleep 0.5  # written completely, and a second press answered
    cp "$shots/$(ls "$shots" | sort -V | tail -n 1)" "$out/$1.png"
}

sleep 1.5
snap opening
click 960 540 0.3               # a touch wakes the skip button
click 1720 105 2                # skip: a new player goes to the tutorial
snap tutorial
click 1830 90 0.6                # the tutorial's pause button
click 1160 710 2                # its way to the title
snap registration
click 960 500 0.3               # the name field
xdotool type --delay 120 'tamago'
sleep 0.5
snap name-typed
click 960 720 3                 # register
snap registered
click 960 710 1.5               # close the completion notice: the first-time bonus follows
snap bonus
click 960 775 1.5               # take it
snap title
click 1020 730 2                # start
snap stage-select
click 720 75 1.2                # the options gear
snap options
click 1718 128 1                # close the options
click 170 390 1                 # the first planet
snap stage-chosen
click 1720 915 1                # play
snap item-select
click 960 440 0.4               # an equipment item, held thanks to the bonus
snap item-chosen
click 960 710 1                 # a special item
click 1430 895 1                # decide
snap confirmation
click 1150 780 2.5              # sortie
snap short-anime
sleep 6
snap battle
