#!/bin/bash
# What the game costs the terminal and the process, played for real in tmux at 80x25:
#   writes/step   write calls per step over STEPS steps in the town (/proc/PID/io syscw)
#   town-B        bytes written per step over the same steps (/proc/PID/io wchar)
#   dungeon-B     bytes per step over STEPS steps in the first level of the dungeon under the
#                 town, lit by the start kit's lantern; its staircase is painted in the town
#                 with the map editor (cheat mode)
#   maze-B        the same on the first level of the Caverns of Tha'nthol, a maze, reached
#                 over the wilderness roads; its goal names the cells a step changes there
#   pack-B        bytes sent when the pack (i), the manual (? m) and the key list (? k)
#   manual-B      close over that dungeon level's map; their goal follows from the cells of
#   keys-B        the page and the map that differ, each of which must be sent
#   wakeups/3s    times the process ran while waiting 3 s for a key (/proc/PID/schedstat)
#   hwm-kB        peak resident memory at the first screen ("[continue]") and on the map
#                 after character creation
#   start-Ir      instructions from the start to "Initialization ok!" (callgrind)
#   step-Ir       instructions per step over STEPS steps in the town (callgrind)
# Every walk goes back and forth between two squares. Prints every run, the median of each
# figure and the goal of each (a step: NetHack's 101 bytes of a dungeon step).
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
    screen >&2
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

more() { # pid: answers every "(more)" shown, and a question with no
    local s
    while s=$(screen); do
        if grep -qF "(more)" <<<"$s"; then
            key "$1" Space || return 1
        elif grep -qF "(y/N)?" <<<"$s"; then
            key "$1" n || return 1
        else
            return 0
        fi
    done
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
        more "$pid" || return 1
        key "$pid" "$k" || return 1
    done
    more "$pid"
}

moves_shown() { screen | sed -n 's/^Moves: \([0-9]*\).*/\1/p'; }

# A creature that walks into the way turns a step into a bump, which still counts as a step
# here, and one that fights may ask for a "(more)", which is answered as part of the step;
# most steps lost mean the walk went wrong.
walk() { # pid direction direction: STEPS steps, alternating between the two
    local pid=$1 dir=$2 other=$3 k moves taken
    moves=$(moves_shown)
    for ((k = 0; k < steps; k++)); do
        key "$pid" "$dir" || return 1
        more "$pid" || return 1
        if ((k % 2)); then dir=$2; else dir=$other; fi
    done
    taken=$(($(moves_shown) - moves))
    if ((taken < steps * 9 / 10)); then
        echo "the walk took $taken moves in $steps steps" >&2
        screen >&2
        return 1
    fi
}

# The game leaves the cursor on the player (columns and rows from 0).
cursor() { t display -p -t g '#{cursor_x} #{cursor_y}'; }

# A keypad direction from (x, y) onto a square of floor in the map window, not (ax, ay).
floor_dir() { # x y [ax ay]
    screen | awk -v x="$1" -v y="$2" -v ax="${3:--1}" -v ay="${4:--1}" '
        { row[NR - 1] = $0 }
        END {
            split("4 6 2 8 1 3 7 9", dirs, " ")
            for (k = 1; k <= 8; k++) {
                d = dirs[k]
                nx = x + (d - 1) % 3 - 1
                ny = y + 1 - int((d - 1) / 3)
                if (ny >= 2 && ny <= 20 && nx >= 19 && !(nx == ax && ny == ay) && substr(row[ny], nx + 1, 1) == ".") {
                    print d
                    exit
                }
            }
            exit 1
        }'
}

# Off the staircase onto the floor; prints the direction to a second square of floor, where
# the walk goes back and forth.
off_the_stairs() { # pid
    local pid=$1 x y x1 y1 d
    read -r x y < <(cursor)
    d=$(floor_dir "$x" "$y") || { echo "no floor beside the player" >&2; return 1; }
    key "$pid" "$d" && more "$pid" || return 1
    read -r x1 y1 < <(cursor)
    floor_dir "$x1" "$y1" "$x" "$y" || { echo "no second square of floor" >&2; return 1; }
}

# The start kit's lantern into the tool slot, back on the map.
lantern() { # pid
    local pid=$1 letter
    key "$pid" q && wait_text "Equipment in use" || return 1
    key "$pid" H && wait_text "a new wooden lantern" || return 1
    letter=$(screen | sed -n 's/^ *\([a-z]\)) a new wooden lantern.*/\1/p' | head -1)
    key "$pid" "$letter" && wait_text "tool       : a new wooden lantern" || return 1
    key "$pid" Space && wait_text "Moves:" && more "$pid"
}

# Cheat mode, a staircase down painted under the player, and down it.
into_dungeon() { # pid
    local pid=$1 before k
    key "$pid" C-o && wait_text "Which variable to modify" || return 1
    before=$(field "$pid" rchar io)
    t send-keys -t g CHEAT Enter
    wait_text "Are you sure (y/N)?" && wait_idle "$pid" "$before" || return 1
    key "$pid" y || return 1
    key "$pid" F10 && wait_text "LEVEL EDITOR on" && more "$pid" || return 1
    for k in 1 2 3 4; do key "$pid" F1 || return 1; done
    wait_text "stairs down" || return 1
    key "$pid" Space && key "$pid" F10 && wait_text "Level editor OFF!" || return 1
    key "$pid" '>' && wait_text "Dungeons of Santhel" && more "$pid"
}

