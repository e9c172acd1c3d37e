#!/usr/bin/env bash
# Cloud upload: throughput of one archive sent through the program's FTP connection beside
# `curl -T` of the same file to the same local server (pyftpdlib), and the program's peak memory
# during the upload. Prints figures only; there is no pass or fail.
#
#   bench/yukleme.sh <build directory>
#   YUKLEME_BENCH_MIB (default 1024): size of the archive; YUKLEME_BENCH_TEKRAR (default 3): runs per
#   tool, interleaved, the fastest kept.
set -euo pipefail

build=$(cd "${1:?kullanım: $0 <derleme klasörü>}" && pwd)
kaynaklar=$(cd "$(dirname "$0")/.." && pwd)
arac=$build/tests/support/yuklemebench/zuzor-yuklemebench
[ -x "$arac" ] || { echo "$arac yok: önce derleyin" >&2; exit 1; }
for p in curl /usr/bin/time /usr/bin/python3; do
  command -v "$p" >/dev/null || { echo "$p yok (scripts/install-deps)" >&2; exit 1; }
done
mib=${YUKLEME_BENCH_MIB:-1024}
tekrar=${YUKLEME_BENCH_TEKRAR:-3}
kullanici=bench
parola=Bench.Parola1

tmp=$(mktemp -d "${TMPDIR:-/tmp}/yukleme-bench.XXXXXX")
sunucu=
temizle() {
  if [ -n "$sunucu" ]; then
    exec 3>&-
    kill "$sunucu" 2>/dev/null || true
    wait "$sunucu" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap temizle EXIT

arsiv=$tmp/Muhasebe_14_12_2026vRD.DLL
echo "== ${mib} MiB arşiv üretiliyor"
head -c "$((mib * 1024 * 1024))" /dev/urandom >"$arsiv"
boy=$(stat -c %s "$arsiv")

mkdir -p "$tmp/kok/web/$kullanici"
# The server ends when its standard input closes: it reads a pipe this script holds open.
mkfifo "$tmp/girdi"
/usr/bin/python3 "$kaynaklar/tests/support/sunucular/ftpsunucu.py" \
  --port-file "$tmp/port" --user "$kullanici" --password "$parola" --home "$tmp/kok" \
  <"$tmp/girdi" >"$tmp/sunucu.out" 2>&1 &
sunucu=$!
exec 3>"$tmp/girdi"
for _ in $(seq 100); do [ -s "$tmp/port" ] && break; sleep 0.1; done
port=$(cat "$tmp/port")

declare -A en
kaydet() { # kaydet <ad> <saniye>
  if [ -z "${en[$1]:-}" ] || awk -v a="$2" -v b="${en[$1]}" 'BEGIN{exit !(a<b)}'; then en[$1]=$2; fi
}
rss=0
for _ in $(seq "$tekrar"); do
  rm -f "$tmp/kok/web/$kullanici/"*
  s=$(curl -sS -T "$arsiv" --user "$kullanici:$parola" -w '%{time_total}' -o /dev/null \
        "ftp://127.0.0.1:$port/web/$kullanici/curl.bin")
  kaydet curl "$s"
  [ "$(stat -c %s "$tmp/kok/web/$kullanici/curl.bin")" = "$boy" ] || { echo "curl eksik gönderdi" >&2; exit 1; }
  rm -f "$tmp/kok/web/$kullanici/"*
  read -r s m < <("$arac" "$port" "$kullanici" "$parola" "$arsiv")
  kaydet program "$s"
  if [ "$m" -gt "$rss" ]; then rss=$m; fi
  cmp -s "$arsiv" "$tmp/kok/web/$kullanici/$(basename "$arsiv")" || { echo "program eksik gönderdi" >&2; exit 1; }
done

hiz() { awk -v b="$boy" -v s="$1" 'BEGIN{printf "%.1f", b / 1048576 / s}'; }
echo "== Bulut gönderimi: $mib MiB, yerel FTP sunucusu (pyftpdlib), en iyi $tekrar deneme"
printf '%-10s %8s s %8s MiB/s\n' curl "${en[curl]}" "$(hiz "${en[curl]}")"
printf '%-10s %8s s %8s MiB/s\n' program "${en[program]}" "$(hiz "${en[program]}")"
awk -v p="${en[program]}" -v c="${en[curl]}" 'BEGIN{printf "program / curl hızı: %.2f (hedef en az 0.95)\n", c / p}'
awk -v m="$rss" 'BEGIN{printf "programın en yüksek belleği gönderim boyunca: %.1f MiB (hedef 64 MiB altı)\n", m / 1024}'
