#!/usr/bin/env bash
# The Debian package as a customer meets it: packed from this build tree, installed on the machine
# with apt-get, a working folder prepared with the installed setup tool, the installed program started
# on a desktop with a tray host; its main window and its tray icon must appear; the service runs a day
# (hizmet.sh). Then the program is quit and the package purged: whatever fails, the package does not
# stay installed, and the service's user and folders, which a purge keeps, go as well.
#   paket.sh <build dir>
# Exit 77 (skipped) without root or password-less sudo, or when the package, the service's user or
# its folders are here already: those are somebody's, not the test's to remove.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)

root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! sudo -n true 2>/dev/null; then
    echo "SKIPPED: installing a package needs root or password-less sudo"
    exit 77
  fi
  root=(sudo -n)
fi
durum=$(dpkg-query -W -f='${db:Status-Status}' zuzorazuvir 2>/dev/null || true)
case "$durum" in
  "" | not-installed | config-files) ;;
  *) echo "SKIPPED: zuzorazuvir is installed on this machine ($durum); the test would remove it"
     exit 77 ;;
esac
hizmetKlasorleri=(/var/lib/zuzorazuvir /var/backups/zuzorazuvir)
if getent passwd zuzorazuvir >/dev/null || getent group zuzorazuvir >/dev/null; then
  echo "SKIPPED: the user or group zuzorazuvir exists on this machine; the test would remove it"
  exit 77
fi
for k in "${hizmetKlasorleri[@]}"; do
  [ -e "$k" ] && { echo "SKIPPED: $k exists on this machine; the test would remove it"; exit 77; }
done

tmp=$(mktemp -d)
kuruldu=0
temizle() {
  local kod=$?
  if [ "$kuruldu" = 1 ]; then
    "${root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=120 zuzorazuvir \
      >>"$tmp/apt.log" 2>&1 || { echo "FAIL: the package could not be purged:"; cat "$tmp/apt.log"; kod=1; }
  fi
  if [ "$kuruldu" != 0 ]; then hizmetiKaldir; fi
  rm -rf "$tmp"
  exit "$kod"
}
trap temizle EXIT
trap 'exit 1' INT TERM HUP
fail() { echo "FAIL: $*"; exit 1; }
# What a purge keeps and only this test made.
hizmetiKaldir() {
  "${root[@]}" sh -c 'userdel zuzorazuvir; groupdel zuzorazuvir; rm -rf "$@"' - "${hizmetKlasorleri[@]}" \
    >/dev/null 2>&1 || true
}

# Packed from what this tree built, into a folder of the test's own.
(cd "$tmp" && cpack -G DEB -B "$tmp/paket" --config "$build/CPackConfig.cmake") >"$tmp/cpack.log" 2>&1 \
  || { cat "$tmp/cpack.log"; fail "cpack"; }
