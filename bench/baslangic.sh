#!/usr/bin/env bash
# Start-up and idle figures of the program under Xvfb with a tray host: time from start to the main
# window shown (less the splash's fixed 800 ms), resident memory after start, CPU time over 60 idle s.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
[[ "$build" = /* ]] || build="$top/$build"
idle=${BOSTA_SANIYE:-60}
work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/.config"
"$build/tools/zuzorazuvir-kur" "$work" >/dev/null
/usr/bin/python3 - "$work/ZuzorAzuvir.mdb" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.execute("UPDATE Ayarlar SET YedekSaat='02:30:00'")
c.executemany("INSERT INTO Islemler (SQLDB, Aciklama) VALUES (?, ?)", [(f"DB{i}", f"DB{i}") for i in range(50)])
c.commit()
PY
disp=:$((90 + RANDOM % 100))
Xvfb "$disp" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() { kill "${app:-}" "${tray:-}" "$xvfb" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export DISPLAY=$disp
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
trayer --edge bottom --align right --widthtype request --height 24 >/dev/null 2>&1 &
tray=$!
sleep 0.5
cd "$work"
start=$(date +%s%N)
"$build/src/zuzorazuvir" >/dev/null 2>&1 &
app=$!
shown=""
for _ in $(seq 1000); do
  if xwininfo -name "vRD 2.5 |  www.zuzorazuvir.example " 2>/dev/null | grep -q 'IsViewable'; then
    shown=$(date +%s%N); break
  fi
  sleep 0.01
done
[ -n "$shown" ] || { echo "main window never appeared"; exit 1; }
ms=$(( (shown - start) / 1000000 ))
sleep 3
rss=$(awk '/VmRSS/ {print $2}' "/proc/$app/status")
hz=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$app/stat"; }
c0=$(cpu)
sleep "$idle"
c1=$(cpu)
printf 'start to main window shown: %d ms (%d ms without the 800 ms splash pause)\n' "$ms" $((ms - 800))
printf 'resident memory after start: %.1f MiB\n' "$(echo "$rss / 1024" | bc -l)"
printf 'CPU time over %d idle seconds: %.2f s (%.2f%% of one core)\n' "$idle" \
  "$(echo "($c1 - $c0) / $hz" | bc -l)" "$(echo "($c1 - $c0) * 100 / $hz / $idle" | bc -l)"
