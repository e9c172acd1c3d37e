#!/usr/bin/env bash
# The Debian package as a customer meets it: built as make deb builds it (dpkg-buildpackage with
# debhelper in a copy of the tree, lintian's warnings as failures), installed on the machine with
# apt-get, its files and their modes checked, a working folder prepared with the installed setup tool, the installed program started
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

# Built from this tree, into a folder of the test's own.
"$top/scripts/deb" "$tmp/paket" "$(nproc)" >"$tmp/deb.log" 2>&1 || { cat "$tmp/deb.log"; fail "scripts/deb"; }
debs=("$tmp"/paket/zuzorazuvir_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "scripts/deb made no zuzorazuvir_*.deb"
surum=$(dpkg-deb -f "$deb" Version)
[ -f "$tmp/paket/zuzorazuvir-dbgsym_${surum}_$(dpkg --print-architecture).deb" ] || fail "no -dbgsym package"
[ "$surum" = "$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)" ] || fail "the package is not debian/changelog's $surum"

# What the libraries cannot tell dh_shlibdeps: the SQLite driver and the ODBC driver with unixODBC;
# the X platform plugin, which Debian 12 ships in libqt6gui6; systemd-sysusers for the service's user.
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6sql6-sqlite tdsodbc unixodbc libqt6gui6 libqt6widgets6 libodbc2 systemd; do
  grep -Eq "(^|, |\| )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p: $depends"
done
grep -q 'p7zip-full' <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "Recommends lacks p7zip-full"
grep -q 'acl' <<<"$(dpkg-deb -f "$deb" Suggests)" || fail "Suggests lacks acl"
# The distribution's hardening from dpkg-buildflags: the stack protector, full RELRO.
dpkg-deb -x "$deb" "$tmp/icerik"
for f in usr/bin/zuzorazuvir usr/bin/zuzorazuvir-kur; do
  readelf -d "$tmp/icerik/$f" | grep BIND_NOW >/dev/null || fail "$f: not bound at start (no full RELRO)"
  readelf -lW "$tmp/icerik/$f" | grep GNU_RELRO >/dev/null || fail "$f: no RELRO"
  nm -D "$tmp/icerik/$f" | grep __stack_chk_fail >/dev/null || fail "$f: no stack protector"
done

# The machine's own ODBC registration (made by scripts/install-deps) is tdsodbc's business, not
# ours: the package must leave it as it is.
sistem_odbc=""
[ -f /etc/odbcinst.ini ] && sistem_odbc=$(sha256sum </etc/odbcinst.ini)

kuruldu=1
"${root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  -o DPkg::Lock::Timeout=120 "$deb" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; fail "apt-get install"; }
[ "$(dpkg-query -W -f='${Version}' zuzorazuvir)" = "$surum" ] || fail "installed version is not $surum"

# A second configure leaves the service's user and its folders as they were.
ilkHal=$("${root[@]}" stat -c '%n %a %U %G %s' "${hizmetKlasorleri[@]}" /var/lib/zuzorazuvir/ZuzorAzuvir.mdb)
"${root[@]}" env DEBIAN_FRONTEND=noninteractive dpkg-reconfigure zuzorazuvir >"$tmp/yeniden.log" 2>&1 \
  || { cat "$tmp/yeniden.log"; fail "dpkg-reconfigure"; }
[ "$("${root[@]}" stat -c '%n %a %U %G %s' "${hizmetKlasorleri[@]}" /var/lib/zuzorazuvir/ZuzorAzuvir.mdb)" = "$ilkHal" ] \
  || fail "a second configure changed the service's folders"
# The service is the administrator's to switch on.
[ "$(systemctl is-enabled zuzorazuvir.service 2>&1)" = disabled ] || fail "the service is enabled: $(systemctl is-enabled zuzorazuvir.service 2>&1)"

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
# The manual pages in Turkish, and short English ones that point to them and to the guide.
for m in zuzorazuvir zuzorazuvir-kur; do
  zcat "/usr/share/man/tr/man1/$m.1.gz" | grep '^\.SH AÇIKLAMA' >/dev/null || fail "Turkish manual page $m(1)"
  zcat "/usr/share/man/man1/$m.1.gz" | grep "man \\\\-L tr" >/dev/null || fail "English manual page $m(1) does not point to the Turkish one"
done
# The two guides the program's messages point to (the user's and the technician's), each as a page
# and as uncompressed text, with their pictures, a doc-base registration and a menu entry; the
# pages link to each other; the systemd helpers' files.
for g in kullanim teknisyen; do
  grep -q '<html lang="tr">' /usr/share/doc/zuzorazuvir/$g.html || fail "no $g guide as HTML"
  [ -s /usr/share/doc/zuzorazuvir/$g.md ] || fail "no $g guide as Markdown in /usr/share/doc/zuzorazuvir"
done
grep -q 'href="teknisyen.html#' /usr/share/doc/zuzorazuvir/kullanim.html || fail "the user guide's page does not link to the technician's page"
ls /usr/share/doc/zuzorazuvir/kullanim/*.png >/dev/null 2>&1 || fail "no pictures beside the guides"
# debhelper names a registration <package>.<document id>.
for d in zuzorazuvir zuzorazuvir-teknisyen; do
  [ -s /usr/share/doc-base/zuzorazuvir.$d ] || fail "the guide $d is not registered with doc-base"
done
desktop-file-validate /usr/share/applications/zuzorazuvir-kilavuz.desktop || fail "the guide's menu entry"
grep -qx 'Name=ZuzorAzuvir Kılavuzu' /usr/share/applications/zuzorazuvir-kilavuz.desktop || fail "the guide's menu entry's name"
desktop-file-validate /usr/share/applications/zuzorazuvir-teknisyen-kilavuzu.desktop || fail "the technician's guide's menu entry"
grep -qx 'Exec=zuzorazuvir --kilavuz teknisyen' /usr/share/applications/zuzorazuvir-teknisyen-kilavuzu.desktop \
  || fail "the technician's guide's menu entry does not open it"
grep -q '^u zuzorazuvir ' /usr/lib/sysusers.d/zuzorazuvir.conf || fail "no sysusers.d entry"
grep -q '^d /var/backups/zuzorazuvir 3770 ' /usr/lib/tmpfiles.d/zuzorazuvir.conf || fail "no tmpfiles.d entry"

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
