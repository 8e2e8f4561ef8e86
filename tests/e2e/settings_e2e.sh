#!/usr/bin/env bash
# End-to-end: a portable copy of the real program is started, its tab, equation and window
# size are changed, "save settings on exit" is ticked and it is quit with Ctrl+Q; started
# again it comes back as it was left. Help > Help (F1) opens the help document's address
# through the desktop's browser, here a stub on the PATH that records it.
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

pid=
start() {
  "$program/kaleidra" >>"$work/kaleidra.log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Kaleidra$' 2>/dev/null | head -n1)
    [[ -n "$window" ]] && break
    sleep 0.1
  done
  [[ -n "$window" ]] || fail "the window did not appear"
  sleep 1.5 # the first draw
  xdotool windowfocus "$window"
}
quit() {
  xdotool windowfocus "$window"
  xdotool key ctrl+q
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill "$pid"
  fail "Ctrl+Q did not close the program"
}
# The design positions below are scaled by the screen's 96 pixels per inch (0.8).
start
xdotool windowsize "$window" 1000 700
sleep 0.5
xdotool mousemove --window "$window" 908 30 click 1 # the Palette tab
xdotool key alt+e
sleep 0.5
xdotool key Down Return # Equation > KAM Torus
sleep 1
xdotool key alt+t
sleep 0.5
xdotool key Down Return # Tools > Options... (below Palette Editor...)
options=
for _ in $(seq 50); do # a busy machine can take a while to show it
  options=$(xdotool search --name '^Options$' 2>/dev/null | head -n1)
  [[ -n "$options" ]] && break
  sleep 0.1
done
[[ -n "$options" ]] || fail "the Options dialog did not open"
sleep 0.3 # laid out and shown
xdotool mousemove --window "$options" 221 68 click 1 # save settings on exit
sleep 0.3
xdotool mousemove --window "$options" 152 208 click 1 # OK
sleep 0.3
quit

settings="$program/Kaleidra.ini"
[[ -f "$settings" ]] || fail "no settings file beside the program"
for line in procedureIndex=6 tabSheet=TabSheet3 width=1000 height=700 saveSettings=True; do
  grep -q "^$line"$'\r'"\?$" "$settings" || fail "the settings file lacks $line"
done
[[ -z "$(ls -A "$work/config")" ]] || fail "a writable program folder keeps its settings beside it"

start
geometry=$(xdotool getwindowgeometry "$window" | grep Geometry)
[[ "$geometry" == *1000x700* ]] || fail "the window came back as $geometry"
xdotool key F1
for _ in $(seq 50); do
  [[ -s "$work/opened.txt" ]] && break
  sleep 0.1
done
[[ -s "$work/opened.txt" ]] || fail "Help did not open a browser"
grep -q "^file://$program/help/index.html$" "$work/opened.txt" ||
  fail "Help opened $(cat "$work/opened.txt")"
# Written again at this close, the file shows the state the second run started in.
quit
for line in procedureIndex=6 tabSheet=TabSheet3 width=1000; do
  grep -q "^$line"$'\r'"\?$" "$settings" || fail "the second run did not come back with $line"
done
echo "PASS"
