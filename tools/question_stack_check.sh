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
tool=$0
packages="openbox:openbox xdotool:xdotool xprop:x11-utils import:imagemagick"
window_manager=openbox
. "$(dirname "$0")/virtual_desktop.sh" "$@"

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
