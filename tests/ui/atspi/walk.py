#!/usr/bin/env python3
"""The window as a screen reader meets it, through the platform's own bridge (AT-SPI).

Starts the tool with Qt's accessibility bridge on, waits for it on the accessibility bus,
then shows each tab in turn through the tab's own action, as a reader's user would, and
walks what is on screen. It fails on any node a reader can reach (focusable) or work (with
an action) whose name says nothing: empty, the control's value instead of its caption, an
internal key, a text of the other language, or a select or an input without the label that
names it.

    walk.py --app PATH --language zh|en --keys config/fieldkey.h [--timeout SECONDS]

Exit status 0 when every name is meaningful, 1 with one line per fault, 2 when the tool
never showed up within the time allowed.
"""
import argparse
import os
import re
import subprocess
import sys
import time

import pyatspi

CJK = re.compile(r"[\u3000-\u303f\u3400-\u9fff\uff00-\uffef]")
# A bare value: a number, a hex byte, a number with a unit, an on/off word.
BARE_VALUE = re.compile(r"^(0x)?[0-9A-Fa-f]{1,2}$|^-?\d+(\.\d+)?\s*\w{0,5}$")
# The frame table's keys ("K3M_0") and lower-case identifiers ("addr") are no caption.
FRAME_KEY = re.compile(r"\b[A-Z0-9]{2,}_\d\b")
IDENTIFIER = re.compile(r"^[a-z][a-z0-9_]*$")
# Nodes whose name is their own visible text: an item names its value, a tab its caption.
SELF_TEXT_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TREE_ITEM,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_LABEL, pyatspi.ROLE_COLUMN_HEADER, pyatspi.ROLE_TABLE_COLUMN_HEADER,
}
# The form's controls: named by their caption, which labels them.
CAPTIONED_ROLES = {pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT}


def field_keys(header):
    """The field table's JSON keys, as config/fieldkey.h spells them."""
    with open(header, encoding="utf-8") as f:
        return set(re.findall(r'FieldKey\s+\w+\s*\{\s*"([^"]+)"\s*\}', f.read()))


def find_application(tool, deadline):
    """The tool's node on the accessibility bus, polled until `deadline` or its end."""
    pid = tool.pid
    while time.monotonic() < deadline and tool.poll() is None:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:
                pass  # an application that left meanwhile
        time.sleep(0.1)
    return None


def nodes(root):
    """Every node under `root`, each with the path of roles that leads to it."""
    stack = [(root, root.getRoleName())]
    while stack:
        node, path = stack.pop()
        yield node, path
        for i in range(node.childCount - 1, -1, -1):
            child = node.getChildAtIndex(i)
            if child is not None:
                stack.append((child, path + "/" + child.getRoleName()))


def shown(app):
    """The nodes on screen."""
    return [(node, path) for node, path in nodes(app) if node.getState().contains(pyatspi.STATE_SHOWING)]


def settled(app, deadline, ready=lambda: True):
    """What is on screen once `ready` holds and two walks in a row find the same nodes: the
    tool builds its hidden tabs after the first paint, and a tab fills in when shown."""
    previous = None
    while time.monotonic() < deadline:
        if ready():
            now = shown(app)
            key = [(path, node.name) for node, path in now]
            if key == previous and now:
                return now
            previous = key
        time.sleep(0.2)
    return None


def is_current(tab):
    """Qt's tabs say which is current by the focus its press gives them."""
    state = tab.getState()
    return state.contains(pyatspi.STATE_SELECTED) or state.contains(pyatspi.STATE_FOCUSED)


def page_tabs(app):
    return [node for node, _ in nodes(app) if node.getRole() == pyatspi.ROLE_PAGE_TAB]


