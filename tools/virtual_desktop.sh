# The set-up the tools that try the real program by hand share, sourced by
# them (not run): the packages, the build, a virtual X display, a throw-away
# register of 300 sample items in a temporary program folder, and the
# program started on it. The tool sets `tool` (its own path) and `packages`
# (the commands it needs and their Debian packages, as "command:package")
# before sourcing, may set `register` (the sample register's items and
# unlisted names, as tools/sample_register.cpp takes them; "300" unless set),
# and passes its arguments:
#
#   tool=$0; packages="xdotool:xdotool import:imagemagick"
#   . "$(dirname "$0")/virtual_desktop.sh" "$@"
#
# Outside the display it installs what is missing, builds what is missing
# and runs the tool again inside xvfb-run. Inside it starts a window manager
# first when `window_manager` names one, then the program, and gives the
# tool $shots, $tmp, $pid, shot <name> (the whole screen into $shots, named
# in $taken) and focus (the window that has the X keyboard). Everything is
# removed at the end.
set -u

if [ "${1:-}" = "--inside" ]; then
    shift
    inside=1
else
    inside=0
fi
shots=${1:?usage: $tool <screenshot folder> [build folder]}
here=$(cd "$(dirname "$tool")/.." && pwd)
build=${2:-$here/build}

if [ $inside = 0 ]; then
    missing=""
    for need in xvfb-run:xvfb $packages; do
        command -v "${need%%:*}" >/dev/null || missing="$missing ${need#*:}"
    done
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
    # A school office's screen.
    exec xvfb-run -a -s "-screen 0 1366x768x24" "$tool" --inside "$shots" "$build"
fi

# ---- inside the virtual display
tmp=$(mktemp -d)
prog=$tmp/program
mkdir -p "$prog" "$tmp/config" "$tmp/runtime" "$tmp/home"
chmod 700 "$tmp/runtime"
"$build/zemlo_sample_register" "$prog" ${register:-300} >/dev/null || exit 1
# The program's folder is its executable's: the register lies beside it.
cp "$build/zemlo2" "$prog/zemlo2"
export XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/runtime HOME=$tmp/home
export QT_QPA_PLATFORM=xcb

wm=""
if [ -n "${window_manager:-}" ]; then
    "$window_manager" >"$tmp/window_manager.log" 2>&1 &
    wm=$!
    sleep 1
fi
"$prog/zemlo2" >"$tmp/program.log" 2>&1 &
pid=$!
finish() {
    kill "$pid" $wm 2>/dev/null
    wait "$pid" $wm 2>/dev/null
    rm -rf "$tmp"
}
trap finish EXIT

step=0
shot() {  # shot <name>: the whole screen into the folder, named in $taken
    step=$((step + 1))
    taken=$(printf '%s/%02d-%s.png' "$shots" "$step" "$1")
    import -window root "$taken"
}
focus() {  # the name of the window that has the X keyboard focus
    xdotool getwindowfocus getwindowname 2>/dev/null || echo "(none)"
}

# A busy machine may take a while to bring the display and the program up.
for wait in $(seq 60); do
    xdotool search --onlyvisible --name 'ゼムロ' >/dev/null 2>&1 && break
    if [ "$wait" = 60 ] || ! kill -0 "$pid" 2>/dev/null; then
        echo "the program did not show its window" >&2
        cat "$tmp/program.log" >&2
        exit 1
    fi
    sleep 1
done
