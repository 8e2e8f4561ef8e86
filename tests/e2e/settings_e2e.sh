#!/usr/bin/env bash
# End-to-end: a portable copy of the real program is started, its tab, equation and window
# size are changed, "save settings on exit" is ticked and it is quit with Ctrl+Q; started
# again it comes back as it was left. Help > Help (F1) opens the help window, whose "Open in
# browser" hands the page to the desktop's browser, here a stub on the PATH that records it.
# usage: settings_e2e.sh KALEIDRA KALEIDRA-RENDER WORK-FOLDER (run by run_e2e.sh)
set -u
kaleidra=$1
work=$3
fail() {
  echo "FAIL: $*"
  xwd -root -silent 2>/dev/null | convert xwd:- "$work/failure.png" 2>/dev/null
  exit 1
}

program="$work/program"
mkdir -p "$program" "$work/bin" "$work/config" "$work/data"
cp "$kaleidra" "$program/"
cp -r "$(dirname "$kaleidra")/help" "$program/" || fail "the build has no help folder"
cat >"$work/bin/xdg-open" <<STUB
#!/bin/sh
echo "\$1" >> "$work/opened.txt"
STUB
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
unset BROWSER

# Waits (a minute at most) for a shown window of that title and prints its id.
shown() {
  timeout 60 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n1
}
# Polls (a minute at most) until the command succeeds.
eventually() {
  for _ in $(seq 600); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
gone() { ! kill -0 "$pid" 2>/dev/null; }
pid=
start() {
  "$program/kaleidra" >>"$work/kaleidra.log" 2>&1 &
  pid=$!
  window=$(shown '^Kaleidra$')
  [[ -n "$window" ]] || fail "the window did not appear"
  # Focused, the window has had its first activation before any later event reaches it.
  xdotool windowfocus --sync "$window"
}
quit() {
  xdotool windowfocus --sync "$window"
  xdotool key ctrl+q
  eventually gone && return 0
  kill "$pid"
  fail "Ctrl+Q did not close the program"
}
# The design positions below are scaled by the screen's 96 pixels per inch (0.8).
start
xdotool windowsize --sync "$window" 1000 700
xdotool mousemove --window "$window" 908 30 click 1 # the Palette tab
# A menu opened by its key takes the keys that follow it.
xdotool key --delay 100 alt+e Down Return # Equation > KAM Torus
xdotool key --delay 100 alt+t Down Return # Tools > Options... (below Palette Editor...)
options=$(shown '^Options$')
[[ -n "$options" ]] || fail "the Options dialog did not open"
xdotool windowfocus --sync "$options"
xdotool mousemove --window "$options" 221 68 click 1 # save settings on exit
xdotool mousemove --window "$options" 152 208 click 1 # OK
quit

settings="$program/Kaleidra.ini"
[[ -f "$settings" ]] || fail "no settings file beside the program"
for line in procedureIndex=6 tabSheet=TabSheet3 width=1000 height=700 saveSettings=True; do
  grep -q "^$line"$'\r'"\?$" "$settings" || fail "the settings file lacks $line"
done
[[ -z "$(ls -A "$work/config")" ]] || fail "a writable program folder keeps its settings beside it"

start
geometry() { xdotool getwindowgeometry "$window" | grep Geometry; }
cameBack() { [[ "$(geometry)" == *1000x700* ]]; }
eventually cameBack || fail "the window came back as $(geometry)"
xdotool key F1
help=$(shown "^Kaleidra Help$")
[[ -n "$help" ]] || fail "Help did not open the help window"
[[ ! -s "$work/opened.txt" ]] || fail "Help opened a browser before it was asked to"
xdotool windowfocus --sync "$help" key alt+o
eventually test -s "$work/opened.txt" || fail "Open in browser did not open a browser"
grep -q "^file://$program/help/index.html$" "$work/opened.txt" ||
  fail "Help opened $(cat "$work/opened.txt")"
# Written again at this close, the file shows the state the second run started in.
quit
for line in procedureIndex=6 tabSheet=TabSheet3 width=1000; do
  grep -q "^$line"$'\r'"\?$" "$settings" || fail "the second run did not come back with $line"
done
echo "PASS"
