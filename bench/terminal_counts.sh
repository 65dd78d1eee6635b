#!/bin/bash
# What the game costs the terminal and the process, played for real in tmux at 80x25:
#   writes/step   write calls per step over STEPS steps in the town (/proc/PID/io syscw)
#   bytes/step    bytes written per step over the same steps (/proc/PID/io wchar)
#   wakeups/3s    times the process ran while waiting 3 s for a key (/proc/PID/schedstat)
#   hwm-kB        peak resident memory at the first screen ("[continue]") and on the map
#                 after character creation
#   start-Ir      instructions from the start to "Initialization ok!" (callgrind)
#   step-Ir       instructions per step over STEPS steps in the town (callgrind)
# Prints every run and the median of each figure.
#
#   bench/terminal_counts.sh [BINARY [RUNS]]     (defaults: build/morvane, 5)
# Needs tmux; the two instruction counts also need valgrind (skipped without it).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$here/build/morvane}")
runs=${2:-5}
steps=${STEPS:-100}
data=${DATA:-$(dirname "$bin")/data}
sock=morvane-counts-$$
work=$(mktemp -d)
trap 'tmux -L $sock kill-server 2>/dev/null; sleep 0.2; rm -rf "$work" 2>/dev/null' EXIT

t() { tmux -L "$sock" "$@"; }
screen() { t capture-pane -p -t g; }

wait_text() { # text [tenths of a second]
    local n=${2:-300}
    while ((n-- > 0)); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    echo "timed out waiting for: $1" >&2
    return 1
}

field() { awk -v k="$2" '$1 == k":" {print $2}' "/proc/$1/$3"; }

# Blocked in a read or wait on the terminal, with the key taken: the step is done.
wait_idle() { # pid rchar-before
    local pid=$1 before=$2 n=2000
    while ((n-- > 0)); do
        local now state
        now=$(field "$pid" rchar io)
        state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)
        if [ "$now" != "$before" ] && [ "$state" = S ]; then
            sleep 0.02
            state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)
            [ "$state" = S ] && [ "$(field "$pid" rchar io)" = "$now" ] && return 0
        fi
        sleep 0.005
    done
    echo "step did not finish" >&2
    return 1
}

start_game() { # command...
    t kill-server 2>/dev/null
    rm -rf "$work/start" && cp -r "$data" "$work/start"
    t -f /dev/null new-session -d -x 80 -y 25 -s g "cd '$work/start' && MORVANE_SEED=1 exec $*"
    t set-option -g status off
    t resize-window -t g -x 80 -y 25
}

game_pid() { t display -p -t g '#{pane_pid}'; }

key() { # pid key: sends one key and waits until the game has done with it
    local before
    before=$(field "$1" rchar io)
    t send-keys -t g "$2"
    wait_idle "$1" "$before"
}

