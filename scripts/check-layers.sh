#!/usr/bin/env bash
# Fails when a source file includes a folder above its own:
#   base <- platform <- core <- drives, monitor, leds, indicators, prefs <- shell <- ui <- app
# With --table it prints how often each folder includes each other folder instead, the
# platform's implementations by their own folders (platform/x11, platform/wayland, ...).
set -euo pipefail
cd "$(dirname "$0")/../src"

rank() {
    case "$1" in
    base) echo 0 ;;
    platform) echo 1 ;;
    core) echo 2 ;;
    drives | monitor | leds | indicators | prefs) echo 3 ;;
    shell) echo 4 ;;
    ui) echo 5 ;;
    app) echo 6 ;;
    *) echo -1 ;;
    esac
}

# "from to" for every include of one of our folders in another folder.
edges() {
    find . -name '*.h' -o -name '*.cpp' | sort | while read -r file; do
        from=$(echo "$file" | cut -d/ -f2)
        { grep -oE '^#include "[a-z]+/' "$file" || true; } | sed -E 's|#include "([a-z]+)/|\1|' |
            while read -r to; do
                if [ "$to" != "$from" ]; then echo "$from $to $file"; fi
            done
    done
}

# "from to" with platform/ split into its implementation folders.
detailedEdges() {
    find . -name '*.h' -o -name '*.cpp' | sort | while read -r file; do
        from=$(echo "$file" | cut -d/ -f2)
        if [ "$from" = platform ] && [ "$(echo "$file" | tr -cd / | wc -c)" -ge 3 ]; then
            from=platform/$(echo "$file" | cut -d/ -f3)
        fi
        { grep -oE '^#include "[a-z]+/([a-z0-9]+/)?' "$file" || true; } |
            sed -E 's|#include "||; s|/$||; /^platform\//!s|/.*||' |
            while read -r to; do
                if [ "$to" != "$from" ]; then echo "$from $to"; fi
            done
    done
}

if [ "${1:-}" = "--table" ]; then
    detailedEdges | awk '{print $1 " -> " $2}' | sort | uniq -c
    exit 0
fi

status=0
while read -r from to file; do
    rf=$(rank "$from")
    rt=$(rank "$to")
    if [ "$rf" -lt 0 ] || [ "$rt" -lt 0 ]; then
        echo "unknown folder: $file includes $to/" >&2
        status=1
    elif [ "$rt" -gt "$rf" ]; then
        echo "upward include: $file ($from) includes $to/" >&2
        status=1
    fi
done < <(edges)
[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
