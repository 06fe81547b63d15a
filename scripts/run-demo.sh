#!/usr/bin/env bash
# Installs, builds, starts the simulated demo phone and the window on it, with throwaway settings.
# Closing the window stops the simulator. Without a display, telvane-cli reads the demo phone.
#   scripts/run-demo.sh           a Nokia 3330 on an FBUS cable
#   scripts/run-demo.sh --modem   a GSM modem speaking AT commands
# TELVANE_DEMO_NO_SETUP=1 skips the install and the build, for a rerun on a build that is there
# (build/$TELVANE_PRESET, "default" unless set). The throwaway folder is made under $TMPDIR (/tmp).
set -euo pipefail
# The window's file dialogs start where the demo was started (the user's own folders); only the
# settings and the log are throwaway.
started_in="$PWD"
cd "$(dirname "$0")/.."
repo="$PWD"
phone=tools/phonesim/phones/demo.json protocol=fbus label="Nokia 3330"
case "${1:-}" in
  "") ;;
  --modem) phone=tools/phonesim/phones/modem.json protocol=at label="GSM modem (AT)" ;;
  *) echo "usage: $0 [--modem]" >&2; exit 2 ;;
esac
preset="${TELVANE_PRESET:-default}"
if [ "${TELVANE_DEMO_NO_SETUP:-}" != 1 ]; then
  scripts/install-deps.sh
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)" --target telvane-phonesim telvane-cli \
    $( [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && echo telvane )
fi
bin="build/$preset/bin"
for program in telvane-phonesim telvane-cli; do
  [ -x "$bin/$program" ] ||
    { echo "$0: $bin/$program is not built: run the demo once without TELVANE_DEMO_NO_SETUP" >&2; exit 1; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/telvane-demo.XXXXXX")"
coproc PHONE { exec "$bin/telvane-phonesim" --phone "$phone" \
  --protocol "$protocol" --record "$work/phone-record.jsonl"; }
sim_pid=$PHONE_PID
cleanup() {
  exec {PHONE[1]}>&- 2>/dev/null || true # closing its stdin stops the simulator
  wait "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
read -r device <&"${PHONE[0]}"
echo "Simulated $label on $device"

# The user's own settings stay untouched: the demo stores its options and the library's log
# in its own folder.
export XDG_CONFIG_HOME="$work/config"
export XDG_STATE_HOME="$work/state"
"$bin/telvane-cli" --port "$device" --connection "$protocol" options --save >/dev/null

cd "$started_in"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$repo/$bin/telvane"
else
  echo "No display: reading the demo phone with telvane-cli instead of opening the window."
  for node in Information SIM "SMS Messages"; do
    echo "== $node"
    "$repo/$bin/telvane-cli" get "$node" || true
  done
fi
