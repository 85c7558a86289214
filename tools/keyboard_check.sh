#!/bin/bash
# Does every window opened from the menus take the keyboard at once? Starts the
# real program on a virtual X display (xvfb-run) over a throw-away register,
# opens 廃棄備品リスト and 保管場所別リスト from the データリスト menu with real
# key presses, then presses Alt+T and Alt+D (the menus 金額集計 and
# データリスト) without any click, and says which keys had an effect: a key
# has one when the screen changed (a menu dropped down). Every step leaves a
# screenshot in the folder given.
#
#   tools/keyboard_check.sh <screenshot folder> [build folder]
#
# A tool to run by hand (it installs xvfb, xdotool and imagemagick when they
# are missing); make test does not run it. It leaves the program's files, its
# settings and its lock in a temporary folder, removed at the end.
tool=$0
packages="xdotool:xdotool import:imagemagick compare:imagemagick"
. "$(dirname "$0")/virtual_desktop.sh" "$@"

changed() {  # changed <before> <after>: the number of pixels that differ
    compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}
press() {  # press <keys>: a real key press through the X server, then time to draw
    xdotool key --clearmodifiers "$@"
    sleep 1
}
results=()
# try <key> <label>: presses the key, says whether the screen changed, and
# closes what it opened.
try() {
    local before n
    shot "before-$2"
    before=$taken
    press "$1"
    shot "after-$2"
    n=$(changed "$before" "$taken")
    if [ "${n:-0}" -gt 0 ] 2>/dev/null; then
        results+=("$3: $1 had an effect ($n pixels changed)")
    else
        results+=("$3: $1 had NO effect (keyboard focus: $(focus))")
    fi
    press Escape
    press Escape
}
# opens <letter> <label>: データリスト → the entry with that letter.
opens() {
    press alt+d
    shot "menu-for-$2"
    press "$1"
    sleep 2
    shot "$2-opened"
    results+=("$2 opened; keyboard focus on: $(focus)")
}

sleep 3
shot start
results+=("at start; keyboard focus on: $(focus)")
# There is no window manager here: give the main window the keyboard once,
# as a desktop does with a window that appears (no click).
if [ -z "$(focus)" ] || [ "$(focus)" = "(none)" ]; then
    xdotool search --onlyvisible --name 'ゼムロ' windowfocus --sync 2>/dev/null
    sleep 1
    results+=("keyboard given to the main window: $(focus)")
fi

opens b disposed
try alt+t alt-t-disposed "廃棄備品リスト"
try alt+d alt-d-disposed "廃棄備品リスト"

opens k places
try alt+t alt-t-places "保管場所別リスト"
try alt+d alt-d-places "保管場所別リスト"

printf '%s\n' "${results[@]}"
echo "screenshots in $shots"
