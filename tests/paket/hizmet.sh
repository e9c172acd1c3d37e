#!/usr/bin/env bash
# The installed package's service, as an administrator of a server without a desktop meets it: the
# user, the folders and the unit the package made; the service's folder prepared with
# "zuzorazuvir-kur --servis-klasoru"; one day run by the service against local servers (the SQL Server
# stand-in writing its backup files as SQL Server's account would, through the service's group);
# "zuzorazuvir --durum" asked by root; SIGTERM. Where systemd runs, systemctl starts the unit;
# elsewhere its command runs as the unit would have it (its user, folder, umask and environment).
# Run as root by paket.sh, with the package installed.
#   hizmet.sh <build dir> <source dir>
set -euo pipefail
build=$1
top=$2
tds=$build/tests/support/tdsstandin/tdsstandin
sunucular=$top/tests/support/sunucular
kullanici=zuzorazuvir
calisma=/var/lib/zuzorazuvir
yedek=/var/backups/zuzorazuvir
birim=/usr/lib/systemd/system/zuzorazuvir.service

fail() { echo "FAIL (hizmet): $*"; exit 1; }
kip() { stat -c '%a %U %G' "$1"; }

tmp=$(mktemp -d)
# The certificate the service trusts, where its user can read it.
ca=$(mktemp -d)
chmod 755 "$ca"
mkfifo "$tmp/girdi"
exec 3<>"$tmp/girdi"
pids=()
hizmetPid=""
systemdIle=0
[ -d /run/systemd/system ] && systemdIle=1
temizle() {
  local kod=$?
  if [ "$systemdIle" = 1 ]; then
    systemctl stop zuzorazuvir.service >/dev/null 2>&1 || true
  elif [ -n "$hizmetPid" ]; then
    kill "$hizmetPid" 2>/dev/null || true
  fi
  exec 3>&-
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp" "$ca"
  exit "$kod"
}
trap temizle EXIT

# What the package made.
getent passwd "$kullanici" >/dev/null || fail "no user $kullanici"
[ "$(getent passwd "$kullanici" | cut -d: -f6)" = "$calisma" ] || fail "the user's home is not $calisma"
case "$(getent passwd "$kullanici" | cut -d: -f7)" in
  */nologin | */false) ;;
  *) fail "the service's user can log in: $(getent passwd "$kullanici")" ;;
esac
[ "$(kip "$calisma")" = "700 $kullanici $kullanici" ] || fail "$calisma: $(kip "$calisma")"
[ "$(kip "$yedek")" = "3770 $kullanici $kullanici" ] || fail "$yedek: $(kip "$yedek")"
[ "$(kip "$calisma/ZuzorAzuvir.mdb")" = "600 $kullanici $kullanici" ] \
  || fail "the service's database: $(kip "$calisma/ZuzorAzuvir.mdb" 2>&1)"
[ -f "$birim" ] || fail "no $birim"
systemd-analyze verify "$birim" >"$tmp/verify.log" 2>&1 || { cat "$tmp/verify.log"; fail "systemd-analyze verify"; }
[ -f /usr/share/polkit-1/rules.d/60-zuzorazuvir.rules ] || fail "no polkit rule"

kapi() {
  for _ in $(seq 150); do [ -s "$1" ] && { cat "$1"; return; }; sleep 0.1; done
  fail "a server did not start: $1"
}
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -noenc -days 1 -subj /CN=localhost \
  -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" -keyout "$tmp/sunucu.key" -out "$ca/sunucu.pem" 2>/dev/null
chmod 644 "$ca/sunucu.pem"
mkdir -p "$tmp/ftp/web/musteri" "$tmp/posta"
# SQL Server writes its backup files as its own account, into the group's folder: readable by the group.
(umask 007 && exec "$tds" --port-file "$tmp/tds.port" --log "$tmp/tds.jsonl" --login sa --password Hizmet.Parola1 \
  --db "Muhasebe 2026=C:\\SQL\\DATA\\Muhasebe.mdf" --db "Stok=C:\\SQL\\DATA\\Stok.mdf" \
  --backup-size 300000 --exit-on-stdin-eof <&3 >"$tmp/tds.out" 2>&1) &
pids+=($!)
/usr/bin/python3 -B -E -s "$sunucular/ftpsunucu.py" --port-file "$tmp/ftp.port" --user musteri \
  --password Bulut.Parola1 --home "$tmp/ftp" <&3 >"$tmp/ftp.out" 2>&1 &
pids+=($!)
/usr/bin/python3 -B -E -s "$sunucular/smtpsunucu.py" --port-file "$tmp/smtp.port" --dir "$tmp/posta" \
  --tls-cert "$ca/sunucu.pem" --tls-key "$tmp/sunucu.key" <&3 >"$tmp/smtp.out" 2>&1 &
pids+=($!)
tdsKapi=$(kapi "$tmp/tds.port"); ftpKapi=$(kapi "$tmp/ftp.port"); smtpKapi=$(kapi "$tmp/smtp.port")

