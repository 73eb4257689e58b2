#!/usr/bin/env bash
# Installs every Debian 12 package the build, the program and the tests need. Run as root.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
  cmake g++ make pkg-config \
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev qt6-translations-l10n \
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils \
  libgsf-1-dev libxlsxwriter-dev libsodium-dev qtkeychain-qt6-dev \
  liborcus-dev libofx-dev poppler-utils \
  libgtest-dev libbenchmark-dev python3-xlrd libreoffice-calc-nogui xvfb xauth \
  dbus gnome-keyring libsecret-tools xdotool desktop-file-utils \
  clang libclang-rt-14-dev
