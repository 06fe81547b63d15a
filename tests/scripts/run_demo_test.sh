#!/bin/sh
# scripts/run-demo.sh started from a folder of the user's, on a copy of the tree whose build holds
# the real simulator and stand-ins for the window and telvane-cli. The stand-ins write down where
# they ran and with which settings folders; telvane-cli's then runs the real one on the demo
# phone. Once with a display (the window), once without (telvane-cli reads the phone), once more
# without on the modem: each starts in the user's folder with settings under a throwaway folder,
# which is gone afterwards, and leaves the user's folders as they were.
#   run_demo_test.sh SCRIPT PHONES_FOLDER TELVANE_PHONESIM TELVANE_CLI
set -eu
script=$(readlink -f "$1") phones=$(readlink -f "$2") phonesim=$(readlink -f "$3") cli=$(readlink -f "$4")
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

tree=$top/tree bin=$top/tree/build/default/bin
mkdir -p "$tree/scripts" "$tree/tools/phonesim/phones" "$bin" "$top/start" "$top/tmp" "$top/home"
cp "$script" "$tree/scripts/run-demo.sh"
cp "$phones/demo.json" "$phones/modem.json" "$tree/tools/phonesim/phones/"
ln -s "$phonesim" "$bin/telvane-phonesim"
cat >"$bin/telvane" <<EOF
#!/bin/sh
{
  echo "window in \$PWD"
  echo "window config \$XDG_CONFIG_HOME"
  echo "window state \$XDG_STATE_HOME"
  grep -q '^Options=hex:' "\$XDG_CONFIG_HOME/telvane/settings.ini" && echo "window options saved"
} >>"$top/record"
EOF
cat >"$bin/telvane-cli" <<EOF
#!/bin/sh
echo "cli in \$PWD with \$XDG_CONFIG_HOME \$XDG_STATE_HOME: \$*" >>"$top/record"
exec "$cli" "\$@"
EOF
chmod +x "$bin/telvane" "$bin/telvane-cli"
echo "the user's own file" >"$top/start/notes.txt"

# Runs the copy from the user's folder; its output in $top/out.
demo() {
  : >"$top/record"
  (cd "$top/start" && env -u WAYLAND_DISPLAY "$@" HOME="$top/home" TMPDIR="$top/tmp" \
    TELVANE_DEMO_NO_SETUP=1 "$tree/scripts/run-demo.sh" ${demo_args:-} >"$top/out" 2>&1) ||
    fail "the demo ended with $? ($*): $(cat "$top/out")"
}
has() { # FILE LINE: the file holds the line
  grep -qxF -- "$2" "$1" || fail "$(basename "$1") lacks \"$2\": $(cat "$1")"
}
# What every run leaves: nothing in the throwaway folders' parent, the user's folders as they were.
left_alone() {
  [ -z "$(ls -A "$top/tmp")" ] || fail "the throwaway folder is left: $(ls -A "$top/tmp")"
  [ "$(ls -A "$top/start")" = notes.txt ] || fail "the user's folder gained: $(ls -A "$top/start")"
  [ -z "$(ls -A "$top/home")" ] || fail "the home folder gained: $(ls -A "$top/home")"
}

# With a display: the window starts in the user's folder, its settings (with the demo phone's
# port) and log under one throwaway folder.
demo DISPLAY=:77
has "$top/record" "window in $top/start"
has "$top/record" "window options saved"
config=$(sed -n 's/^window config //p' "$top/record")
work=${config%/config}
case "$work" in
  "$top/tmp/telvane-demo."??????) ;;
  *) fail "the window's settings are in $config, not under a throwaway folder in $top/tmp" ;;
esac
has "$top/record" "window state $work/state"
grep -q '^Simulated Nokia 3330 on /dev/' "$top/out" || fail "no simulated phone: $(cat "$top/out")"
left_alone

# Without a display: telvane-cli reads the demo phone, from the user's folder.
demo -u DISPLAY
for node in Information SIM "SMS Messages"; do
  has "$top/out" "== $node"
  grep -q "^cli in $top/start with $top/tmp/telvane-demo\.[^/]*/config $top/tmp/telvane-demo\.[^/]*/state: get $node\$" \
    "$top/record" || fail "telvane-cli get $node: $(cat "$top/record")"
done
has "$top/out" "No display: reading the demo phone with telvane-cli instead of opening the window."
has "$top/out" "$(printf 'Model\tNokia3330 (NHM-6)')"
has "$top/out" "$(printf '1\tSIM\tAlice Brown\t+447700900101')"
grep -q 'Running 10 min late, save me a seat!$' "$top/out" || fail "no message: $(cat "$top/out")"
left_alone

# The same on the simulated modem.
demo_args=--modem
demo -u DISPLAY
has "$top/out" "== SIM"
has "$top/out" "$(printf '1\tSIM\tDepot gate\t+447700900141')"
grep -q '^Simulated GSM modem (AT) on /dev/' "$top/out" || fail "no modem: $(cat "$top/out")"
left_alone

[ "$failures" -eq 0 ]