# Keypad directions of a shortest walk over roads and open ground of the wilderness map.
wilderness_walk() { # map from-x from-y to-x to-y
    od -An -v -tu2 "$1" | awk -v fx="$2" -v fy="$3" -v tx="$4" -v ty="$5" '
        { for (k = 1; k <= NF; k++) u[n++] = $k }
        END {
            # The width and the height, then 1616 bytes, then 8 bytes a square with its
            # terrain in the second word.
            w = u[2]; h = u[3]
            split("7 8 9 4 5 6 1 2 3", keypad, " ")
            head = tail = 0
            qx[tail] = fx; qy[tail++] = fy; from[fy * w + fx] = 5
            while (head < tail) {
                x = qx[head]; y = qy[head++]
                if (x == tx && y == ty)
                    break
                for (dy = -1; dy <= 1; dy++)
                    for (dx = -1; dx <= 1; dx++) {
                        nx = x + dx; ny = y + dy
                        if ((!dx && !dy) || nx < 1 || ny < 1 || nx >= w - 1 || ny >= h - 1 || (ny * w + nx) in from)
                            continue
                        t = u[811 + 4 * (ny * w + nx)]
                        if (!(t == 14 || t == 30 || t == 32 || (t >= 60 && t <= 67)))
                            continue
                        from[ny * w + nx] = keypad[(dy + 1) * 3 + dx + 2]
                        qx[tail] = nx; qy[tail++] = ny
                    }
            }
            path = ""; x = tx; y = ty
            while (!(x == fx && y == fy)) {
                d = from[y * w + x]
                if (d == "" || d == 5)
                    exit 1
                path = d path
                x -= (d == 1 || d == 4 || d == 7) ? -1 : (d == 3 || d == 6 || d == 9) ? 1 : 0
                y -= d >= 7 ? -1 : d <= 3 ? 1 : 0
            }
            print path
        }'
}