# Character creation the quickest way: a generated name, male, the random path with its
# points left unused, a generated childhood and the default title; done once the town is
# shown and the game waits for a key.
create() { # pid [tenths of a second per screen]
    local pid=$1 wait=${2:-300} k before
    local screens=("What is your name?" Enter "(m)ale or (f)emale" m "What will it be?" b
        "[ Description ]" q "(more)" Space "What is your title?" Enter)
    for ((k = 0; k < ${#screens[@]}; k += 2)); do
        wait_text "${screens[k]}" "$wait" || return 1
        before=$(field "$pid" rchar io)
        t send-keys -t g "${screens[k + 1]}"
    done
    wait_text "Moves:" "$wait" && wait_idle "$pid" "$before"
}

# The first screen and the first steps say what is not built yet: read it all first.
settle() { # pid
    local pid=$1 k
    for k in 6 4; do
        while screen | grep -qF "(more)"; do key "$pid" Space || return 1; done
        key "$pid" "$k" || return 1
    done
    while screen | grep -qF "(more)"; do key "$pid" Space || return 1; done
}

moves_shown() { screen | sed -n 's/^Moves: \([0-9]*\).*/\1/p'; }

# Alternating east and west keeps the player on open grass and the window still. A creature
# of the town that walks into the way turns the odd step into a bump, which still counts as
# a step here; a "(more)" left waiting or most steps lost mean the walk went wrong.
walk() { # pid
    local pid=$1 k dir=6 moves taken
    moves=$(moves_shown)
    for ((k = 0; k < steps; k++)); do
        key "$pid" "$dir" || return 1
        dir=$((dir == 6 ? 4 : 6))
    done
    taken=$(($(moves_shown) - moves))
    if screen | grep -qF "(more)" || ((taken < steps * 9 / 10)); then
        echo "the walk took $taken moves in $steps steps" >&2
        return 1
    fi
}

median() { sort -n | awk '{v[NR] = $1} END {if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }

plain_run() {
    start_game "$bin"
    wait_text "[continue]" || return 1
    local pid
    pid=$(game_pid)
    hwm_first=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    t send-keys -t g Space
    create "$pid" || return 1
    hwm_map=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    settle "$pid" || return 1
    local ran0 ran1
    ran0=$(awk '{print $3}' "/proc/$pid/schedstat")
    sleep 3
    ran1=$(awk '{print $3}' "/proc/$pid/schedstat")
    wakeups=$((ran1 - ran0))
    local w0 w1 b0 b1
    w0=$(field "$pid" syscw io)
    b0=$(field "$pid" wchar io)
    walk "$pid" || return 1
    w1=$(field "$pid" syscw io)
    b1=$(field "$pid" wchar io)
    writes=$(awk -v a="$w0" -v b="$w1" -v n="$steps" 'BEGIN {printf "%.2f", (b - a) / n}')
    bytes=$(awk -v a="$b0" -v b="$b1" -v n="$steps" 'BEGIN {printf "%.1f", (b - a) / n}')
}

callgrind_total() { # pid: dumps the counters now and prints the instructions counted so far
    local out
    out=$(callgrind_control -d "$1" >/dev/null 2>&1; sleep 0.3; ls -t "$work"/cg.out* 2>/dev/null | head -1)
    awk '/^(totals|summary):/ {print $2; exit}' "$out"
    rm -f "$work"/cg.out*
}

callgrind_run() {
    start_game valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$bin"
    wait_text "[continue]" 600 || return 1
    local pid
    pid=$(game_pid)
    sleep 0.3
    start_ir=$(callgrind_total "$pid")
    t send-keys -t g Space
    create "$pid" 600 && settle "$pid" || return 1
    callgrind_control -z "$pid" >/dev/null 2>&1
    walk "$pid" || return 1
    local total
    total=$(callgrind_total "$pid")
    step_ir=$((total / steps))
}

have_valgrind=0
command -v valgrind >/dev/null && command -v callgrind_control >/dev/null && have_valgrind=1

printf '%-4s %12s %11s %11s %12s %10s %12s %10s\n' run writes/step bytes/step wakeups/3s hwm-first-kB hwm-map-kB start-Ir step-Ir
: >"$work/all"
for ((r = 1; r <= runs; r++)); do
    plain_run || exit 1
    start_ir=- step_ir=-
    if ((have_valgrind)); then callgrind_run || exit 1; fi
    printf '%-4s %12s %11s %11s %12s %10s %12s %10s\n' "$r" "$writes" "$bytes" "$wakeups" "$hwm_first" "$hwm_map" "$start_ir" "$step_ir"
    echo "$writes $bytes $wakeups $hwm_first $hwm_map $start_ir $step_ir" >>"$work/all"
done
med() { awk -v c="$1" '{print $c}' "$work/all" | grep -v '^-$' | median; }
printf '%-4s %12s %11s %11s %12s %10s %12s %10s\n' median "$(med 1)" "$(med 2)" "$(med 3)" "$(med 4)" "$(med 5)" "$(med 6)" "$(med 7)"
