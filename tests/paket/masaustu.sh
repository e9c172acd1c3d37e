#!/usr/bin/env bash
# Run by paket.sh under tests/support/x11/masaustunde (Xvfb and openbox): a tray host beside the
# window manager, then the installed program in the prepared folder. Its main window must come up
# with the caption given, its icon must be embedded in the tray host, and it must end when asked.
#   masaustu.sh <working folder> <caption's beginning> <folder for the program's output>
set -u
calisma=$1 baslik=$2 kayit=$3
app="" tray=""
bitir() {
  [ -n "$app" ] && kill -KILL "$app" 2>/dev/null
  [ -n "$tray" ] && kill "$tray" 2>/dev/null
  wait 2>/dev/null
}
trap bitir EXIT
fail() { echo "FAIL: $*"; exit 1; }

trayer --edge bottom --align right --widthtype request --height 24 --transparent false >/dev/null 2>&1 &
tray=$!
for _ in $(seq 100); do
  xdotool search --class trayer >/dev/null 2>&1 && break
  sleep 0.05
done

cd "$calisma" || fail "no working folder"
/usr/bin/zuzorazuvir >"$kayit/program.out" 2>&1 &
app=$!

# The window manager's list by caption, then the X server's word that it is on the screen.
pencere=""
for _ in $(seq 200); do
  pencere=$(wmctrl -l | grep -F -- "$baslik" | awk '{print $1; exit}')
  [ -n "$pencere" ] && xwininfo -id "$pencere" 2>/dev/null | grep -q 'Map State: IsViewable' && break
  pencere=""
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
[ -n "$pencere" ] || { wmctrl -l; fail "no visible main window captioned '$baslik'"; }

# The tray icon: a window of the program's class inside the tray host's.
simge=""
for _ in $(seq 100); do
  for w in $(xdotool search --class trayer 2>/dev/null); do
    xwininfo -tree -id "$w" 2>/dev/null | grep -q '("zuzorazuvir" "zuzorazuvir")' && simge=$w
  done
  [ -n "$simge" ] && break
  sleep 0.1
done
[ -n "$simge" ] || { xwininfo -root -tree; fail "no tray icon embedded in trayer"; }

# Asked to end as a session's end asks: it must go within ten seconds.
kill -TERM "$app"
for _ in $(seq 100); do
  durum=$(awk '{print $3}' "/proc/$app/stat" 2>/dev/null)
  [ -z "$durum" ] || [ "$durum" = Z ] && break
  sleep 0.1
done
[ -z "$durum" ] || [ "$durum" = Z ] || fail "the program did not end within ten seconds of SIGTERM"
wait "$app"
kod=$?
app=""
echo "main window $pencere and tray icon in $simge seen; the program ended ($kod)"
