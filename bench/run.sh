#!/usr/bin/env bash
# Runs every benchmark and prints one table. Each row gives Telvane's figure, the figure of what it
# is compared with (the gammu command a user would run for the same result, the same work done by
# the toolkit alone, or the same reads made one command at a time), their ratio, and on its second
# line the two things it compares.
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
cmake --build "$BUILD_DIR" --target bench_shownode_widget bench_startup bench_bare_qt \
    bench_bare_qt_libs >/dev/null 2>&1
BIN="$(cd "$BUILD_DIR/bin" && pwd)"

WORK="$(mktemp -d /tmp/tvbXXXXXX)"
PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$WORK"
}
trap cleanup EXIT
mkdir -p "$WORK/config" "$WORK/state" "$WORK/run"
# Both programs find their settings and keep their logs under $WORK, wherever either puts them.
export XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/state"
unset GAMMU_CONFIG

ROWS=()
# row LABEL TELVANE REFERENCE RATIO WHAT: one table row and the line saying what it compares.
row() {
    ROWS+=("$(printf '%-46s %12s %12s %7s' "$1" "$2" "$3" "$4")")
    [ -n "${5:-}" ] && ROWS+=("    $5")
}
thousands() { sed -E ':a; s/([0-9])([0-9]{3})($|,)/\1,\2\3/; ta' <<<"$1"; }
ratio() { awk -v x="$1" -v y="$2" 'BEGIN {if (y > 0) printf "%.2f", x / y; else print "-"}'; }
seconds() { awk -v x="$1" 'BEGIN {if (x < 1) printf "%.1f ms", x * 1000; else printf "%.3f s", x}'; }
now() { date +%s%N; }
median() { sort -n | awk '{v[NR]=$1} END {if (NR==0) print "-"; else if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }

# The debug logs both programs write on every connection, at the same level (textall): Telvane's
# under XDG_STATE_HOME (older builds: in the working folder), gammu's where each gammurc below
# puts it. They are removed before every run, so that every run writes a fresh log; so is what
# the backups wrote into $WORK/run/backups.
GAMMU_LOG="$WORK/state/gammu-log.txt"
fresh_run() {
    rm -f "$WORK/run/log.txt" "$WORK/state/telvane/log.txt" "$GAMMU_LOG"
    rm -rf "$WORK/run/backups" && mkdir "$WORK/run/backups"
}
# gammurc DEVICE CONNECTION: the configuration file gammu reads for a phone.
gammurc() {
    local file="$WORK/gammurc-$(basename "$1")"
    [ -e "$file" ] && file="$WORK/gammurc-$RANDOM"
    printf '[gammu]\ndevice = %s\nconnection = %s\nlogfile = %s\nlogformat = textall\n' \
        "$1" "$2" "$GAMMU_LOG" >"$file"
    echo "$file"
}

# Times the shell text $1 once in seconds, run in $WORK/run, output discarded; a failed run is
# reported on stderr.
time_once() {
    local start end
    fresh_run
    start=$(now)
    (cd "$WORK/run" && eval "$1" >"$WORK/out" 2>"$WORK/err") ||
        echo "bench: failed: $1 ($(head -c 200 "$WORK/err"))" >&2
    end=$(now)
    awk -v d=$((end - start)) 'BEGIN {printf "%.4f\n", d / 1e9}'
}

# The program as the rows name it.
telvane-cli() { "$BIN/telvane-cli" "$@"; }

# compare LABEL OURS THEIRS [LABEL THEIRS]...: runs the commands (shell text) RUNS times, each
# time all of them in turn, and adds a row per THEIRS with OURS's median, THEIRS's median and their
# ratio; COMPARED is set to the medians, OURS's first.
compare() {
    local labels=("$1") commands=("$2" "$3") times=() medians=() i j
    shift 3
    while [ $# -ge 2 ]; do
        labels+=("$1")
        commands+=("$2")
        shift 2
    done
    for ((i = 0; i < RUNS; i++)); do
        for j in "${!commands[@]}"; do times[j]+="$(time_once "${commands[j]}") "; done
    done
    for j in "${!commands[@]}"; do
        medians+=("$(tr ' ' '\n' <<<"${times[j]}" | grep . | median)")
    done
    COMPARED="${medians[*]}"
    for j in "${!labels[@]}"; do
        row "${labels[j]}" "$(seconds "${medians[0]}")" "$(seconds "${medians[j + 1]}")" \
            "$(ratio "${medians[0]}" "${medians[j + 1]}")" \
            "$(printf '%s | %s' "${commands[0]}" "${commands[j + 1]}" | sed "s|$WORK/||g")"
    done
}

# check_rows WANT ARGS...: one telvane-cli read, checked for its rows before it is timed; and
# the logs both programs are to write, checked once.
check_rows() {
    local want="$1" got
    shift
    got=$(cd "$WORK/run" && telvane-cli "$@" | tail -n +2 | wc -l)
    [ "$got" -eq "$want" ] || echo "bench: telvane-cli $* listed $got rows, not $want" >&2
}
check_logs() {
    [ -s "$WORK/run/log.txt" ] || [ -s "$WORK/state/telvane/log.txt" ] ||
        echo "bench: telvane-cli wrote no debug log" >&2
    [ -s "$GAMMU_LOG" ] || echo "bench: gammu wrote no debug log" >&2
}

# dummy_phone: a new empty folder for libgammu's dummy phone; prints its path.
dummy_phone() { mktemp -d "$WORK/phoneXXXX"; }
# vcards FOLDER COUNT: COUNT phonebook entries as the dummy phone keeps them.
vcards() {
    mkdir -p "$1/pbk/ME"
    for i in $(seq 1 "$2"); do
        printf 'BEGIN:VCARD\nVERSION:2.1\nN:Contact %d\nTEL:+4477009%05d\nEND:VCARD\n' "$i" "$i" \
            >"$1/pbk/ME/$i"
    done
}
# sms_files FOLDER COUNT: COUNT received messages as the dummy phone keeps them.
sms_files() {
    mkdir -p "$1/sms/1"
    for i in $(seq 1 "$2"); do
        local text file="$1/sms/1/$i"
        text=$(printf 'Benchmark message %d' "$i" | iconv -f ascii -t UTF-16BE | od -An -tx1 |
            tr -d ' \n' | tr a-f A-F)
        printf '[SMSBackup000]\nPDU = Deliver\nDateTime = 20240506T073012Z\n' >"$file"
        printf 'SMSC = "+447958879879"\nState = Read\nNumber = "+4477009%05d"\nName = ""\n' \
            "$i" >>"$file"
        printf 'Text00 = %s\nCoding = Default_No_Compression\nFolder = 1\nLength = %d\n' \
            "$text" "$(printf 'Benchmark message %d' "$i" | wc -c)" >>"$file"
        printf 'Class = -1\n' >>"$file"
    done
}
# phonesim_description FILE ENTRIES MESSAGES: a phone for telvane-phonesim.
phonesim_description() {
    {
        printf '{"identity": {"model": "NHM-6", "imei": "350612204175382"},\n'
        printf ' "memories": {"ME": {"size": 200, "entries": ['
        for i in $(seq 1 "$2"); do
            printf '%s{"location": %d, "name": "Contact %d", "number": "+4477009%05d"}' \
                "$([ "$i" -gt 1 ] && echo ,)" "$i" "$i" "$i"
        done
        printf ']}},\n "sms": {"size": %d, "messages": [' "$3"
        for i in $(seq 1 "$3"); do
            printf '%s{"location": %d, "number": "+4477009%05d", "smsc": "+447958879879", ' \
                "$([ "$i" -gt 1 ] && echo ,)" "$i" "$i"
            printf '"timestamp": "2024-05-06 08:30:12+01:00", "text": "Benchmark message %d"}' "$i"
        done
        printf ']}}\n'
    } >"$1"
}
# start_phonesim DESCRIPTION PROTOCOL: serves the phone on a pseudo-terminal; prints its path.
# An AT phone whose SIM of $3 locations holds $2 entries, one every $3/$2 locations (the last at
# the last location).
at_description() {
    local step=$(($3 / $2))
    {
        printf '{"identity": {"manufacturer": "WAVECOM MODEM", "model": "MULTIBAND  900E  1800",\n'
        printf '              "imei": "354043045217760"},\n'
        printf ' "memories": {"SM": {"size": %d, "entries": [' "$3"
        for i in $(seq "$step" "$step" "$3"); do
            printf '%s{"location": %d, "name": "Contact %d", "number": "+4477009%05d"}' \
                "$([ "$i" -gt "$step" ] && echo ,)" "$i" "$i" "$i"
        done
        printf ']}}}\n'
    } >"$1"
}
# start_phonesim DESCRIPTION PROTOCOL [OPTION...]: further options go to telvane-phonesim.
start_phonesim() {
    local out="$WORK/sim-$RANDOM.out"
    "$BIN/telvane-phonesim" --phone "$1" --protocol "$2" "${@:3}" --ignore-stdin </dev/null \
        >"$out" 2>&1 &
    PIDS+=($!)
    for _ in $(seq 50); do [ -s "$out" ] && break; sleep 0.1; done
    head -n1 "$out"
}

# --- telvane-cli against gammu on a simulated Nokia over FBUS.
phonesim_description "$WORK/phone.json" 100 50
DEV="$(start_phonesim "$WORK/phone.json" fbus)"
RC="$(gammurc "$DEV" fbus)"
check_rows 100 --port "$DEV" --connection fbus get "Phone Memory"
check_rows 50 --port "$DEV" --connection fbus get "SMS Messages"
gammu -c "$RC" getallsms >/dev/null 2>&1
check_logs
compare "phonebook, 100 entries, phonesim FBUS" \
    "telvane-cli --port $DEV --connection fbus get 'Phone Memory'" "gammu -c $RC getallmemory ME"
compare "SMS, 50 messages, phonesim FBUS" \
    "telvane-cli --port $DEV --connection fbus get 'SMS Messages'" "gammu -c $RC getallsms"

# --- The same reads on libgammu's dummy phone (a folder of files): no serial link, only the
# programs' and the library's own work.
DUMMY="$(dummy_phone)"
sms_files "$DUMMY" 50
RC="$(gammurc "$DUMMY" none)"
check_rows 50 --port "$DUMMY" --connection none get "SMS Messages"
compare "SMS, 50 messages, dummy phone" \
    "telvane-cli --port $DUMMY --connection none get 'SMS Messages'" "gammu -c $RC getallsms"
# The identification of an empty phone: what every command pays around its work (start-up,
# connect, terminate, exit).
DUMMY="$(dummy_phone)"
RC="$(gammurc "$DUMMY" none)"
check_rows 12 --port "$DUMMY" --connection none get Information
compare "Information, empty dummy phone" \
    "telvane-cli --port $DUMMY --connection none get Information" "gammu -c $RC identify"
# The phonebook at two sizes, and the cost of each entry between them.
declare -A READ
for n in 500 5000; do
    DUMMY="$(dummy_phone)"
    vcards "$DUMMY" "$n"
    RC="$(gammurc "$DUMMY" none)"
    check_rows "$n" --port "$DUMMY" --connection none get "Phone Memory"
    compare "phonebook, $(thousands "$n") entries, dummy phone" \
        "telvane-cli --port $DUMMY --connection none get 'Phone Memory'" \
        "gammu -c $RC getallmemory ME"
    READ[$n]="$COMPARED"
done
read -r a500 b500 <<<"${READ[500]}"
read -r a5000 b5000 <<<"${READ[5000]}"
per_entry() { awk -v x="$1" -v y="$2" 'BEGIN {printf "%.1f", (y - x) / 4500 * 1e6}'; }
pa=$(per_entry "$a500" "$a5000")
pb=$(per_entry "$b500" "$b5000")
row "phonebook, each entry from 500 to 5,000, dummy" "$pa us" "$pb us" "$(ratio "$pa" "$pb")" \
    "(5,000-entry read - 500-entry read) / 4,500, of the two rows above"

# --- A phonebook read on an AT phone: the GSM modem the simulator ships, whose phonebook is the
# SIM's (node "SIM", memory SM). Both programs are checked to list the same entries.
DEV="$(start_phonesim tools/phonesim/phones/modem.json at)"
RC="$(gammurc "$DEV" at)"
fresh_run
entries=$(gammu -c "$RC" getallmemory SM 2>/dev/null | grep -c '^Memory SM, Location')
[ "$entries" -gt 0 ] || echo "bench: gammu listed no SIM entries on the AT modem" >&2
check_rows "$entries" --port "$DEV" --connection at get SIM
check_logs
compare "phonebook, $entries SIM entries, phonesim AT modem" \
    "telvane-cli --port $DEV --connection at get SIM" "gammu -c $RC getallmemory SM"

# The AT phone as a real modem answers, 30 ms after each command: a full SIM and a sparse one.
for layout in "1000 1000 full" "200 1000 sparse"; do
    read -r used size name <<<"$layout"
    at_description "$WORK/at-$name.json" "$used" "$size"
    DEV="$(start_phonesim "$WORK/at-$name.json" at --reply-delay 30)"
    RC="$(gammurc "$DEV" at)"
    check_rows "$used" --port "$DEV" --connection at get SIM
    compare "phonebook, $(thousands "$used") in $(thousands "$size") SIM locations, AT 30 ms" \
        "telvane-cli --port $DEV --connection at get SIM" "gammu -c $RC getallmemory SM"
done

# --- Back Up Phone on the demo phone over FBUS: the seventeen nodes over one connection, against
# gammu's backup in its vCard format (the two phonebooks, phone memory and SIM, over one
# connection) and against a telvane-cli get of each node, each over a connection of its own.
DEV="$(start_phonesim tools/phonesim/phones/demo.json fbus)"
RC="$(gammurc "$DEV" fbus)"
# One backup by each program first, checked: Telvane's holds the seventeen lists, and both hold the
# same phonebook entries.
fresh_run
(cd "$WORK/run" && telvane-cli --port "$DEV" --connection fbus backup backups >/dev/null) ||
    echo "bench: telvane-cli backup failed" >&2
(cd "$WORK/run" && gammu -c "$RC" backup backups/phone.vcf -yes >/dev/null 2>&1) ||
    echo "bench: gammu backup failed" >&2
lists=$(find "$WORK/run/backups" -mindepth 2 -name '*.csv' | wc -l)
[ "$lists" -eq 17 ] || echo "bench: telvane-cli backup wrote $lists lists, not 17" >&2
ours=$(cat "$WORK"/run/backups/*/{phone-memory,sim}.vcf 2>/dev/null | grep -c '^BEGIN:VCARD')
theirs=$(grep -c '^BEGIN:VCARD' "$WORK/run/backups/phone.vcf")
[ "$ours" -eq "$theirs" ] ||
    echo "bench: telvane-cli backup holds $ours phonebook entries, gammu backup $theirs" >&2
NODES="Information 'Phone Memory' SIM Own Dialed Received Missing Calendar Settings Bookmarks"
NODES+=" Startup Operator 'SMSC Settings' 'SMS Messages' Alarm 'Date Time' Profiles"
compare "Back Up Phone, demo phone, phonesim FBUS" \
    "telvane-cli --port $DEV --connection fbus backup backups" \
    "gammu -c $RC backup backups/phone.vcf -yes" \
    "  against seventeen telvane-cli get runs" \
    "for node in $NODES; do telvane-cli --port $DEV --connection fbus get \"\$node\" || exit; done"

# --- List fills: Google Benchmark, the least real time of ten repetitions, per row.
gbench() {
    "$@" --benchmark_format=csv 2>/dev/null |
        awk -F, '$1 ~ /_min"?$/ {gsub(/"/, "", $1); sub(/\/repeats:[0-9]+_min$/, "", $1); print $1, $3}'
}
declare -A MS
while read -r name ms; do MS[$name]=$ms; done < <(gbench "$BIN/bench_shownode_core")
if [ -x "$BIN/bench_shownode_widget" ]; then
    while read -r name ms; do MS[$name]=$ms; done < <(QT_QPA_PLATFORM=offscreen \
        gbench "$BIN/bench_shownode_widget")
fi
# list_rows LABEL OURS THEIRS WHAT: a row per list size, each figure the time of one row.
list_rows() {
    local first=1
    for n in 1000 10000 100000; do
        local a="${MS[$2/$n]:-}" b="${MS[$3/$n]:-}"
        if [ -z "$a" ] || [ -z "$b" ]; then
            row "$1" "skipped: no figures (window not built?)" "" ""
            return
        fi
        a=$(awk -v t="$a" -v n="$n" 'BEGIN {printf "%.1f", t * 1e6 / n}')
        b=$(awk -v t="$b" -v n="$n" 'BEGIN {printf "%.1f", t * 1e6 / n}')
        row "$1, $(thousands "$n") rows" "$a ns" "$b ns" "$(ratio "$a" "$b")" \
            "$([ "$first" = 1 ] && echo "$4")"
        first=0
    done
}
list_rows "ShowNode per row, core recorder" BM_CoreShowNode BM_BareRowsFill \
    "TelvaneViewCore::ShowNode into ListContentRecorder | the same rows put into a std::deque"
list_rows "ShowNode per row, CListCtrlEx" BM_ViewShowNode BM_BareWidgetFill \
    "CTelvaneView::ShowNode into CListCtrlEx | plain QTreeWidget, whole rows, one addTopLevelItems"

# --- The window's start: on a private Xvfb when there is one, else Qt's offscreen platform.
if [ -x "$BIN/bench_startup" ] && [ -x "$BIN/bench_bare_qt" ] && [ -x "$BIN/bench_bare_qt_libs" ]; then
    PLATFORM=offscreen
    if command -v Xvfb >/dev/null; then
        Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$WORK/display" \
            >/dev/null 2>&1 &
        PIDS+=($!)
        for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
        if [ -s "$WORK/display" ]; then
            export DISPLAY=":$(head -n1 "$WORK/display")"
            PLATFORM=xcb
        fi
    fi
    # The libraries the window loads beyond those of Qt Widgets; bench_bare_qt_libs loads them too.
    EXTRA_LIBS=$(comm -23 <(ldd "$BIN/bench_startup" | awk '$3 ~ /^\// {print $3}' | sort -u) \
        <(ldd "$BIN/bench_bare_qt" | awk '$3 ~ /^\// {print $3}' | sort -u) | tr '\n' ' ')
    # 10 * RUNS starts timed to the first frame (a start is short and varies by a few ms), then
    # RUNS starts left idle for the memory.
    declare -A PROBE
    for ((i = 0; i < 11 * RUNS; i++)); do
        for probe in bench_startup bench_bare_qt bench_bare_qt_libs; do
            paintOnly=$([ "$i" -lt $((10 * RUNS)) ] && echo 1)
            out=$(cd "$WORK/run" && QT_QPA_PLATFORM=$PLATFORM TELVANE_BENCH_PAINT_ONLY=$paintOnly \
                TELVANE_BENCH_T0=$(now) "$BIN/$probe" 2>/dev/null)
            for figure in main_ms first_paint_ms idle_rss_kib; do
                PROBE[$probe.$figure]+="$(awk -v f=$figure '$1 == f {print $2}' <<<"$out") "
            done
        done
    done
    probe_median() { tr ' ' '\n' <<<"${PROBE[$1.$2]}" | grep . | median; }
    mib() { awk -v k="$1" 'BEGIN {printf "%.1f MiB", k / 1024}'; }
    ms() { awk -v t="$1" 'BEGIN {printf "%.1f ms", t}'; }
    # probe_rows LABEL FIGURE UNIT: Telvane against the bare probe, then against the bare probe
    # that loads the window's libraries too.
    probe_rows() {
        local a b c
        a=$(probe_median bench_startup "$2")
        b=$(probe_median bench_bare_qt "$2")
        c=$(probe_median bench_bare_qt_libs "$2")
        if [ "$3" = MiB ]; then
            row "$1" "$(mib "$a")" "$(mib "$b")" "$(ratio "$a" "$b")"
            row "  against bare Qt with the window's libraries" "$(mib "$a")" "$(mib "$c")" \
                "$(ratio "$a" "$c")"
        else
            row "$1" "$(ms "$a")" "$(ms "$b")" "$(ratio "$a" "$b")"
            row "  against bare Qt with the window's libraries" "$(ms "$a")" "$(ms "$c")" \
                "$(ratio "$a" "$c")"
        fi
    }
    where=$([ "$PLATFORM" = xcb ] && echo "Xvfb" || echo "offscreen")
    probe_rows "window start to first frame, $where" first_paint_ms ms
    ROWS+=("    bench_startup (the window's start as main.cpp does it) | bench_bare_qt (the same widgets, Qt alone)")
    ROWS+=("    bench_bare_qt_libs: bench_bare_qt also loading the window's libraries:")
    ROWS+=("    $(xargs -n1 basename <<<"$EXTRA_LIBS" | tr '\n' ' ')")
    probe_rows "launch to main(): loading, $where" main_ms ms
    probe_rows "window idle RSS, 2 s after the first frame" idle_rss_kib MiB
else
    row "window start to first frame" "skipped: window not built" "" ""
fi

printf '%-46s %12s %12s %7s\n' "benchmark" "Telvane" "reference" "ratio"
printf '%s\n' "${ROWS[@]}"
