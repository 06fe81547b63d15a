#!/bin/sh
# Installs the dependencies, configures, builds and runs every test of one preset (default: "default").
set -eu
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
