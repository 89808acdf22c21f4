#!/usr/bin/python3
"""Walks what a screen reader sees of the login window and, after a login
against the local server, of the lobby: every control a user acts on has a
name and the right role, the password box is a password box, and a chat
line from another player reaches the tree.

    tree_check.py CLIENT LOBBYD ID1 ID2 ID3 ID4"""

import sys
import time

import harness

harness.need_tools("Xvfb")

import bus  # noqa: E402 (skips without the bus's Python client)
from bus import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

client_path, lobbyd_path, *client_ids = sys.argv[1:7]

# The roles of controls a user acts on, and the roles allowed for each kind.
ACTIONABLE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_LIST, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU, pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CHECK_MENU_ITEM,
}
# Named controls and the role each must report.
EXPECTED_ROLES = {
    "login": {"User Name": pyatspi.ROLE_TEXT, "Password": pyatspi.ROLE_PASSWORD_TEXT,
              "Login": pyatspi.ROLE_PUSH_BUTTON, "Exit": pyatspi.ROLE_PUSH_BUTTON,
              "New Account": pyatspi.ROLE_PUSH_BUTTON, "Remember me?": pyatspi.ROLE_CHECK_BOX,
              "Auto-login?": pyatspi.ROLE_CHECK_BOX},
    "lobby": {"Chat log": pyatspi.ROLE_TEXT, "Chat input": pyatspi.ROLE_TEXT, "Players": pyatspi.ROLE_LIST,
              "Rooms": pyatspi.ROLE_LIST, "Send": pyatspi.ROLE_PUSH_BUTTON, "Friends": pyatspi.ROLE_PAGE_TAB,
              "Options": pyatspi.ROLE_MENU_ITEM, "Apply": pyatspi.ROLE_PUSH_BUTTON},
}

def describe(window, label):
    """Prints what a screen reader would say for each control of the window,
    and checks names and roles."""
    print("--- %s: %s (%s)" % (label, window.name, window.getRoleName()), flush=True)
    seen = {}
    for node, depth in bus.walk_with_depth(window):
        role = node.getRole()
        name = node.name or ""
        states = node.getState()
        if role in ACTIONABLE or name:
            print("%s%s \"%s\"%s" % ("  " * depth, node.getRoleName(), name,
                                     (" — " + node.description) if node.description else ""))
        if role == pyatspi.ROLE_SEPARATOR:
            continue
        if role in ACTIONABLE and not name.strip() and states.contains(pyatspi.STATE_SHOWING):
            harness.expect(False, "%s: a %s without a name" % (label, node.getRoleName()))
        seen.setdefault(name, set()).add(role)
    for name, role in EXPECTED_ROLES.get(label, {}).items():
        if name not in seen:
            harness.expect(False, "%s: no control named %r" % (label, name))
        elif role not in seen[name]:
            harness.expect(False, "%s: %r is %s, not %s" % (label, name, sorted(str(r) for r in seen[name]), role))


def check():
    session = harness.Session(lobbyd_path)
    try:
        setup = harness.Player()
        assert setup.create_account("ann", "pw ann"), "account ann"
        assert setup.create_account("bob", "pw bob"), "account bob"
        setup.close()
        client = session.client(client_path)

        if not harness.wait_until(bus.application, 20):
            sys.exit("the client never reached the accessibility bus:\n" + client.text())
        login = bus.window_named("Login - Vintrel", 20)
        if not login:
            sys.exit("no login window showed:\n" + client.text())
        describe(login, "login")

        # A screen reader user fills the boxes and presses Login through the bus.
        bus.press_login(login, "ann", "pw ann")

        lobby = bus.lobby_window()
        if not lobby:
            sys.exit("no lobby showed after the login:\n" + client.text() + session.server.text())
        describe(lobby, "lobby")
        log = bus.find(lobby, "Chat log")
        heard = {"insert": False, "announcement": False}
        line = "hello from bob"

        def listener(event):
            try:
                if event.type.startswith("object:text-changed:insert") and event.source.name == "Chat log" \
                        and line in str(event.any_data):
                    heard["insert"] = True
                if event.source.getRole() == pyatspi.ROLE_NOTIFICATION and event.source.name and \
                        line in event.source.name:
                    heard["announcement"] = True
            except Exception:
                pass

        pyatspi.Registry.registerEventListener(listener, "object:text-changed:insert",
                                               "object:property-change:accessible-name",
                                               "object:state-changed:showing")
        bob = harness.Player()
        assert bob.log_in("bob", "pw bob", client_ids), "bob logs in"

        def speak():
            bob.send(harness.message("saymsg", line))
            return False

        def stop():
            pyatspi.Registry.stop()
            return False

        def poll():
            if heard["insert"] and heard["announcement"]:
                pyatspi.Registry.stop()
                return False
            return True

        GLib.timeout_add(1500, speak)
        GLib.timeout_add(200, poll)
        GLib.timeout_add(15000, stop)
        pyatspi.Registry.start()
        print("the line reached the log as a text change: %s; as an announcement: %s"
              % (heard["insert"], heard["announcement"]), flush=True)
        if not (heard["insert"] or heard["announcement"]):
            text = log.queryText()
            harness.expect(False, "bob's line did not reach the tree (log holds %r)" % text.getText(0, text.characterCount))
        bob.close()
    finally:
        session.close()


check()
harness.finish()
