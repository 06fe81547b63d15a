#!/usr/bin/env bash
# Runs every benchmark and prints one table: telvane-cli against the gammu CLI on telvane-phonesim
# and on libgammu's dummy phone, the list fills, and the window's start-up and idle memory.
# RUNS (default 5) alternating runs per command; BUILD_DIR to use an existing build.
set -uo pipefail
cd "$(dirname "$0")/.."
RUNS="${RUNS:-5}"
BUILD_DIR="${BUILD_DIR:-build/release}"

if [ "$BUILD_DIR" = build/release ] && [ ! -f build/release/build.ninja ]; then
    cmake --preset release >/dev/null || exit 1
fi
cmake --build "$BUILD_DIR" --target telvane-cli telvane-phonesim bench_shownode_core >/dev/null ||
    exit 1
# The window may not build yet; its figures are then left out.
cmake --build "$BUILD_DIR" --target telvane bench_shownode_widget bench_startup >/dev/null 2>&1
BIN="$(cd "$BUILD_DIR/bin" && pwd)"

WORK="$(mktemp -d /tmp/tvbXXXXXX)" # short: the port field holds 15 characters
SIM_PID=""
cleanup() {
    [ -n "$SIM_PID" ] && kill "$SIM_PID" 2>/dev/null
    rm -rf "$WORK" "${DUMMY:-}"
}
trap cleanup EXIT
mkdir -p "$WORK/config" "$WORK/run"
ROWS=()
row() { ROWS+=("$(printf '%-44s %12s %12s %8s' "$@")"); }

