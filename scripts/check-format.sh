#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ file of ours differs from .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files src tests bench | grep -E '\.(h|cpp)$' | xargs clang-format --dry-run -Werror
echo "format: every file follows .clang-format"
