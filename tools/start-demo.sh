#!/usr/bin/env bash
# Makes the demo database folder (once) with generated records, writes the program's
# Ayarlar/Db_Ayar.ini beside the built program, prints the demo user's name and password
# and starts the program. Expects a build in ./build. With --no-start it stops before
# starting the program.
set -euo pipefail
cd "$(dirname "$0")/.."
demo="$PWD/demo"
setup=build/tools/harcama-setup/harcama-setup
if [ ! -f "$demo/FIRMA.FDB" ]; then
  umask 077
  mkdir -p "$demo"
  "$setup" --folder "$demo" --user demo --demo-rows 20000 | tee "$demo/giris-bilgisi.txt"
fi
mkdir -p build/Ayarlar
printf '[DB_YOL]\r\nVeri Tabani Yol=%s\r\n' "$demo" > build/Ayarlar/Db_Ayar.ini
echo
echo "Demo veri tabanı: $demo"
cat "$demo/giris-bilgisi.txt"
if [ "${1:-}" = "--no-start" ]; then
  exit 0
fi
# Without a display (a server or a container) the program runs on a virtual one.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  echo "Ekran bulunamadı: program sanal bir ekranda (xvfb) açılıyor."
  exec xvfb-run -a -s "-screen 0 1280x800x24" build/nurv-harcama
fi
exec build/nurv-harcama
