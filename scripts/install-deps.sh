#!/usr/bin/env bash
# Installs every package Tarvex needs to build, run and test on Debian 12, and
# the German locale the tests also run under. What is already present is
# skipped, so a second run costs one dpkg query and one locale listing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev lld locales
  nlohmann-json3-dev libsimdjson-dev libcpprest-dev libboost-dev libssl-dev zlib1g-dev
  libpolyclipping-dev libpugixml-dev libsvgpp-dev
  libcairo2-dev libpango1.0-dev libgtk-3-dev
  adwaita-icon-theme librsvg2-common
  libpng-dev libjpeg62-turbo-dev libwebp-dev poppler-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool fonts-liberation fonts-dejavu-core libx11-dev dbus-daemon
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi

if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests run once more under de_DE.UTF-8 (decimal commas). Listed in
# /etc/locale.gen, so that a later locale-gen keeps it.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the de_DE.UTF-8 locale"
  if ! grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen
fi
