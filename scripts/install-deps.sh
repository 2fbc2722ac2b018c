#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package that building, running and testing Glintora needs. The Wayland
# tests run sway headless with waybar's tray, grim for screenshots, and the login manager
# mocked by python3-dbusmock on a private bus.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config git ccache
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland libx11-dev libxss-dev libxext-dev libxcb1-dev
    libblkid-dev libbenchmark-dev libwayland-dev wayland-protocols
    sway grim
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    xvfb xauth trayer x11-utils x11-xserver-utils xdotool imagemagick openbox xcompmgr strace
    librsvg2-bin desktop-file-utils appstream hicolor-icon-theme dpkg-dev file lintian
    at-spi2-core python3-pyatspi dbus-x11
    fdisk e2fsprogs util-linux mount dmsetup
    fonts-dejavu-core
    clang libclang-rt-14-dev
    prometheus-node-exporter
    sway waybar grim xwayland qt6-wayland python3-dbusmock dbus
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
