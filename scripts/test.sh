#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is needed, builds with warnings as errors and runs every test.
# End-to-end tests that need root (loop devices) skip themselves otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DGLINTORA_WERROR=ON
cd build
ctest --output-on-failure -j 2 --timeout 600
