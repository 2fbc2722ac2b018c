#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads Glintora's dialog as a screen reader does, over the AT-SPI bus: brings the tab named
# on the command line to the front, prints the tree below the dialog (role and name, and the
# value of a slider) and fails when a control a user can act on has no name to say.
import sys
import time

import pyatspi

CONTROLS = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_SLIDER, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LIST,
    pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_SPIN_BUTTON,
}


def find_application(name, tries=50):
    # The program registers on the bus a moment after its window shows; bounded wait.
    for _ in range(tries):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    sys.exit(f"atspi-tree: no application {name!r} on the accessibility bus")


def find(node, role, name):
    if node.getRole() == role and node.name == name:
        return node
    for child in node:
        if child is not None:
            found = find(child, role, name)
            if found is not None:
                return found
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def walk(node, depth, lines, nameless):
    if not showing(node):
        return
    line = "  " * depth + f"{node.getRoleName()} \"{node.name}\""
    try:
        line += f" value {node.queryValue().currentValue:g}"
    except NotImplementedError:
        pass
    lines.append(line)
    if node.getRole() in CONTROLS and not node.name.strip():
        nameless.append(line.strip())
    for child in node:
        if child is not None:
            walk(child, depth + 1, lines, nameless)


def main():
    tab = sys.argv[1] if len(sys.argv) > 1 else "Options"
    app = find_application("glintora")
    page_tab = find(app, pyatspi.ROLE_PAGE_TAB, tab)
    if page_tab is None:
        sys.exit(f"atspi-tree: no tab named {tab!r}")
    # Qt's page tabs switch through their action, as a screen reader's user would.
    page_tab.queryAction().doAction(0)
    time.sleep(0.5)
    lines, nameless = [], []
    for window in app:
        if window is not None:
            walk(window, 0, lines, nameless)
    print("\n".join(lines))
    if nameless:
        print("atspi-tree: controls without a name:\n  " + "\n  ".join(nameless), file=sys.stderr)
        sys.exit(1)


main()