now() { date +%s%N; }
median() { sort -n | awk '{v[NR]=$1} END {if (NR==0) print "-"; else if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }

# Times "$@" once in seconds, output discarded; a failed run is reported on stderr.
time_once() {
    local start end
    start=$(now)
    (cd "$WORK/run" && XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/state" "$@" \
        >"$WORK/out" 2>"$WORK/err") ||
        echo "bench: failed: $* ($(head -c 200 "$WORK/err"))" >&2
    end=$(now)
    awk -v d=$((end - start)) 'BEGIN {printf "%.3f\n", d / 1e9}'
}

# Alternates the two commands RUNS times; adds a row with both medians and their ratio.
compare() {
    local label="$1" ours="$2" theirs="$3" a=() b=()
    for ((i = 0; i < RUNS; i++)); do
        a+=("$(eval "time_once $ours")")
        b+=("$(eval "time_once $theirs")")
    done
    local ma mb
    ma=$(printf '%s\n' "${a[@]}" | median)
    mb=$(printf '%s\n' "${b[@]}" | median)
    row "$label" "$ma s" "$mb s" "$(awk -v x="$ma" -v y="$mb" 'BEGIN {printf "%.2f", x / y}')"
}

# One description for both programs: 100 phone-memory entries and 50 SMS.
PHONE="$WORK/bench-phone.json"
{
    printf '{"identity": {"model": "NHM-6", "imei": "350612204175382"},\n'
    printf ' "memories": {"ME": {"size": 200, "entries": ['
    for i in $(seq 1 100); do
        printf '%s{"location": %d, "name": "Contact %d", "number": "+4477009%05d"}' \
            "$([ "$i" -gt 1 ] && echo ,)" "$i" "$i" "$i"
    done
    printf ']}},\n "sms": {"size": 50, "messages": ['
    for i in $(seq 1 50); do
        printf '%s{"location": %d, "number": "+4477009%05d", "smsc": "+447958879879", ' \
            "$([ "$i" -gt 1 ] && echo ,)" "$i" "$i"
        printf '"timestamp": "2024-05-06 08:30:12+01:00", "text": "Benchmark message %d"}' "$i"
    done
    printf ']}}\n'
} >"$PHONE"

"$BIN/telvane-phonesim" --phone "$PHONE" --ignore-stdin </dev/null >"$WORK/sim.out" 2>&1 &
SIM_PID=$!
for _ in $(seq 50); do [ -s "$WORK/sim.out" ] && break; sleep 0.1; done
DEV="$(head -n1 "$WORK/sim.out")"
printf '[gammu]\ndevice = %s\nconnection = fbus\n' "$DEV" >"$WORK/gammurc-sim"

# The dummy phone: the same entries as vCards and SMS backup files.
DUMMY="$(mktemp -d /tmp/tvdXXXX)"
mkdir -p "$DUMMY/pbk/ME" "$DUMMY/sms/1"
for i in $(seq 1 100); do
    printf 'BEGIN:VCARD\nVERSION:2.1\nN:Contact %d\nTEL:+4477009%05d\nEND:VCARD\n' "$i" "$i" \
        >"$DUMMY/pbk/ME/$i"
done
for i in $(seq 1 50); do
    text=$(printf 'Benchmark message %d' "$i" | iconv -f ascii -t UTF-16BE | od -An -tx1 |
        tr -d ' \n' | tr a-f A-F)
    printf '[SMSBackup000]\nPDU = Deliver\nDateTime = 20240506T073012Z\nSMSC = "+447958879879"\n' \
        >"$DUMMY/sms/1/$i"
    printf 'State = Read\nNumber = "+4477009%05d"\nName = ""\nText00 = %s\n' "$i" "$text" \
        >>"$DUMMY/sms/1/$i"
    printf 'Coding = Default_No_Compression\nFolder = 1\nLength = %d\nClass = -1\n' \
        "$(printf 'Benchmark message %d' "$i" | wc -c)" >>"$DUMMY/sms/1/$i"
done
printf '[gammu]\ndevice = %s\nconnection = none\n' "$DUMMY" >"$WORK/gammurc-dummy"

# Each read is checked once for its rows before it is timed.
check_rows() {
    local want="$1" got
    shift
    got=$(cd "$WORK/run" && XDG_CONFIG_HOME="$WORK/config" "$BIN/telvane-cli" "$@" | tail -n +2 | wc -l)
    [ "$got" -eq "$want" ] || echo "bench: telvane-cli $* listed $got rows, not $want" >&2
}
check_rows 100 --port "$DEV" --connection fbus get "Phone Memory"
check_rows 50 --port "$DEV" --connection fbus get "SMS Messages"
check_rows 100 --port "$DUMMY" --connection none get "Phone Memory"
check_rows 50 --port "$DUMMY" --connection none get "SMS Messages"

CLI="'$BIN/telvane-cli'"
compare "100 phonebook locations, phonesim FBUS" \
    "$CLI --port '$DEV' --connection fbus get 'Phone Memory'" \
    "gammu -c '$WORK/gammurc-sim' getmemory ME 1 100"
compare "50 SMS, phonesim FBUS" \
    "$CLI --port '$DEV' --connection fbus get 'SMS Messages'" \
    "gammu -c '$WORK/gammurc-sim' getallsms"
compare "100 phonebook locations, dummy phone" \
    "$CLI --port '$DUMMY' --connection none get 'Phone Memory'" \
    "gammu -c '$WORK/gammurc-dummy' getmemory ME 1 100"
compare "50 SMS, dummy phone" \
    "$CLI --port '$DUMMY' --connection none get 'SMS Messages'" \
    "gammu -c '$WORK/gammurc-dummy' getallsms"

# Google Benchmark figures: the mean real time of each benchmark in milliseconds.
gbench() {
    "$@" --benchmark_format=csv --benchmark_repetitions=5 2>/dev/null |
        awk -F, '$1 ~ /_median"?$/ {gsub(/"/, "", $1); sub(/_median$/, "", $1); print $1, $3}'
}
declare -A MS
while read -r name ms; do MS[$name]=$ms; done < <(gbench "$BIN/bench_shownode_core")
if [ -x "$BIN/bench_shownode_widget" ]; then
    while read -r name ms; do MS[$name]=$ms; done < <(QT_QPA_PLATFORM=offscreen \
        gbench "$BIN/bench_shownode_widget")
fi
row "ShowNode 10,000 records, core recorder" "${MS[BM_CoreShowNode]:-?} ms" "" ""
if [ -n "${MS[BM_ViewShowNode]:-}" ]; then
    row "ShowNode 10,000 records vs bare CListCtrlEx" "${MS[BM_ViewShowNode]} ms" \
        "${MS[BM_BareWidgetFill]} ms" \
        "$(awk -v x="${MS[BM_ViewShowNode]}" -v y="${MS[BM_BareWidgetFill]}" 'BEGIN {printf "%.2f", x / y}')"
else
    row "ShowNode into CListCtrlEx" "skipped: no widget benchmark (window not built)" "" ""
fi

if [ -x "$BIN/bench_startup" ]; then
    paints=() rss=""
    for ((i = 0; i < RUNS; i++)); do
        out=$(cd "$WORK/run" && XDG_CONFIG_HOME="$WORK/config" QT_QPA_PLATFORM=offscreen \
            TELVANE_BENCH_T0=$(now) "$BIN/bench_startup" 2>/dev/null)
        paints+=("$(awk '$1 == "first_paint_ms" {print $2}' <<<"$out")")
        rss=$(awk '$1 == "idle_rss_kib" {print $2}' <<<"$out")
    done
    row "window start-up to first paint (offscreen)" "$(printf '%s\n' "${paints[@]}" | median) ms" "" ""
    row "window idle RSS, start-up probe" "$((rss / 1024)) MiB" "" ""
else
    row "window start-up to first paint" "skipped: window not built" "" ""
fi
if [ -x "$BIN/telvane" ]; then
    (cd "$WORK/run" && XDG_CONFIG_HOME="$WORK/config" QT_QPA_PLATFORM=offscreen \
        exec "$BIN/telvane" >/dev/null 2>&1) &
    APP_PID=$!
    sleep 3
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$APP_PID/status" 2>/dev/null)
    kill "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
    row "telvane idle RSS after 3 s (offscreen)" "$((${rss:-0} / 1024)) MiB" "" ""
else
    row "telvane idle RSS" "skipped: telvane not built" "" ""
fi

printf '%-44s %12s %12s %8s\n' "benchmark" "Telvane" "gammu/bare" "ratio"
printf '%s\n' "${ROWS[@]}"
