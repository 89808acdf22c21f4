#!/usr/bin/python3
"""A whole visit with the keyboard alone, through xdotool key presses: make
an account, log in, chat, open a profile, open Preferences, close
everything. Nothing is focused by hand: each window takes the focus as it
shows, with no window manager to give it.

    keyboard_visit.py CLIENT LOBBYD ID1 ID2 ID3 ID4"""

import subprocess
import sys

import harness
from keys import Keyboard

harness.need_tools("Xvfb", "xdotool")

client_path, lobbyd_path, *client_ids = sys.argv[1:7]


def shown_titles(keys):
    return [" ".join(subprocess.run(["xdotool", "getwindowname", w], capture_output=True, text=True,
                                    env={"DISPLAY": keys.display}).stdout.split())
            for w in keys.xdotool("search", "--onlyvisible", "--name", ".")]


def step(label, ok, client, session, keys=None):
    print(("ok   " if ok else "FAIL ") + label, flush=True)
    if not ok:
        if keys:
            print("shown:", shown_titles(keys))
            subprocess.run(["import", "-display", keys.display, "-window", "root", "/tmp/vintrel-keyboard-visit.png"])
        sys.exit("failed at: %s\n--- client\n%s\n--- server\n%s" % (label, client.text(), session.server.text()))


def visit():
    session = harness.Session(lobbyd_path)
    try:
        observer = harness.Player()
        assert observer.create_account("bob", "pw bob"), "account bob"
        assert observer.log_in("bob", "pw bob", client_ids), "bob logs in"
        client = session.client(client_path)
        keys = Keyboard(session.display)

        login = keys.window("^Login - Vintrel$", 20)
        step("the login window shows", login, client, session)
        step("the login window has the focus", keys.focused(login), client, session, keys)
        # User Name, Password, (Login is off while the password is empty), Exit, New Account.
        keys.keys("Tab", "Tab", "Tab", "space")
        account = keys.window("^New Vintrel Account$")
        step("New Account opens the new-account window", account, client, session)
        step("the account window has the focus", keys.focused(account), client, session, keys)
        keys.type("kay")
        keys.keys("Tab")
        keys.type("pw kay")
        # Show, Real Name, Website, E-mail, Location, Avatar picture, Avatar List, Personal Message, Create Account.
        keys.keys(*["Tab"] * 9, "Return")
        answer = keys.window(harness.BOX_TITLES)
        step("the server's answer to the new account shows", answer, client, session, keys)
        step("the answer window has the focus", keys.focused(answer), client, session, keys)
        keys.keys("Return")
        step("the answer closes with Enter", keys.gone(harness.BOX_TITLES), client, session)

        login = keys.window("^Login - Vintrel$")
        step("the login window is back", login, client, session)
        step("the login window has the focus", keys.focused(login), client, session, keys)
        # From New Account back to User Name: Exit, Password, User Name.
        keys.keys("shift+Tab", "shift+Tab", "shift+Tab")
        keys.type("kay")
        keys.keys("Tab")
        keys.type("pw kay")
        keys.keys("Return")
        lobby = keys.window(r"\[kay\]$", 20)
        step("Enter logs in and the lobby shows", lobby, client, session)
        step("the login window goes", keys.gone("^Login - Vintrel$"), client, session)
        welcome = keys.window(harness.BOX_TITLES, 10)
        step("the server's welcome shows", welcome, client, session, keys)
        step("the welcome window has the focus", keys.focused(welcome), client, session, keys)
        keys.keys("Return")
        step("the welcome closes with Enter", keys.gone(harness.BOX_TITLES), client, session, keys)
        step("the lobby window has the focus", keys.focused(lobby), client, session, keys)

        # The focus waits in the chat input; Tab to Send, Space presses it.
        keys.type("hello from the keyboard")
        keys.keys("Tab", "space")
        step("the chat line reaches the other player", harness.heard(observer, "hello from the keyboard"), client, session, keys)

        # Send hands the focus back to the input; back past the log to the
        # player list, where Enter asks for the selected player's profile.
        keys.keys("shift+Tab", "shift+Tab", "End", "Return")
        profile = keys.window("^Profile$")
        step("Enter on a player opens the profile", profile, client, session, keys)
        step("the profile window has the focus", keys.focused(profile), client, session, keys)
        keys.keys("Escape")
        step("Escape closes the profile", keys.gone("^Profile$"), client, session)

        # The focus is back in the chat input: what is typed goes there.
        keys.type("back again")
        keys.keys("Tab", "space")
        step("the focus came back to the chat input", harness.heard(observer, "back again"), client, session, keys)

        keys.keys("alt+o", "p")
        preferences = keys.window("^Vintrel - Preferences$")
        step("Options, Preferences opens by its mnemonics", preferences, client, session)
        step("the preferences window has the focus", keys.focused(preferences), client, session, keys)
        keys.keys("Escape")
        step("Escape closes Preferences", keys.gone("^Vintrel - Preferences$"), client, session)

        # Closing Preferences gave the lobby the focus back by itself.
        keys.keys("alt+o", "x")
        ended = harness.wait_until(lambda: client.process.poll() is not None, 15)
        step("Options, Exit ends the program", ended, client, session)
        observer.close()
    finally:
        session.close()


visit()
print("PASSED")
