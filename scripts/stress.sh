#!/bin/sh
# Runs the integration and window suites N times at once, each copy a ctest of its own on the same
# build (default preset, built first), and names every test that failed in any copy, with how often.
# Exits 1 when one did. Usage: scripts/stress.sh N [JOBS] [LABEL_REGEX]
#   JOBS: the tests each copy runs side by side (default 2)
#   LABEL_REGEX: the labels to run (default "integration|window", the window-e2e tests included)
set -eu
cd "$(dirname "$0")/.."
copies="${1:?usage: scripts/stress.sh N [JOBS] [LABEL_REGEX]}"
jobs="${2:-2}"
labels="${3:-integration|window}"
build=build/default
cmake --build --preset default -j "$(nproc)" >/dev/null

out=$(mktemp -d /tmp/tv-stress.XXXXXX)
i=1
while [ "$i" -le "$copies" ]; do
  # --output-log keeps each copy's log apart; the copies share the build's Testing folder.
  ctest --test-dir "$build" -L "$labels" -j "$jobs" --output-on-failure \
    --output-log "$out/copy$i.log" >"$out/copy$i.out" 2>&1 &
  i=$((i + 1))
done
wait || true

# ctest's summary lists each failed test as "<tab>NNN - Name (Failed)", "(Timeout)", ...
failed=$(cat "$out"/copy*.out | sed -n 's/^[[:space:]]*[0-9][0-9]* - \(.*\) (\([A-Za-z ]*\))$/\1 (\2)/p' |
  sort | uniq -c | sort -rn)
ran=$(cat "$out"/copy*.out | awk '/tests failed out of/ { n += $NF } END { print n + 0 }')
echo "$copies copies, $ran test runs; logs in $out"
if [ -n "$failed" ]; then
  echo "Failed (runs, test, how):"
  echo "$failed"
  exit 1
fi
echo "No test failed."
