#!/usr/bin/env bash
# Archive writer: throughput, archive size and peak memory against `zip -6` and `pigz -K -p 2 -6`
# on backup-like data, plain and encrypted (WinZip AES, checked by 7-Zip), then a sparse source over
# 4 GiB through Zip64, plain (checked by Info-ZIP's unzip) and encrypted (checked by 7-Zip).
# Prints figures only; there is no pass or fail.
#
#   bench/ziple.sh <build directory>
#   ZIPLE_BENCH_MIB (default 1024): size of the data; ZIPLE_BENCH_TEKRAR (default 3): runs per tool,
#   interleaved, the fastest kept (other work on the machine only ever slows a run down).
set -euo pipefail

build=$(cd "${1:?kullanım: $0 <derleme klasörü>}" && pwd)
arac=$build/tests/support/zipbench/zuzor-zipbench
[ -x "$arac" ] || { echo "$arac yok: önce derleyin" >&2; exit 1; }
for p in zip unzip pigz 7z /usr/bin/time /usr/bin/python3; do
  command -v "$p" >/dev/null || { echo "$p yok (scripts/install-deps)" >&2; exit 1; }
done
mib=${ZIPLE_BENCH_MIB:-1024}
tekrar=${ZIPLE_BENCH_TEKRAR:-3}
parola=bench.Parola-1 # a stand-in: the benchmark encrypts nothing of anyone's

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ziple-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
kaynak=$tmp/Müşteri_05_03_2025vRD.BAK

echo "== ${mib} MiB yedek benzeri veri üretiliyor"
"$arac" uret "$kaynak" "$mib"
cat "$kaynak" >/dev/null # into the page cache: every tool then reads from memory
boy=$(stat -c %s "$kaynak")

# One timed run: olc <name> <archive> <command...>; keeps the best time and the largest RSS.
declare -A sure rss arsivBoyu
olc() {
  local ad=$1 arsiv=$2; shift 2
  rm -f "$arsiv"
  sync
  /usr/bin/time -f '%e %M' -o "$tmp/zaman" "$@"
  local s m
  read -r s m <"$tmp/zaman"
  if [ -z "${sure[$ad]:-}" ] || awk -v a="$s" -v b="${sure[$ad]}" 'BEGIN{exit !(a<b)}'; then sure[$ad]=$s; fi
  if [ -z "${rss[$ad]:-}" ] || [ "$m" -gt "${rss[$ad]}" ]; then rss[$ad]=$m; fi
  arsivBoyu[$ad]=$(stat -c %s "$arsiv")
}

echo "== her araç $tekrar kez, sırayla (çekirdek: $(nproc))"
for ((i = 1; i <= tekrar; i++)); do
  olc ziple "$tmp/ziple.zip" "$arac" ziple "$kaynak" "$tmp/ziple.zip"
  olc zipleAes "$tmp/aes.zip" "$arac" ziple "$kaynak" "$tmp/aes.zip" "$parola"
  olc pigz "$tmp/pigz.zip" sh -c 'exec pigz -K -p 2 -6 -c "$1" >"$2"' _ "$kaynak" "$tmp/pigz.zip"
  # Ziple flushes its archive to disk before naming it; this row pays the same.
  olc pigzSync "$tmp/pigz.zip" sh -c 'pigz -K -p 2 -6 -c "$1" >"$2" && sync "$2"' _ "$kaynak" "$tmp/pigz.zip"
  olc zip "$tmp/zip.zip" zip -6 -q -j "$tmp/zip.zip" "$kaynak"
done
unzip -tq "$tmp/ziple.zip" >/dev/null && dogru="unzip -t: tamam" || dogru="unzip -t: HATA"
7z t -p"$parola" "$tmp/aes.zip" >/dev/null && aesDogru="7z t (AES): tamam" || aesDogru="7z t (AES): HATA"