# North out of the town, along the roads from its square of the wilderness to the Caverns'
# entrance, and down.
into_maze() { # pid
    local pid=$1 k d path moves
    for ((k = 0; k < 40; k++)); do
        screen | grep -qF "leave Town (y/N)?" && break
        moves=$(moves_shown)
        for d in 8 7 9; do
            key "$pid" "$d" || return 1
            [ "$(moves_shown)" != "$moves" ] || screen | grep -qF "leave Town" && break
        done
        screen | grep -qF "leave Town" || more "$pid" || return 1
    done
    key "$pid" y && wait_text "Salmorrian mountains" && more "$pid" || return 1
    path=$(wilderness_walk "$work/start/outworld.map" 8 33 6 2) || { echo "no road to the Caverns" >&2; return 1; }
    for ((k = 0; k < ${#path}; k++)); do
        key "$pid" "${path:k:1}" && more "$pid" || return 1
    done
    key "$pid" '>' && wait_text "Caverns of Tha'nthol" && more "$pid"
}

# The screen with its attributes, one cell a line as it looks: a blank by its background (in
# reverse by its foreground and bold) and blinking, anything else by all of it; "?" for the
# blanks past a row's last written cell, which the capture leaves out with their looks.
cells() {
    t capture-pane -e -p -t g | awk '
        BEGIN { fg = bg = "d"; bold = blink = rev = 0 }
        {
            n = length($0); col = 0
            for (i = 1; i <= n; i++) {
                ch = substr($0, i, 1)
                if (ch == "\033") {
                    j = i + 2; params = ""
                    while (j <= n && substr($0, j, 1) !~ /[A-Za-z]/)
                        params = params substr($0, j++, 1)
                    if (substr($0, j, 1) == "m") {
                        np = split(params, p, ";")
                        if (np == 0)
                            p[np = 1] = 0
                        for (k = 1; k <= np; k++) {
                            v = p[k] + 0
                            if (v == 0) { fg = bg = "d"; bold = blink = rev = 0 }
                            else if (v == 1) bold = 1
                            else if (v == 5) blink = 1
                            else if (v == 7) rev = 1
                            else if (v == 22) bold = 0
                            else if (v == 25) blink = 0
                            else if (v == 27) rev = 0
                            else if (v >= 30 && v <= 37 || v == 39) fg = v == 39 ? "d" : v - 30
                            else if (v >= 40 && v <= 47 || v == 49) bg = v == 49 ? "d" : v - 40
                        }
                    }
                    i = j
                    continue
                }
                print ch == " " ? (rev ? "r" fg bold blink : "b" bg blink) : ch fg bg bold blink rev
                col++
            }
            for (; col < 80; col++)
                print "?"
        }'
}

# The cells of two screens of cells() that differ; a blank left out matches any blank.
cells_differing() { # file file
    paste -d ' ' "$1" "$2" | awk '
        $1 != $2 && !($1 == "?" && $2 ~ /^[b?]/) && !($2 == "?" && $1 ~ /^[b?]/) { d++ }
        END { print d + 0 }'
}

# Opens a page with its keys, closes it and prints the bytes of the close and the cells that
# differ.
close_page() { # pid text-on-the-page closing-key opening-keys...
    local pid=$1 text=$2 close=$3 k b0 b1
    shift 3
    for k in "$@"; do key "$pid" "$k" || return 1; done
    wait_text "$text" || return 1
    cells >"$work/page"
    b0=$(field "$pid" wchar io)
    key "$pid" "$close" && wait_text "Moves:" || return 1
    b1=$(field "$pid" wchar io)
    cells >"$work/map"
    echo "$((b1 - b0)) $(cells_differing "$work/page" "$work/map")"
}

per_step() { awk -v a="$1" -v b="$2" -v n="$steps" 'BEGIN {printf "%.1f", (b - a) / n}'; }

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
    walk "$pid" 6 4 || return 1
    w1=$(field "$pid" syscw io)
    b1=$(field "$pid" wchar io)
    writes=$(awk -v a="$w0" -v b="$w1" -v n="$steps" 'BEGIN {printf "%.2f", (b - a) / n}')
    town=$(per_step "$b0" "$b1")
}

# A new game on the level `into` ($1) reaches, with a lantern lit, walked off its staircase:
# sets the caller's pid, d (the direction walked) and walked (bytes a step).
lit_walk() {
    start_game "$bin"
    wait_text "[continue]" || return 1
    local b0 b1
    pid=$(game_pid)
    t send-keys -t g Space
    create "$pid" && settle "$pid" && "$1" "$pid" && lantern "$pid" || return 1
    d=$(off_the_stairs "$pid") || return 1
    b0=$(field "$pid" wchar io)
    walk "$pid" "$d" $((10 - d)) || return 1
    b1=$(field "$pid" wchar io)
    walked=$(per_step "$b0" "$b1")
}

dungeon_run() {
    local pid d walked
    lit_walk into_dungeon || return 1
    dungeon=$walked
    read -r pack pack_cells < <(close_page "$pid" "Total of" Escape i) || return 1
    read -r manual manual_cells < <(close_page "$pid" "the manual" q '?' m) || return 1
    read -r keylist keys_cells < <(close_page "$pid" "keyboard commands" q '?' k) || return 1
    [ -n "$keys_cells" ]
}

maze_run() {
    local pid d walked
    lit_walk into_maze || return 1
    maze=$walked
    # Back and forth, every step changes the same cells as the next one.
    cells >"$work/before"
    key "$pid" $((steps % 2 ? 10 - d : d)) || return 1
    cells >"$work/after"
    maze_cells=$(cells_differing "$work/before" "$work/after")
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
    walk "$pid" 6 4 || return 1
    local total
    total=$(callgrind_total "$pid")
    step_ir=$((total / steps))
}

have_valgrind=0
command -v valgrind >/dev/null && command -v callgrind_control >/dev/null && have_valgrind=1

format='%-6s %11s %7s %9s %11s %7s %8s %7s %10s %12s %10s %10s %8s\n'
columns=(writes/step town-B dungeon-B maze-B pack-B manual-B keys-B wakeups/3s hwm-first-kB hwm-map-kB start-Ir step-Ir)
# shellcheck disable=SC2059
printf "$format" run "${columns[@]}"
: >"$work/all"
for ((r = 1; r <= runs; r++)); do
    plain_run || exit 1
    dungeon_run || exit 1
    maze_run || exit 1
    start_ir=- step_ir=-
    if ((have_valgrind)); then callgrind_run || exit 1; fi
    figures=("$writes" "$town" "$dungeon" "$maze" "$pack" "$manual" "$keylist" "$wakeups" "$hwm_first" "$hwm_map"
        "$start_ir" "$step_ir")
    # shellcheck disable=SC2059
    printf "$format" "$r" "${figures[@]}"
    echo "${figures[*]} $maze_cells $pack_cells $manual_cells $keys_cells" >>"$work/all"
done
med() { awk -v c="$1" '{print $c}' "$work/all" | grep -v '^-$' | median; }
median() { sort -n | awk '{v[NR] = $1} END {if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }
medians=()
for ((c = 1; c <= ${#columns[@]}; c++)); do medians+=("$(med "$c")"); done
# shellcheck disable=SC2059
printf "$format" median "${medians[@]}"
# A step at most NetHack's bytes of a dungeon step, the maze's too (the cells a step there
# changes in brackets); a page's close only the cells that differ, each once, with the moves
# and colours between them at half a byte a cell, no more: without an erase in the
# background colour (no bce) every cell of text must be written over with a blank.
goal() { awk -v n="$1" 'BEGIN {printf "<=%d", n * 1.5 + 0.5}'; }
# shellcheck disable=SC2059
printf "$format" goal 1 "<=101" "<=101" "<=101 ($(med 13))" "$(goal "$(med 14)")" "$(goal "$(med 15)")" \
    "$(goal "$(med 16)")" 0 - - - -
