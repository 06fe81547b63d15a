#!/bin/sh
# Installs every Debian package Telvane needs to build, test and run. Safe to run again.
set -eu
packages="build-essential cmake ninja-build pkg-config git
  libgammu-dev gammu libudev-dev gnokii-cli
  qt6-base-dev libx11-dev fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev nlohmann-json3-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils imagemagick hyperfine
  util-linux procps file python3 python3-vobject
  lintian appstream"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  $sudo apt-get update
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
fi