debs=("$tmp"/paket/zuzorazuvir_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "cpack made no zuzorazuvir_*.deb"
surum=$(dpkg-deb -f "$deb" Version)
# As make deb checks it: no error from lintian.
lintian -I --fail-on error "$deb" >"$tmp/lintian.log" 2>&1 || { cat "$tmp/lintian.log"; fail "lintian"; }

# What the libraries cannot tell dpkg-shlibdeps: the SQLite driver, the ODBC driver and its
# registration tool; and the X platform plugin, which Debian 12 ships in libqt6gui6.
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6sql6-sqlite tdsodbc odbcinst libqt6gui6 libqt6widgets6 libodbc2; do
  grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p: $depends"
done

# The machine's own registration (made by scripts/install-deps) must come through untouched.
sistem_odbc=""
[ -f /etc/odbcinst.ini ] && sistem_odbc=$(sha256sum </etc/odbcinst.ini)

kuruldu=1
"${root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  -o DPkg::Lock::Timeout=120 "$deb" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; fail "apt-get install"; }
[ "$(dpkg-query -W -f='${Version}' zuzorazuvir)" = "$surum" ] || fail "installed version is not $surum"

# postinst again against an ODBC configuration of the test's own (unixODBC reads ODBCSYSINI): it
# registers the FreeTDS driver once, and a second configure leaves the registration, the service's
# user and its folders as they were.
dpkg-deb -e "$deb" "$tmp/kontrol"
mkdir "$tmp/odbc" && : >"$tmp/odbc/odbcinst.ini"
"${root[@]}" env ODBCSYSINI="$tmp/odbc" DPKG_MAINTSCRIPT_PACKAGE=zuzorazuvir DPKG_MAINTSCRIPT_NAME=postinst \
  sh -e "$tmp/kontrol/postinst" configure
ODBCSYSINI="$tmp/odbc" odbcinst -q -d -n FreeTDS >/dev/null || fail "postinst did not register FreeTDS"
cp "$tmp/odbc/odbcinst.ini" "$tmp/odbcinst.ilk"
ilkHal=$("${root[@]}" stat -c '%n %a %U %G %s' "${hizmetKlasorleri[@]}" /var/lib/zuzorazuvir/ZuzorAzuvir.mdb)
"${root[@]}" env ODBCSYSINI="$tmp/odbc" DPKG_MAINTSCRIPT_PACKAGE=zuzorazuvir DPKG_MAINTSCRIPT_NAME=postinst \
  sh -e "$tmp/kontrol/postinst" configure
cmp -s "$tmp/odbc/odbcinst.ini" "$tmp/odbcinst.ilk" || fail "a second configure changed the registration"
[ "$("${root[@]}" stat -c '%n %a %U %G %s' "${hizmetKlasorleri[@]}" /var/lib/zuzorazuvir/ZuzorAzuvir.mdb)" = "$ilkHal" ] \
  || fail "a second configure changed the service's folders"

# The service: one day without a desktop.
"${root[@]}" "$here/hizmet.sh" "$build" "$top" || fail "the service"

for f in /usr/bin/zuzorazuvir /usr/bin/zuzorazuvir-kur; do
  [ -x "$f" ] || fail "$f missing"
done
desktop-file-validate /usr/share/applications/zuzorazuvir.desktop || fail "desktop entry"
for b in 16 22 24 32 48 64 128 256; do
  png=/usr/share/icons/hicolor/${b}x${b}/apps/zuzorazuvir.png
  file -b "$png" | grep -q "PNG image data, $b x $b," || fail "$png is not a ${b}x${b} PNG"
done
for m in zuzorazuvir zuzorazuvir-kur; do
  zcat "/usr/share/man/man1/$m.1.gz" | grep -q '^\.TH ' || fail "manual page $m(1)"
done
# The user guide the program's messages point to, with its pictures.
[ -s /usr/share/doc/zuzorazuvir/kullanim.md ] || fail "no user guide in /usr/share/doc/zuzorazuvir"
ls /usr/share/doc/zuzorazuvir/kullanim/*.png >/dev/null 2>&1 || fail "no pictures beside the user guide"

# The user's own files in a home of the test's (the password key lives there).
ev="$tmp/ev"
mkdir -p "$ev/.config" "$ev/.local/share" "$ev/run"
chmod 700 "$ev/run"
export HOME="$ev" XDG_CONFIG_HOME="$ev/.config" XDG_DATA_HOME="$ev/.local/share" XDG_RUNTIME_DIR="$ev/run"
# The tray icon is to be embedded in the tray host, not handed to a desktop's own over D-Bus.
unset DBUS_SESSION_BUS_ADDRESS

# A harmless command in place of the power-off, though an empty day never reaches it.
/usr/bin/zuzorazuvir-kur "$tmp/calisma" KapatKomutu=/bin/true >"$tmp/kur.log" 2>&1 \
  || { cat "$tmp/kur.log"; fail "zuzorazuvir-kur"; }
[ -f "$tmp/calisma/ZuzorAzuvir.mdb" ] || fail "zuzorazuvir-kur made no ZuzorAzuvir.mdb"

# The main window's caption carries the version the package does.
baslik="vRD ${surum%-*} |"
"$top/tests/support/x11/masaustunde" "$here/masaustu.sh" "$tmp/calisma" "$baslik" "$tmp" \
  || { cat "$tmp/program.out" 2>/dev/null || true; fail "the installed program on the desktop"; }

kuruldu=2
"${root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=120 zuzorazuvir \
  >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; kuruldu=1; fail "apt-get purge"; }
[ ! -e /usr/bin/zuzorazuvir ] || fail "/usr/bin/zuzorazuvir is still there after the purge"
[ ! -e /usr/bin/zuzorazuvir-kur ] || fail "/usr/bin/zuzorazuvir-kur is still there after the purge"
[ "$(dpkg-query -W -f='${db:Status-Status}' zuzorazuvir 2>/dev/null || true)" != installed ] \
  || fail "dpkg still lists zuzorazuvir as installed"
# A purge keeps the service's user and folders (the customer's settings and backups).
getent passwd zuzorazuvir >/dev/null || fail "the purge removed the service's user"
"${root[@]}" test -f /var/lib/zuzorazuvir/ZuzorAzuvir.mdb || fail "the purge removed the service's settings"
if [ -n "$sistem_odbc" ]; then
  [ "$(sha256sum </etc/odbcinst.ini)" = "$sistem_odbc" ] || fail "/etc/odbcinst.ini changed"
fi
echo "OK: $(basename "$deb") installed, shown on the desktop and purged"
