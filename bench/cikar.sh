#!/usr/bin/env bash
# Archive extraction: time and peak memory of taking a backup back out of its archive, against
# Info-ZIP's `unzip -p` (plain) and 7-Zip (WinZip AES), on backup-like data packed by Ziple. Every
# output is compared with the source. Ours flushes the file to disk before naming it; the rows with
# "+ sync" show the reference tools paying the same. Prints figures only; there is no pass or fail.
#
#   bench/cikar.sh <build directory>
#   CIKAR_BENCH_MIB (default 1024): size of the data; CIKAR_BENCH_TEKRAR (default 3): runs per tool,
#   interleaved, the fastest kept (other work on the machine only ever slows a run down).
set -euo pipefail

build=$(cd "${1:?kullanım: $0 <derleme klasörü>}" && pwd)
arac=$build/tests/support/zipbench/zuzor-zipbench
[ -x "$arac" ] || { echo "$arac yok: önce derleyin" >&2; exit 1; }
for p in unzip 7z cmp /usr/bin/time; do
  command -v "$p" >/dev/null || { echo "$p yok (scripts/install-deps)" >&2; exit 1; }
done
mib=${CIKAR_BENCH_MIB:-1024}
tekrar=${CIKAR_BENCH_TEKRAR:-3}
parola=bench.Parola-1 # a stand-in: the benchmark encrypts nothing of anyone's
export LC_ALL=C.UTF-8 # 7-Zip writes the entry's name as UTF-8

tmp=$(mktemp -d "${TMPDIR:-/tmp}/cikar-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
ad=Müşteri_05_03_2025vRD.BAK
kaynak=$tmp/$ad
cikan=$tmp/cikan
mkdir "$cikan"

echo "== ${mib} MiB yedek benzeri veri üretiliyor, Ziple ile paketleniyor (şifresiz ve AES)"
"$arac" uret "$kaynak" "$mib"
"$arac" ziple "$kaynak" "$tmp/duz.zip"
"$arac" ziple "$kaynak" "$tmp/aes.zip" "$parola"
cat "$tmp/duz.zip" "$tmp/aes.zip" >/dev/null # into the page cache: every tool then reads from memory
boy=$(stat -c %s "$kaynak")

# One timed run: olc <name> <command...>; the output folder starts empty and every earlier write is
# on disk, so no run pays for another's. Keeps the best time and the largest RSS.
declare -A sure rss
olc() {
  local ad=$1; shift
  rm -rf "${cikan:?}"/* "$cikan"/.[!.]* 2>/dev/null || true
  sync
  /usr/bin/time -f '%e %M' -o "$tmp/zaman" "$@"
  local s m
  read -r s m <"$tmp/zaman"
  if [ -z "${sure[$ad]:-}" ] || awk -v a="$s" -v b="${sure[$ad]}" 'BEGIN{exit !(a<b)}'; then sure[$ad]=$s; fi
  if [ -z "${rss[$ad]:-}" ] || [ "$m" -gt "${rss[$ad]}" ]; then rss[$ad]=$m; fi
}

# After a tool's last run: its output against the source.
declare -A ayni
dogrula() {
  if cmp -s "$kaynak" "$2"; then ayni[$1]=aynı; else ayni[$1]=FARKLI; fi
}

echo "== her araç $tekrar kez, sırayla (çekirdek: $(nproc))"
for ((i = 1; i <= tekrar; i++)); do
  olc cikar "$arac" cikar "$tmp/duz.zip" "$cikan/$ad"
  ((i < tekrar)) || dogrula cikar "$cikan/$ad"
  olc unzip sh -c 'exec unzip -p "$1" >"$2"' _ "$tmp/duz.zip" "$cikan/$ad"
  ((i < tekrar)) || dogrula unzip "$cikan/$ad"
  olc unzipSync sh -c 'unzip -p "$1" >"$2" && sync "$2"' _ "$tmp/duz.zip" "$cikan/$ad"
  ((i < tekrar)) || dogrula unzipSync "$cikan/$ad"
  olc cikarAes "$arac" cikar "$tmp/aes.zip" "$cikan/$ad" "$parola"
  ((i < tekrar)) || dogrula cikarAes "$cikan/$ad"
  olc yedizip 7z x -y -bso0 -bsp0 -p"$parola" -o"$cikan" "$tmp/aes.zip"
  ((i < tekrar)) || dogrula yedizip "$cikan/$ad"
  olc yedizipSync sh -c '7z x -y -bso0 -bsp0 -p"$1" -o"$2" "$3" && sync "$2/$4"' _ "$parola" "$cikan" "$tmp/aes.zip" "$ad"
  ((i < tekrar)) || dogrula yedizipSync "$cikan/$ad"
done

printf '\n%-28s %10s %10s %12s %10s\n' araç "süre (s)" "MB/s" "en çok RSS" çıktı
for ad in cikar unzip unzipSync cikarAes yedizip yedizipSync; do
  case $ad in
    cikar) etiket="Cikar (fsync ile)" ;;
    unzip) etiket="unzip -p" ;;
    unzipSync) etiket="unzip -p + sync" ;;
    cikarAes) etiket="Cikar AES-256 (fsync ile)" ;;
    yedizip) etiket="7z x (AES-256)" ;;
    yedizipSync) etiket="7z x (AES-256) + sync" ;;
  esac
  awk -v e="$etiket" -v s="${sure[$ad]}" -v b="$boy" -v m="${rss[$ad]}" -v c="${ayni[$ad]}" \
    'BEGIN{printf "%-28s %10.2f %10.1f %8.1f MiB %10s\n", e, s, b/1e6/s, m/1024, c}'
done
echo
echo "oran = başvuru aracının süresi / Cikar'ın süresi (1 ve üstü: Cikar daha hızlı)"
awk -v c="${sure[cikar]}" -v u="${sure[unzip]}" -v us="${sure[unzipSync]}" \
  'BEGIN{printf "şifresiz: unzip -p / Cikar: %.3f   (unzip -p + sync / Cikar: %.3f)\n", u/c, us/c}'
awk -v c="${sure[cikarAes]}" -v z="${sure[yedizip]}" -v zs="${sure[yedizipSync]}" \
  'BEGIN{printf "AES:      7z x / Cikar:      %.3f   (7z x + sync / Cikar:      %.3f)\n", z/c, zs/c}'
