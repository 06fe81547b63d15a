#!/bin/sh
# A screenshot of the window under Xvfb after "Get from Phone" on "SIM" of libgammu's dummy phone,
# loaded with the demo folder res/demo-phone.
# Usage: scripts/screenshot.sh [BUILD-DIR] [OUTPUT.png]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/default}" && pwd)
output=${2:-$root/build/telvane-screenshot.png}

cmake --build "$build" --target telvane-screenshot
phone=$(mktemp -d /tmp/tvXXXX) # the port option holds 15 characters
config=$(mktemp -d)
trap 'rm -rf "$phone" "$config"' EXIT
cp -R "$root/res/demo-phone/." "$phone/"
cd "$phone"
XDG_CONFIG_HOME=$config XDG_STATE_HOME=$config LC_ALL=C.UTF-8 \
    xvfb-run -a -s "-screen 0 800x600x24" \
    "$build/bin/telvane-screenshot" "$phone" SIM "$output"
echo "$output"
