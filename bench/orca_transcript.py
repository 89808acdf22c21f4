#!/usr/bin/python3
"""What Orca, the screen reader, says of a visit to the lobby, headless: a
private D-Bus and accessibility bus, Xvfb, a private speech-dispatcher with
a silent audio output, and Orca in a PID namespace of its own, its speech
read from its debug file. Prints what Orca said at each step: the login
window, the password typed, the lobby opening, a line arriving with the
focus in the chat input and in the log, a burst, a profile opened and
closed by keyboard.

Needs Debian's orca (apt-get install --no-install-recommends orca), Xvfb,
xdotool and python3-pyatspi; run under dbus-run-session, as root or with
unshare allowed:

    XDG_RUNTIME_DIR=$(mktemp -d) dbus-run-session -- /usr/bin/python3 \\
        bench/orca_transcript.py build/program/vintrel build/program/vintrel-lobbyd ID1 ID2 ID3 ID4"""

import os
import pty
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "a11y"))
import harness  # noqa: E402

harness.need_tools("Xvfb", "xdotool", "orca", "speech-dispatcher", "unshare")
from keys import Keyboard  # noqa: E402

client_path, lobbyd_path, *client_ids = sys.argv[1:7]
PASSWORD = "pw-4 ann"
BOX_TITLES = r"^(Vintrel1\.0|Vintrel|Vintrel Lobby)$"
QUIET = 2.5  # seconds without new speech that count as quiet


class Speech:
    """Orca's debug file, read as it grows."""

    def __init__(self, path):
        self.path, self.offset = path, 0

    def new(self):
        try:
            with open(self.path, errors="replace") as log:
                log.seek(self.offset)
                text = log.read()
                self.offset = log.tell()
        except FileNotFoundError:
            return []
        return re.findall(r"SPEECH OUTPUT: '(.*)'", text)

    def until_quiet(self, longest=20):
        said, last, start = [], time.monotonic(), time.monotonic()
        while time.monotonic() - last < QUIET and time.monotonic() - start < longest:
            time.sleep(0.1)
            more = self.new()
            if more:
                said += more
                last = time.monotonic()
        return said


def start_speech(folder):
    """A speech-dispatcher of our own, with a silent audio output."""
    home = os.path.join(folder, "speech")
    config = os.path.join(home, "config")
    os.makedirs(config)
    with open(os.path.join(home, ".libao"), "w") as libao:
        libao.write("default_driver=null\n")
    with open(os.path.join(config, "speechd.conf"), "w") as conf:
        conf.write('AudioOutputMethod "libao"\nAddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n')
    socket = os.path.join(home, "speechd.sock")
    process = subprocess.Popen(["speech-dispatcher", "-s", "-t", "0", "-c", "unix_socket", "-S", socket,
                                "-C", config, "-L", home], env={**os.environ, "HOME": home},
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    harness.wait_until(lambda: os.path.exists(socket), 10)
    return process, socket


def start_orca(folder, display, socket):
    home = os.path.join(folder, "orca")
    os.makedirs(home)
    debug = os.path.join(home, "orca-debug.out")
    environment = {**os.environ, "HOME": home, "DISPLAY": display.name,
                   "SPEECHD_ADDRESS": "unix_socket:" + socket, "SPEECHD_CMD": "/bin/false",
                   "GTK_USE_PORTAL": "0", "NO_AT_BRIDGE": "1"}
    # A pseudo-terminal, so the debug file is written as Orca goes.
    leader, follower = pty.openpty()
    process = subprocess.Popen(["unshare", "--pid", "--fork", "--mount-proc", "orca", "--debug-file", debug],
                               env=environment, stdin=follower, stdout=follower, stderr=follower)
    os.close(follower)
    return process, leader, Speech(debug)


def step(transcript, label, speech, longest=20):
    said = speech.until_quiet(longest)
    transcript.append((label, said))
    print("== %s" % label, flush=True)
    for line in said:
        print("   %s" % line, flush=True)


def visit():
    session = harness.Session(lobbyd_path)
    transcript = []
    try:
        setup = harness.Player()
        assert setup.create_account("ann", PASSWORD), "account ann"
        setup.close()
        bob = harness.Player()
        assert bob.create_account("bob", "pw bob"), "account bob"
        speechd, socket = start_speech(session.folder)
        session.closers.append(lambda: (speechd.terminate(), speechd.wait(5)))
        orca, leader, speech = start_orca(session.folder, session.display, socket)
        keys = Keyboard(session.display)

        def stop_orca():
            keys.keys("shift")  # an idle Orca acts on SIGTERM only after a key press
            orca.terminate()
            try:
                orca.wait(10)
            except subprocess.TimeoutExpired:
                orca.kill()
            os.close(leader)
        session.closers.append(stop_orca)
        step(transcript, "Orca starts", speech, 30)

        client = session.client(client_path)
        keys.window("^Login - Vintrel$", 60)
        step(transcript, "the login window opens", speech)
        keys.type("ann")
        step(transcript, "the user name typed", speech)
        keys.keys("Tab")
        step(transcript, "Tab to the password box", speech)
        keys.type(PASSWORD)
        step(transcript, "the password typed", speech)
        keys.keys("Return")
        step(transcript, "Enter: the lobby opens and the welcome box shows", speech)
        if keys.window(BOX_TITLES, 5):
            keys.keys("Return")
            step(transcript, "Enter closes the welcome box", speech)

        assert bob.log_in("bob", "pw bob", client_ids), "bob logs in"
        step(transcript, "bob logs in", speech)
        bob.send(harness.message("saymsg", "a line with the focus in the input"))
        step(transcript, "a line arrives, the focus in the chat input", speech)
        keys.keys("shift+Tab")
        step(transcript, "Shift+Tab to the chat log", speech)
        bob.send(harness.message("saymsg", "a line with the focus in the log"))
        step(transcript, "a line arrives, the focus in the chat log", speech)
        bob.send(b"".join(harness.message("saymsg", "burst line %d" % i) for i in range(1, 6)))
        step(transcript, "a burst of five lines", speech)
        keys.keys("shift+Tab", "End")
        step(transcript, "Shift+Tab to the players, End", speech)
        keys.keys("Return")
        step(transcript, "Enter: a profile opens", speech)
        keys.keys("Escape")
        step(transcript, "Escape: the profile closes", speech)
        bob.close()
        password_heard = [line for _, said in transcript for line in said if any(
            part in line for part in ("pw", "4 ann", "p w"))]
        print("== any word of the password heard: %s" % (password_heard or "none"), flush=True)
    finally:
        session.close()
        shutil.rmtree(session.folder, ignore_errors=True)


visit()