def actions_of(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def value_of(node):
    """What the control shows: an input's text, or a select's entries."""
    values = set()
    try:
        text = node.queryText()
        values.add(text.getText(0, text.characterCount).strip())
    except NotImplementedError:
        pass
    if node.getRole() == pyatspi.ROLE_COMBO_BOX:
        for child, _ in nodes(node):
            if child.getRole() == pyatspi.ROLE_LIST_ITEM:
                values.add(child.name.strip())
    values.discard("")
    return values


def labels_of(node):
    found = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            found += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return found


def faults_of(node, language, keys):
    role = node.getRole()
    state = node.getState()
    name = (node.name or "").strip()
    # What a reader reaches or works must be named; a disabled control is read as well. A
    # scroll bar is reached by no key and read by its role and value: its Increase and
    # Decrease are its value's, as the platform's own toolkits leave it unnamed too.
    reachable = (state.contains(pyatspi.STATE_FOCUSABLE) or actions_of(node) or role in CAPTIONED_ROLES) \
        and role != pyatspi.ROLE_SCROLL_BAR
    if not name:
        return ["has no name"] if reachable else []
    faults = []
    words = set(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", name))
    if words & keys or FRAME_KEY.search(name) or (role not in SELF_TEXT_ROLES and IDENTIFIER.match(name)):
        faults.append("is named by an internal key")
    if language == "en" and CJK.search(name):
        faults.append("is named in Chinese in the English interface")
    if not reachable:
        return faults
    if role in CAPTIONED_ROLES and not state.contains(pyatspi.STATE_MULTI_LINE):
        labels = labels_of(node)
        if not labels:
            faults.append("has no label relation")
        if name in value_of(node) or BARE_VALUE.match(name):
            faults.append("is named by its value")
        # In the Chinese interface a control's name is Chinese unless it is its caption as
        # shown, which the form keeps in the field table's words.
        if language == "zh" and not CJK.search(name) and name not in labels:
            faults.append("is named in English in the Chinese interface, not by its caption")
    elif role not in SELF_TEXT_ROLES and BARE_VALUE.match(name):
        faults.append("is named by a bare value")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--language", choices=["zh", "en"], required=True)
    parser.add_argument("--keys", required=True)
    parser.add_argument("--timeout", type=float, default=60)
    args = parser.parse_args()
    deadline = time.monotonic() + args.timeout
    keys = field_keys(args.keys)

    # On the X display: Qt's offscreen platform, which a test run may have set, has no bridge.
    env = dict(os.environ, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    tool = subprocess.Popen([args.app], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        app = find_application(tool, deadline)
        if tool.poll() is not None:
            print(f"{args.language}: the tool ended with status {tool.returncode} before it showed its window")
            return 2
        tabs = page_tabs(app) if app is not None and settled(app, deadline) is not None else []
        if not tabs:
            print(f"{args.language}: the tool's tabs did not show up on the accessibility bus in {args.timeout:.0f} s")
            return 2
        faults = []
        seen = set()
        for index in range(len(tabs)):
            tab = page_tabs(app)[index]
            tab.queryAction().doAction(0)
            on_screen = settled(app, deadline, lambda: is_current(page_tabs(app)[index]))
            if on_screen is None:
                faults.append(f"{args.language}: the tab \"{tab.name}\" did not show in time")
                break
            if os.environ.get("ZR_ATSPI_VERBOSE"):
                print(f"tab {tab.name}: " + ", ".join(f"{n.getRoleName()} {n.name!r}" for n, _ in on_screen))
            for node, path in on_screen:
                if (path, node.name) in seen:
                    continue
                seen.add((path, node.name))
                faults += [f"{args.language}: {path} \"{node.name}\" {fault}" for fault in faults_of(node, args.language, keys)]
        if len(seen) < 50:
            faults.append(f"{args.language}: only {len(seen)} nodes on screen; the tree is not the tool's")
        print("\n".join(faults) if faults else f"{args.language}: {len(seen)} nodes in {len(tabs)} tabs, every one named")
        return 1 if faults else 0
    finally:
        tool.terminate()
        try:
            tool.wait(timeout=10)
        except subprocess.TimeoutExpired:
            tool.kill()


if __name__ == "__main__":
    sys.exit(main())