# As the guide tells the administrator; the passwords from standard input.
printf '%s\n%s\n' Hizmet.Parola1 Bulut.Parola1 | zuzorazuvir-kur --servis-klasoru "SQLSunucu=127.0.0.1,$tdsKapi" \
  SQLKullanici=sa --parola-oku SQLParola FtpSunucu=localhost "FtpPort=$ftpKapi" FtpKullanici=musteri \
  --parola-oku FtpParola FtpTls=yok YedekSaat=00:00:01 HaftaSonu=00:00:01 EPosta=patron@musteri.example \
  PostaSunucu=localhost "PostaPort=$smtpKapi" PostaKullanici=yedek@musteri.example "GuvenilirCA=$ca/sunucu.pem" \
  --veritabani "Muhasebe 2026" --veritabani Stok >"$tmp/kur.log" 2>&1 || { cat "$tmp/kur.log"; fail "zuzorazuvir-kur --servis-klasoru"; }
for f in ZuzorAzuvir.mdb ZuzorAzuvirKurulum.ini; do
  [ "$(kip "$calisma/$f")" = "600 $kullanici $kullanici" ] || fail "$f after the setup tool: $(kip "$calisma/$f")"
done
grep -q "Parola1" "$calisma/ZuzorAzuvirKurulum.ini" "$calisma/ZuzorAzuvir.mdb" && fail "a password stored in the clear"

if [ "$systemdIle" = 1 ]; then
  systemctl start zuzorazuvir.service || fail "systemctl start"
  gunluk() { journalctl -u zuzorazuvir.service -o cat --no-pager 2>/dev/null; }
  onek="" # journald names the program itself; the lines do not
else
  # The unit's [Service] lines, read from the installed unit, not repeated here.
  deger() { sed -n "s/^$1=//p" "$birim" | head -1; }
  [ "$(deger User)" = "$kullanici" ] && [ "$(deger WorkingDirectory)" = "$calisma" ] || fail "the unit's user or folder"
  read -r -a komut <<<"$(deger ExecStart)"
  (cd "$(deger WorkingDirectory)" && umask "$(deger UMask)" \
    && exec env -i HOME="$calisma" USER="$kullanici" LOGNAME="$kullanici" PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
      setpriv --reuid="$kullanici" --regid="$kullanici" --init-groups "${komut[@]}") >"$tmp/hizmet.out" 2>&1 &
  hizmetPid=$!
  gunluk() { cat "$tmp/hizmet.out"; }
  onek="zuzorazuvir: "
fi

for _ in $(seq 240); do
  ls "$tmp/posta"/*.eml >/dev/null 2>&1 && break
  [ "$systemdIle" = 1 ] || kill -0 "$hizmetPid" 2>/dev/null || { gunluk; fail "the service ended"; }
  sleep 0.5
done
ls "$tmp/posta"/*.eml >/dev/null 2>&1 || { gunluk; fail "no mail within two minutes"; }
grep -lq "Zuzorazuvir Yedeklendi" "$tmp/posta"/*.eml || { gunluk; cat "$tmp/posta"/*.eml; fail "the mail is not a good day's"; }

gun=$(date +%d_%m_%Y)
for ad in "Muhasebe_2026_${gun}vRD.DLL" "Stok_${gun}vRD.DLL"; do
  arsiv=$yedek/$gun/$ad
  [ "$(kip "$arsiv")" = "600 $kullanici $kullanici" ] || fail "$arsiv: $(kip "$arsiv" 2>&1)"
  cmp -s "$arsiv" "$tmp/ftp/web/musteri/$ad" || fail "$ad in the cloud differs from the archive"
  unzip -tq "$arsiv" >/dev/null || fail "$ad does not open"
done
# The setgid bit of the backup folder comes down to it; the folder is still the service's alone.
case "$(kip "$yedek/$gun")" in
  "700 $kullanici $kullanici" | "2700 $kullanici $kullanici") ;;
  *) fail "the day's folder: $(kip "$yedek/$gun")" ;;
esac
ls "$yedek"/*.BAK >/dev/null 2>&1 && fail "backup files left behind: $(ls "$yedek")"

# Root asks; the answer is read as the service's user.
zuzorazuvir --durum --klasor "$calisma" >"$tmp/durum.txt" 2>&1 || { cat "$tmp/durum.txt"; fail "zuzorazuvir --durum"; }
grep -q "^Son tamamlanan gün: $(date +%d.%m.%Y)$" "$tmp/durum.txt" || { cat "$tmp/durum.txt"; fail "--durum: the day"; }
grep -q "  +  +   +   Stok$" "$tmp/durum.txt" || { cat "$tmp/durum.txt"; fail "--durum: the jobs"; }

if [ "$systemdIle" = 1 ]; then
  systemctl stop zuzorazuvir.service || fail "systemctl stop"
else
  kill -TERM "$hizmetPid"
  kod=0
  wait "$hizmetPid" || kod=$?
  hizmetPid=""
  [ "$kod" = 0 ] || { gunluk; fail "the service ended with $kod on SIGTERM"; }
fi
gunluk | grep -q "^${onek}Hizmet başladı: $calisma$" || { gunluk; fail "the journal lacks the start"; }
gunluk | grep -q "^${onek}Hizmet durdu.$" || { gunluk; fail "the journal lacks the stop"; }
gunluk | grep -q "HATA" && { gunluk; fail "an error in the journal"; }
echo "OK: the service ran a day as $kullanici ($([ "$systemdIle" = 1 ] && echo systemd || echo "the unit's command"))"
