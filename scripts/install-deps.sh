#!/usr/bin/env bash
# Installs every package Tarvex needs to build, run and test on Debian 12.
# Packages already present are skipped, so a second run costs one dpkg query.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang
  nlohmann-json3-dev libcpprest-dev libboost-dev zlib1g-dev
  libpolyclipping-dev libpugixml-dev libsvgpp-dev
  libcairo2-dev libpango1.0-dev libgtk-3-dev
  libpng-dev libjpeg62-turbo-dev libwebp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool fonts-liberation fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
