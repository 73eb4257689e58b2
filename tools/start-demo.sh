#!/usr/bin/env bash
# Makes the demo database folder (once) with generated records and writes the program's
# Ayarlar/Db_Ayar.ini beside the built program. Expects a build in ./build.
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
