#!/usr/bin/env bash
# One whole day of the service (zuzorazuvir --servis, no display) against the local servers: the
# SQL Server stand-in with three databases (64 MiB backups), the FTP and SMTP test servers. Prints
# the service process's own peak resident memory (VmHWM) over the day and the day's wall time from
# the backup time to the outcome line. Figures only; there is no pass or fail.
#
#   bench/hizmet-gunu.sh <build directory>
#   HIZMET_BENCH_MIB (default 64): bytes of each backup, in MiB.
set -euo pipefail
build=$(cd "${1:?kullanım: $0 <derleme klasörü>}" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
sunucular=$top/tests/support/sunucular
mib=${HIZMET_BENCH_MIB:-64}
for p in "$build/src/zuzorazuvir" "$build/tools/zuzorazuvir-kur" "$build/tests/support/tdsstandin/tdsstandin"; do
  [ -x "$p" ] || { echo "$p yok: önce derleyin (make build)" >&2; exit 1; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/hizmet-bench.XXXXXX")
export XDG_CONFIG_HOME=$tmp/.config
calisma=$tmp/calisma
mkdir -p "$calisma/yedek" "$tmp/ftp/web/musteri" "$tmp/posta"
# Every server reads this pipe and ends when it closes.
mkfifo "$tmp/girdi"
exec 3<>"$tmp/girdi"
pids=()
temizle() {
  exec 3>&-
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap temizle EXIT
kapi() { for _ in $(seq 100); do [ -s "$1" ] && { cat "$1"; return; }; sleep 0.1; done; echo "sunucu başlamadı: $1" >&2; exit 1; }
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -noenc -days 1 -subj /CN=localhost \
  -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" -keyout "$tmp/anahtar" -out "$tmp/sertifika" 2>/dev/null
"$build/tests/support/tdsstandin/tdsstandin" --port-file "$tmp/tds.port" --login sa --password P.1 \
  --db "Muhasebe=C:\\M.mdf" --db "Stok=C:\\S.mdf" --db "Musteri=C:\\U.mdf" --backup-size $((mib * 1048576)) \
  --exit-on-stdin-eof <&3 >"$tmp/tds.out" 2>&1 &
pids+=($!)
/usr/bin/python3 -B "$sunucular/ftpsunucu.py" --port-file "$tmp/ftp.port" --user musteri --password B.1 --home "$tmp/ftp" \
  <&3 >"$tmp/ftp.out" 2>&1 &
pids+=($!)
/usr/bin/python3 -B "$sunucular/smtpsunucu.py" --port-file "$tmp/smtp.port" --dir "$tmp/posta" --tls-cert "$tmp/sertifika" \
  --tls-key "$tmp/anahtar" <&3 >"$tmp/smtp.out" 2>&1 &
pids+=($!)
tds=$(kapi "$tmp/tds.port"); ftp=$(kapi "$tmp/ftp.port"); smtp=$(kapi "$tmp/smtp.port")
surucu=FreeTDS
odbcinst -q -d -n FreeTDS >/dev/null 2>&1 || surucu=$(ls /usr/lib/*/odbc/libtdsodbc.so | head -1)
printf 'P.1\nB.1\n' | "$build/tools/zuzorazuvir-kur" "$calisma" PostaSunucu=localhost "PostaPort=$smtp" \
  PostaKullanici=yedek@orvel.example "GuvenilirCA=$tmp/sertifika" "OdbcSurucu=$surucu" FtpTls=yok \
  "SQLSunucu=127.0.0.1,$tds" SQLKullanici=sa --parola-oku SQLParola FtpSunucu=localhost "FtpPort=$ftp" FtpKullanici=musteri \
  --parola-oku FtpParola "YedekYol=$calisma/yedek" EPosta=patron@musteri.example \
  --veritabani Muhasebe --veritabani Stok --veritabani Musteri >/dev/null
saat=$(date -d '+4 seconds' +%H:%M:%S)
/usr/bin/python3 - "$calisma/ZuzorAzuvir.mdb" "$saat" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.execute("UPDATE Ayarlar SET YedekSaat=?, HaftaSonu=?", (sys.argv[2], sys.argv[2]))
c.commit()
PY
cd "$calisma"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$build/src/zuzorazuvir" --servis --klasor "$calisma" 2>"$tmp/journal" >/dev/null &
hizmet=$!
pids+=($hizmet)
bas=$(date -d "$saat" +%s)
for _ in $(seq 600); do
  grep -q "Gün \(eksik \)\?tamamlandı" "$tmp/journal" && break
  sleep 0.5
done
bit=$(date +%s)
hwm=$(awk '/VmHWM/ {print $2}' "/proc/$hizmet/status")
rss=$(awk '/VmRSS/ {print $2}' "/proc/$hizmet/status")
grep -q "Gün tamamlandı" "$tmp/journal" || { echo "gün tamamlanmadı:"; cat "$tmp/journal"; exit 1; }
printf 'a service day, 3 databases of %d MiB each: %d s from the backup time to the outcome line\n' "$mib" $((bit - bas))
printf 'the service process: peak resident memory %.1f MiB over the day, %.1f MiB at its end\n' \
  "$(echo "$hwm / 1024" | bc -l)" "$(echo "$rss / 1024" | bc -l)"
