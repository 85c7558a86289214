#!/bin/bash
# Do the questions of the backup window stand over it, with the backup window
# above the main window? Starts the real program on a virtual X display with
# a window manager (openbox) over a throw-away register, opens ファイル →
# バックアップ with the keys, clicks 開始, and at the question
# "バックアップを始めます" and at the message at the end of the copy prints the
# windows from the bottom of the stack to the top and the window that has the
# keyboard; each step leaves a screenshot in the folder given.
#
#   tools/question_stack_check.sh <screenshot folder> [build folder]
#
# A tool to run by hand (it installs xvfb, openbox, xdotool, x11-utils and
# imagemagick when they are missing); make test does not run it. It leaves the
# program's files, its settings and its lock in a temporary folder, removed at
# the end.
set -u

if [ "${1:-}" = "--inside" ]; then
    shift
    inside=1
else
    inside=0
fi
shots=${1:?usage: tools/question_stack_check.sh <screenshot folder> [build folder]}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$here/build}

if [ $inside = 0 ]; then
    missing=""
    command -v xvfb-run >/dev/null || missing="$missing xvfb"
    command -v openbox >/dev/null || missing="$missing openbox"
    command -v xdotool >/dev/null || missing="$missing xdotool"
    command -v xprop >/dev/null || missing="$missing x11-utils"
    command -v import >/dev/null || missing="$missing imagemagick"
    if [ -n "$missing" ]; then
        if [ "$(id -u)" != 0 ]; then SUDO=sudo; else SUDO=; fi
        $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing || exit 1
    fi
    if [ ! -x "$build/zemlo2" ] || [ ! -x "$build/zemlo_sample_register" ]; then
        cmake --build "$build" --target zemlo2 zemlo_sample_register || exit 1
    fi
    mkdir -p "$shots" || exit 1
    rm -f "$shots"/[0-9][0-9]-*.png
    shots=$(cd "$shots" && pwd)
    build=$(cd "$build" && pwd)
    exec xvfb-run -a -s "-screen 0 1366x768x24" "$0" --inside "$shots" "$build"
fi

# ---- inside the virtual display
tmp=$(mktemp -d)
prog=$tmp/program
mkdir -p "$prog" "$tmp/config" "$tmp/runtime" "$tmp/home"
chmod 700 "$tmp/runtime"
"$build/zemlo_sample_register" "$prog" 300 >/dev/null || exit 1
cp "$build/zemlo2" "$prog/zemlo2"
export XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/runtime HOME=$tmp/home
export QT_QPA_PLATFORM=xcb

openbox >"$tmp/openbox.log" 2>&1 &
wm=$!
sleep 1
"$prog/zemlo2" >"$tmp/program.log" 2>&1 &
pid=$!
finish() {
    kill "$pid" "$wm" 2>/dev/null
    wait "$pid" "$wm" 2>/dev/null
    rm -rf "$tmp"
}
trap finish EXIT

step=0
shot() {  # shot <name>: the whole screen into the folder
    step=$((step + 1))
    import -window root "$(printf '%s/%02d-%s.png' "$shots" "$step" "$1")"
}
focus() {  # the name of the window that has the X keyboard focus
    xdotool getwindowfocus getwindowname 2>/dev/null || echo "(none)"
}
stack() {  # the program's windows as the window manager stacks them, bottom first
    local ids id names=()
    ids=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    for id in $ids; do
        names+=("$(xdotool getwindowname "$id" 2>/dev/null)")
    done
    local IFS='<'
    echo "${names[*]}"
}
report() {  # report <label>
    sleep 2
    shot "$1"
    echo "$1: stack (bottom < top) ${stack}; keyboard at $(focus)"
}

if ! xdotool search --sync --onlyvisible --name 'ゼムロ' >/dev/null 2>&1; then
    echo "the program did not show its window" >&2
    exit 1
fi
sleep 4
stack=$(stack); report start
xdotool key alt+f; sleep 1; xdotool key b
stack=$(stack); sleep 2; stack=$(stack); report backup-window
backup=$(xdotool search --onlyvisible --name '^バックアップ$' | head -1)
# "開始": 240 twips from the left, 4350 from the top, 1500 × 450 twips.
xdotool mousemove --window "$backup" 66 305 click 1
sleep 2; stack=$(stack); report question
xdotool key Return
sleep 3; stack=$(stack); report end-of-copy
xdotool key Return
sleep 2; stack=$(stack); report after
echo "screenshots in $shots"
