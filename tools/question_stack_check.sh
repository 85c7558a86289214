#!/bin/bash
# Do the program's windows of their own stay above the main window, and its
# questions over them? Starts the real program on a virtual X display with a
# window manager (openbox) over a throw-away register of 300 items, one of
# whose item names the master does not hold, and:
#  - at the start, while the progress window "データ処理" of the recount and
#    the question "備品区分追加" about that item are up, clicks on the main
#    window: both must stay above it;
#  - opens ファイル → バックアップ with the keys and clicks on the main window:
#    the backup window must stay above it (it is not modal: the click is
#    taken);
#  - clicks 開始, and at the question "バックアップを始めます" and at the message
#    at the end of the copy looks at the stack again.
# At each step it prints the windows from the bottom of the stack to the top
# and the window that has the keyboard, leaves a screenshot in the folder
# given, and says "ok" or "FAULT" for every window that must stand above the
# main window; it ends with the number of faults (exit status 1 when any).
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
register="300 1"
. "$(dirname "$0")/virtual_desktop.sh" "$@"

ids() {  # the program's windows as the window manager stacks them, bottom first
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'
}
stack() {
    local id names=()
    for id in $(ids); do
        names+=("$(xdotool getwindowname "$id" 2>/dev/null)")
    done
    local IFS='<'
    echo "${names[*]}"
}
report() {  # report <label>
    shot "$1"
    echo "$1: stack (bottom < top) $(stack); keyboard at $(focus)"
}
main=$(xdotool search --onlyvisible --name '^ゼムロ' | head -1)
faults=0
above() {  # above <name>...: each window so named stands above the main window
    local want id seen_main found
    for want in "$@"; do
        seen_main=0
        found=""
        for id in $(ids); do
            [ "$((id))" = "$main" ] && seen_main=1
            [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$want" ] || continue
            found=$seen_main
        done
        if [ "$found" = 1 ]; then
            echo "  ok: $want above the main window"
        else
            faults=$((faults + 1))
            if [ -z "$found" ]; then echo "  FAULT: $want is not shown"
            else echo "  FAULT: $want stands under the main window"; fi
        fi
    done
}
wait_for() {  # wait_for <name>: until a window so named shows (a minute at most)
    local i
    for i in $(seq 120); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 && return 0
        sleep 0.5
    done
    echo "  FAULT: $1 did not show"
    faults=$((faults + 1))
    return 1
}
wait_gone() {  # wait_gone <name>: until no window so named shows (a minute at most)
    local i
    for i in $(seq 120); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.5
    done
    return 1
}
click_main() {  # a click on the main window, near its bottom left corner, where no other window lies
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove --window "$main" 20 $((HEIGHT - 20)) click 1
    sleep 2
}

# The start: the recount's progress window and its question about the item.
if wait_for 備品区分追加; then
    sleep 1
    report start-question
    above データ処理 備品区分追加
    click_main
    report start-question-main-clicked
    above データ処理 備品区分追加
    question=$(xdotool search --onlyvisible --name '^備品区分追加$' | head -1)
    # "継続" of 備品区分を追加しない: 240 twips from the left, 1320 from the top.
    xdotool mousemove --window "$question" 44 96 click 1
    wait_gone 備品区分追加
    wait_gone データ処理
fi
sleep 2
report started

# The backup window, not modal, over the main window.
xdotool windowactivate --sync "$main" 2>/dev/null
xdotool key alt+f; sleep 1; xdotool key b
wait_for バックアップ && sleep 1
report backup-window
above バックアップ
click_main
report backup-window-main-clicked
above バックアップ
backup=$(xdotool search --onlyvisible --name '^バックアップ$' | head -1)
# "開始": 240 twips from the left, 4350 from the top, 1500 × 450 twips.
xdotool mousemove --window "$backup" 66 305 click 1
sleep 2
report question
xdotool key Return
sleep 3
report end-of-copy
xdotool key Return
sleep 2
report after
echo "screenshots in $shots"
echo "$faults faults"
[ "$faults" = 0 ]
