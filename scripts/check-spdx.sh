#!/usr/bin/env bash
# Fails on a source file without its licence line: every C++ file, CMake file, template and
# script under src, tests, bench and scripts, and the build's own CMake files, says
# "SPDX-License-Identifier: GPL-3.0-or-later" in its first lines.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
while IFS= read -r -d '' file; do
    if ! head -n 5 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later'; then
        echo "no SPDX-License-Identifier: GPL-3.0-or-later line: $file" >&2
        status=1
    fi
done < <(git ls-files -z --cached --others --exclude-standard -- src tests bench scripts cmake \
    CMakeLists.txt '*/CMakeLists.txt' |
    grep -zE '(\.(cpp|h|in|sh|py|cmake)|CMakeLists\.txt)$')
[ $status -eq 0 ] && echo "spdx: every source file names its licence"
exit $status