printf '\n%-26s %10s %10s %14s %8s %12s\n' araç "süre (s)" "MB/s" "arşiv (bayt)" oran "en çok RSS"
for ad in ziple zipleAes pigz pigzSync zip; do
  case $ad in
    ziple) etiket="Ziple (fsync ile)" ;;
    zipleAes) etiket="Ziple AES-256 (fsync ile)" ;;
    pigz) etiket="pigz -K -p 2 -6" ;;
    pigzSync) etiket="pigz -K -p 2 -6 + sync" ;;
    zip) etiket="zip -6" ;;
  esac
  awk -v e="$etiket" -v s="${sure[$ad]}" -v b="$boy" -v a="${arsivBoyu[$ad]}" -v m="${rss[$ad]}" \
    'BEGIN{printf "%-26s %10.2f %10.1f %14d %7.1f%% %9.1f MiB\n", e, s, b/1e6/s, a, 100*a/b, m/1024}'
done
awk -v z="${sure[ziple]}" -v p="${sure[pigz]}" -v ps="${sure[pigzSync]}" -v az="${arsivBoyu[ziple]}" \
  -v ap="${arsivBoyu[zip]}" \
  'BEGIN{printf "\nhız Ziple/pigz: %.3f (Ziple/pigz+sync: %.3f)   boyut Ziple/zip: %.4f\n", p/z, ps/z, az/ap}'
awk -v z="${sure[ziple]}" -v a="${sure[zipleAes]}" \
  'BEGIN{printf "şifrelemenin bedeli: süre %+.1f%% (AES %.2f s, şifresiz %.2f s)\n", 100*(a-z)/z, a, z}'
echo "$dogru"
echo "$aesDogru"

echo
echo "== Zip64: 4 GiB üstü seyrek kaynak"
buyuk=$tmp/Büyük_05_03_2025vRD.BAK
rm -f "$kaynak" "$tmp"/*.zip
truncate -s 4097M "$buyuk"
printf 'SON' | dd of="$buyuk" bs=1 seek=$((4097 * 1024 * 1024 - 3)) conv=notrunc status=none
/usr/bin/time -f '%e %M' -o "$tmp/zaman" "$arac" ziple "$buyuk" "$tmp/buyuk.zip"
read -r s m <"$tmp/zaman"
echo "paketleme: $s s, en çok RSS $((m / 1024)) MiB, arşiv $(stat -c %s "$tmp/buyuk.zip") bayt"
if unzip -tq "$tmp/buyuk.zip" >/dev/null; then echo "unzip -t: tamam"; else echo "unzip -t: HATA"; fi
/usr/bin/python3 - "$tmp/buyuk.zip" <<'PY'
import struct, sys, zipfile
yol = sys.argv[1]
with zipfile.ZipFile(yol) as z:
    g, = z.infolist()
with open(yol, 'rb') as f:
    bas = f.read(30)
    ad_boyu, ek_boyu = struct.unpack('<HH', bas[26:30])
    f.seek(30 + ad_boyu)
    ek = f.read(ek_boyu)
sikismis, acik = struct.unpack('<II', bas[18:26])
kimlik, _, ek_acik, ek_sikismis = struct.unpack('<HHQQ', ek[:20])
yerel_tamam = (sikismis, acik, kimlik) == (0xFFFFFFFF, 0xFFFFFFFF, 1) \
    and (ek_acik, ek_sikismis) == (g.file_size, g.compress_size)
print(f"zipfile: ad {g.filename}, boy {g.file_size}, sıkışmış {g.compress_size}, "
      f"çıkarma sürümü {g.extract_version}, yerel başlık Zip64 alanı {'tamam' if yerel_tamam else 'HATALI'}")
PY
rm -f "$tmp/buyuk.zip"
/usr/bin/time -f '%e %M' -o "$tmp/zaman" "$arac" ziple "$buyuk" "$tmp/buyuk-aes.zip" "$parola"
read -r s m <"$tmp/zaman"
echo "AES ile paketleme: $s s, en çok RSS $((m / 1024)) MiB, arşiv $(stat -c %s "$tmp/buyuk-aes.zip") bayt"
if 7z t -p"$parola" "$tmp/buyuk-aes.zip" >/dev/null; then echo "7z t (AES, Zip64): tamam"; else echo "7z t (AES, Zip64): HATA"; fi
