# SPDX-License-Identifier: GPL-3.0-or-later
# cpack -G DEB: a Debian package installed under /usr. The libraries it needs are found by
# dpkg-shlibdeps from the executable itself; what it loads at run time without linking it
# (Qt's X11 platform plugin) and the icon theme it installs into are named by hand.
set(CPACK_PACKAGE_NAME glintora)
set(CPACK_PACKAGE_VENDOR "The Glintora developers")
set(CPACK_PACKAGE_CONTACT "${GLINTORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian shows the long description as it is: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Glintora turns disk activity into lights: for every drive you choose to
watch it shows a read LED and a write LED in a small icon in the system
tray, on a click-through on-screen display and on the keyboard's Scroll
Lock light.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${GLINTORA_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Files 0644 and folders 0755 whatever the umask of the build, as Debian's policy asks.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Native Wayland (the display as a layer surface) needs Qt's Wayland platform.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland, hicolor-icon-theme")
# Qt's own texts (OK, Cancel, the colour picker) in the user's language beside ours.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# The menu, the icon cache and the manual index are refreshed by dpkg's own triggers, so the
# package needs no maintainer scripts and leaves nothing behind when removed.

include(CPack)
