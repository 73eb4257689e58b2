#!/usr/bin/env bash
# Makes the Debian package from the build folder, unpacks it into a temporary root as
# dpkg would install it, makes a database folder with the installed harcama-setup, and
# starts the installed program on it under a virtual display: its login window must
# open (not an error box), its settings must come from the user's configuration folder,
# and nothing may be written beside the installed program.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
display_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
  [ -n "$display_pid" ] && kill "$display_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null) \
  || fail "cpack could not make the package"
deb=$(ls "$work"/out/nurv-harcama_*_amd64.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for need in libfbclient2 firebird3.0-server-core libqt6widgets6 libqt6charts6 libgsf-1-114 libxlsxwriter4 libsodium23; do
  [[ "$depends" == *"$need"* ]] || fail "the package does not depend on $need"
done

root="$work/root"
dpkg -x "$deb" "$root"
for file in usr/bin/nurv-harcama usr/bin/harcama-setup usr/bin/harcama-report usr/share/applications/nurv-harcama.desktop \
            usr/share/icons/hicolor/48x48/apps/nurv-harcama.png usr/share/icons/hicolor/256x256/apps/nurv-harcama.png; do
  [ -f "$root/$file" ] || fail "$file is not in the package"
done
# The chart module beside the program's other files, where the program looks for it; the
# program itself does not link Qt Charts, libgsf or libxlsxwriter, which it loads when first needed.
[ -n "$(find "$root/usr/lib" -path '*/nurv-harcama/libnurv-harcama-chart.so')" ] \
  || fail "the chart module is not in the package"
if objdump -p "$root/usr/bin/nurv-harcama" | grep NEEDED | grep -qE 'Charts|gsf|xlsxwriter'; then
  fail "the program links Qt Charts, libgsf or libxlsxwriter, which it should load when first needed"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/nurv-harcama.desktop" || fail "the desktop entry is not valid"
fi
grep -q '^Name=Nurv Harcama$' "$root/usr/share/applications/nurv-harcama.desktop" || fail "the desktop entry has no name"
grep -q '^Icon=nurv-harcama$' "$root/usr/share/applications/nurv-harcama.desktop" || fail "the desktop entry has no icon"

# A user with a home of their own, as after installing the package.
export HOME="$work/home"
unset XDG_CONFIG_HOME
mkdir -p "$HOME"
settings="$HOME/.config/NurvHarcama/Ayarlar/Db_Ayar.ini"
"$root/usr/bin/harcama-setup" --folder "$work/veri" --user ali --password 'Gizli-Sifre-42' --ini "$settings" >/dev/null \
  || fail "the installed harcama-setup could not make a database folder"
[ -f "$work/veri/FIRMA.FDB" ] || fail "harcama-setup made no catalogue"
# The installed report tool reads that ledger as its user.
printf 'Gizli-Sifre-42\n' | "$root/usr/bin/harcama-report" aylik-rapor --company DEMO --folder "$work/veri" --user ali \
  --password-stdin --out "$work/ozet.csv" | tail -1 | grep -q "^pages=0 rows=.* file=$work/ozet.csv$" \
  || fail "the installed harcama-report did not write the yearly summary"

# The program under a virtual display of its own; Xvfb picks a free display number.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
display_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"
unset QT_QPA_PLATFORM
"$root/usr/bin/nurv-harcama" >"$work/program.log" 2>&1 &
program_pid=$!

# Prints the id of the visible window whose title matches, waiting up to 30 s for it while
# the program lives.
window_named() {
  local id
  for _ in $(seq 150); do
    kill -0 "$program_pid" 2>/dev/null || fail "the installed program ended: $(cat "$work/program.log")"
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

login=$(window_named 'Nurv Harcama Programı 1\.0\.1$') || fail "the login window did not open"
# A settings or database error would stand in front of the login window.
sleep 1
for caption in Hata Uyarı; do
  if xdotool search --onlyvisible --name "^$caption\$" >/dev/null 2>&1; then
    fail "the program shows an error box ($caption) instead of the login"
  fi
done
if [ -n "${NURV_PACKAGE_SCREENSHOT:-}" ] && command -v import >/dev/null; then
  import -window root "$NURV_PACKAGE_SCREENSHOT"
fi

# Logging in opens the company's ledger with the installed engine.
timeout 10 xdotool windowfocus --sync "$login" || fail "the login window took no focus"
xdotool type --delay 20 DEMO
xdotool key Tab
xdotool type --delay 20 ali
xdotool key Tab
xdotool type --delay 20 'Gizli-Sifre-42'
xdotool key Return
window_named 'Nurv Harcama Programı Sürüm' >/dev/null || fail "the main window did not open after the login"
[ ! -e "$root/usr/bin/Ayarlar" ] || fail "the installed program wrote beside itself"
echo "package: $(basename "$deb") $(stat -c %s "$deb") bytes; the installed program opened its login window and logged in"
