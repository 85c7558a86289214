#!/bin/bash
# Does an Alt key open its menu at once, every time, right after a list window
# opened? Starts the real program on a virtual X display with a window
# manager (openbox) over a throw-away register, then, round after round,
# opens a list window (from the データリスト menu by keys, or from the button
# bar by a real click) and at once, without a pause or a click, presses an Alt
# key (Alt+T 金額集計 or Alt+F ファイル). A round where no menu of the program
# shows half a second later leaves a screenshot and is looked at again 2
# seconds later: "late" when the menu has opened by then (the window was
# still being built), "lost" when it has not.
#
#   tools/alt_key_check.sh <screenshot folder> [build folder]
#   ROUNDS=50 tools/alt_key_check.sh ...   (rounds per way of opening; 50 unless given;
#   MENU_ROUNDS=0 tries the bar alone)
#
# A tool to run by hand (it installs xvfb, openbox, xdotool and imagemagick
# when they are missing); make test does not run it.
tool=$0
packages="xdotool:xdotool import:imagemagick openbox:openbox"
window_manager=openbox
. "$(dirname "$0")/virtual_desktop.sh" "$@"

rounds=${ROUNDS:-50}
win=$(xdotool search --onlyvisible --name 'ゼムロ' | head -1)
xdotool windowactivate --sync "$win" 2>/dev/null
sleep 1
# The bar's buttons lie under the menu bar, at their places in twips (15 to
# a pixel); clicks are placed relative to the main window's inside.
menubar=${MENUBAR:-19}
bar_y=$((menubar + (120 + 375 / 2) / 15))
bar_x() { echo $((($1 + $2 / 2) / 15)); }

# The program's windows that show now (a dropped menu is one of them).
shown() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort; }

misses=0
late=0
tries=0
check() {  # check <how>: presses an Alt key at once and looks for a menu
    local before key after
    before=$(shown)
    key=$([ $((tries % 2)) = 0 ] && echo alt+t || echo alt+f)
    xdotool key --clearmodifiers "$key"
    tries=$((tries + 1))
    sleep 0.5
    after=$(shown)
    if [ "$(comm -13 <(echo "$before") <(echo "$after") | wc -l)" -eq 0 ]; then
        shot "miss-$tries"
        # Late (the window was still being built) or lost: look again.
        sleep 2
        after=$(shown)
        if [ "$(comm -13 <(echo "$before") <(echo "$after") | wc -l)" -eq 0 ]; then
            misses=$((misses + 1))
            echo "lost $tries ($1, $key): no menu after 2.5 s; keyboard on '$(focus)'"
        else
            late=$((late + 1))
            echo "late $tries ($1, $key): the menu opened after more than 0.5 s"
        fi
    fi
    xdotool key Escape
    sleep 0.2
    xdotool key Escape
    sleep 0.3
}

# データリスト entries by their letters: 備品購入履歴, 備品区分, 廃棄備品リスト,
# 保管場所別リスト, 備品機能別リスト, 備品データ. (備品購入計画 is left out: the
# sample register has no plan file, and the message that says so rightly
# holds the keyboard.)
letters=(h l b k f d)
for ((i = 0; i < ${MENU_ROUNDS:-$rounds}; i++)); do
    l=${letters[$((i % ${#letters[@]}))]}
    xdotool key --clearmodifiers alt+d
    sleep 0.3
    xdotool key "$l"
    check "menu $l"
done
# The bar: 備品データ, 備品購入履歴, 備品区分 (left and width in twips).
buttons=("2400 1335" "5520 1455" "8760 1095")
for ((i = 0; i < rounds; i++)); do
    read -r left width <<<"${buttons[$((i % ${#buttons[@]}))]}"
    xdotool mousemove --window "$win" "$(bar_x "$left" "$width")" "$bar_y" click 1
    check "bar $left"
done
shot end
echo "$tries Alt keys pressed right after a list window opened; $late opened their menu late, $misses none"
echo "screenshots in $shots"
