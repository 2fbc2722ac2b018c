# Shared by the scripts of bench/ that run the real program on loop drives in a virtual
# display. Source it, then call bench_begin; everything started or mounted through these
# functions is undone on exit, also on failure.

die() { echo "$(basename "$0" .sh): $*" >&2; exit 1; }

# bench_begin NAME: the scratch folder $work under /var/tmp (on the root drive) and the clean-up.
bench_begin() {
    work=$(mktemp -d "/var/tmp/$1-XXXXXX")
    pids=() # process groups started here, each led by the recorded process
    devices=()
    mounts=()
    trap bench_cleanup EXIT
    trap 'exit 130' INT TERM
}

bench_cleanup() {
    set +e
    # Last started first: the program ends before its display does.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill -TERM -- "-${pids[i]}" 2> /dev/null
        for _ in $(seq 50); do kill -0 "${pids[i]}" 2> /dev/null || break; sleep 0.1; done
        kill -KILL -- "-${pids[i]}" 2> /dev/null
    done
    for mnt in "${mounts[@]}"; do
        for _ in $(seq 20); do
            mountpoint -q "$mnt" || break
            umount "$mnt" 2> /dev/null && break
            sleep 0.5
        done
    done
    for dev in "${devices[@]}"; do losetup -d "$dev"; done
    rm -rf "$work"
}

# Starts a command in a process group of its own and records it for the clean-up.
start() {
    setsid "$@" &
    pids+=("$!")
}

# Xvfb with the trayer tray host; sets DISPLAY.
start_desktop() {
    start Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" 2> /dev/null
    for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
    [[ -s $work/display ]] || die "Xvfb gave no display"
    export DISPLAY=:$(head -n1 "$work/display")
    start trayer --edge top --align right --widthtype request --height 24 --transparent false
    sleep 1
}

# loop_drive LABEL SIZE: an ext4 image on a loop device, mounted at $work/LABEL.
loop_drive() {
    truncate -s "$2" "$work/$1.img"
    local dev
    dev=$(losetup --find --show "$work/$1.img")
    devices+=("$dev")
    mkfs.ext4 -q -L "$1" "$dev"
    mkdir -p "$work/$1"
    mount "$dev" "$work/$1"
    mounts+=("$work/$1")
}

# A home of the program's own in $work, with no session bus.
program_home() {
    export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share XDG_RUNTIME_DIR=$work
    export GLINTORA_HOME=$work/data QT_QPA_PLATFORM=xcb
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus
    chmod 700 "$work"
}

# The letter the program gives the drive mounted at $1.
letter_of() { "$program" --list | awk -F'\t' -v m="$1" '$6 == m { print $1 }'; }
