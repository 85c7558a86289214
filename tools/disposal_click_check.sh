#!/bin/bash
# Do the date boxes of 廃棄年月日 take a real click at their centre? Starts the
# real program on a virtual X display with a window manager (openbox) over a
# throw-away register, opens 備品データ, selects the first row, presses 廃棄
# and answers the question, then, as a clerk does, clicks into 廃棄理由 and
# types a reason, clicks the centre of the 年, 月 and 日 boxes in turn and types
# a figure into each, clicks the era box (its list must open) and presses
# 設定. Says what the item file holds afterwards for each row given a reason:
# the out date and the reason, which show whether the figures went into the
# date boxes (a missed click leaves them in 廃棄理由); every step leaves a
# screenshot. ROUNDS (3 unless given) openings of the dialog are tried, each
# on the next row; row n gets the reason "broken<n>" and the date 令和6年2月2<n>日.
#
#   tools/disposal_click_check.sh <screenshot folder> [build folder]
#
# A tool to run by hand (it installs xvfb, openbox, xdotool and imagemagick
# when they are missing); make test does not run it.
tool=$0
packages="xdotool:xdotool import:imagemagick openbox:openbox"
window_manager=openbox
. "$(dirname "$0")/virtual_desktop.sh" "$@"

rounds=${ROUNDS:-3}
px() { echo $(($1 / 15)); }  # twips to pixels
win=$(xdotool search --onlyvisible --name 'ゼムロ' | head -1)
xdotool windowactivate --sync "$win" 2>/dev/null
sleep 1
# Clicks are placed relative to a window's inside. The frame's top lies under
# the menu bar and the button bar.
top=$((${MENUBAR:-19} + 38))
xdotool key --clearmodifiers alt+d
sleep 0.5
xdotool key d
sleep 3
shot list

for ((round = 1; round <= rounds; round++)); do
    # The row's number at the left of the grid (top 1080 twips, rows of 250).
    xdotool mousemove --window "$win" 36 $((top + $(px $((1080 + 250 * round + 125))))) click 1
    sleep 0.5
    # 廃棄 on the list's button row, then はい to the question.
    xdotool mousemove --window "$win" $(px $((3480 + 307))) $((top + $(px $((120 + 187))))) click 1
    sleep 1
    shot "question-$round"
    xdotool key Return
    dialog=""
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        dialog=$(xdotool search --onlyvisible --name '廃棄年月日' 2>/dev/null | head -1)
        [ -n "$dialog" ] && break
        sleep 0.5
    done
    if [ -z "$dialog" ]; then
        echo "round $round: 廃棄年月日 did not open"
        shot "no-dialog-$round"
        continue
    fi
    at() {  # at <left> <top> <width> <height> (twips): clicks the centre
        xdotool mousemove --window "$dialog" $(px $(($1 + $3 / 2))) $(px $(($2 + $4 / 2))) click 1
        sleep 0.4
    }
    at 1680 675 3120 315 # 廃棄理由
    xdotool type "broken$round"
    at 2520 1155 480 315 # 年
    xdotool key ctrl+a
    xdotool type "6"
    at 3300 1155 420 315 # 月
    xdotool key ctrl+a
    xdotool type "2"
    at 4020 1155 420 315 # 日
    xdotool key ctrl+a
    xdotool type "2$round"
    shot "typed-$round"
    at 1680 1155 780 315 # 年号: its list opens
    shot "era-list-$round"
    xdotool key Escape
    sleep 0.3
    at 1320 1740 1320 420 # 設定
    sleep 1
    shot "set-$round"
done

# The item file as the program wrote it (data and program share the folder):
# for every row that carries a typed reason, its number, out date and reason
# (the record's values 0-3, 15-17 and 33).
echo "item file after the rounds (each row with a typed reason):"
iconv -f CP932 -t UTF-8 "$tmp/program/ZEMLO.ZMD" 2>/dev/null | python3 -c '
import csv, sys
for f in csv.reader(sys.stdin):
    if len(f) > 33 and f[33].startswith("broken"):
        print(f"  {f[0]}-{f[1]}-{f[2]}-{f[3]}: out date {f[15]}/{f[16]}/{f[17]}, reason \"{f[33]}\"")
'
echo "screenshots in $shots"
