#!/usr/bin/env bash
# Installs whatever the build and the tests need on Debian 12; safe to run again.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config lld
      qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl1-mesa-dev libglu1-mesa-dev
      libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev libxlsxwriter-dev zlib1g-dev
      locales clang libclang-rt-14-dev xdg-utils shared-mime-info fonts-liberation fonts-dejavu-core
      dbus dbus-x11 xvfb xdotool x11-utils imagemagick libcups2-dev python3-openpyxl openbox
      libgif-dev ffmpeg)
# Qt's own texts (file dialogs, standard buttons) in German.
pkgs+=(qt6-translations-l10n)
# Software OpenGL (Mesa llvmpipe) with GLU for the 3D surface plot under Xvfb.
pkgs+=(libgl1-mesa-dri libglx-mesa0 libglu1-mesa)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}" >/dev/null
fi
# The tests run once more under a German locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
