#!/usr/bin/python3
"""One measured run: a hostile (or churning) lobby server and the real
client, in the network namespace and on the D-Bus session this is started
in (`run` starts it under scripts/private-network and dbus-run-session).
The client runs from a copy of the program folder, with settings of its own,
on an Xvfb display with the accessibility bridge on; at the end its chat log
is read back over the accessibility bus, as a screen reader reads it.
Prints one JSON object on its last line.
    measure_one.py MODE SECONDS PROGRAM_FOLDER WORK_FOLDER"""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "a11y"))
import harness  # noqa: E402  (the accessibility checks' display)

CONFIG = ("[MUSIC]\r\nMusic=0\r\nLoop=0\r\nStart=\r\nSendGetData=\r\nMain=\r\n[SOUND]\r\nSound=0\r\n"
          "[IPCONFIG]\r\nIP=localhost\r\nPORT=16246\r\n"
          "[Remember]\r\nRemember=1\r\nName=ann\r\nPassword=pw\r\nAutoLogin=1\r\n")
PRESENCE = re.compile(r"(has joined the lobby\.|has left the lobby\.|\d+ players? (joined|left))")
TRY_NOTICE = re.compile(r"Logging in again in (\d+) seconds \(try (\d+)\)\.\.\.")
QT_NOISE = ("QStandardPaths: XDG_RUNTIME_DIR",)


def resident_kib(pid, field="VmRSS"):
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def accessibility_bus():
    """The bus's Python client, its registry started before the client is,
    so the client finds a bus to join; None where it is not installed."""
    try:
        import pyatspi
    except ImportError:
        return None
    pyatspi.Registry.getDesktop(0)
    return pyatspi


def chat_log_text(pyatspi):
    """The whole chat log as the accessibility bus gives it, or None."""
    if pyatspi is None:
        return None

    def walk(node):
        yield node
        for child in node:
            if child is not None:
                yield from walk(child)

    for app in pyatspi.Registry.getDesktop(0):
        if app is None or not (app.name or "").lower().startswith("vintrel"):
            continue
        for window in app:
            for node in walk(window):
                if node.name == "Chat log" and node.getRole() == pyatspi.ROLE_TEXT:
                    text = node.queryText()
                    return text.getText(0, text.characterCount)
    return None


def start_client(program, folder, display, settings):
    prog = os.path.join(folder, "program")
    shutil.copytree(program, prog, symlinks=True)
    with open(os.path.join(prog, "config.ini"), "w", newline="") as config:
        config.write(CONFIG)
    store = os.path.join(folder, "config", "Vintrel")
    os.makedirs(store)
    with open(os.path.join(store, "Vintrel.conf"), "w") as conf:
        conf.write(settings)
    environment = harness.client_environment(display, folder)
    environment["HOME"] = folder
    return subprocess.Popen([os.path.join(prog, "vintrel")], env=environment, cwd=prog,
                            stdout=open(os.path.join(folder, "client.out"), "w"),
                            stderr=open(os.path.join(folder, "client.err"), "w"))


def main():
    mode, seconds, program, folder = sys.argv[1], float(sys.argv[2]), sys.argv[3], sys.argv[4]
    harness.need_tools("Xvfb")
    churn = mode == "churn"
    os.makedirs(folder, exist_ok=True)
    server_args = ["churn_server.py", str(seconds)] if churn else ["hostile_server.py", mode, str(seconds)]
    server_err = os.path.join(folder, "server.err")
    # Stopped from outside, it still ends what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    bus = accessibility_bus()
    started = []
    try:
        server = subprocess.Popen([sys.executable] + [os.path.join(HERE, server_args[0])] + server_args[1:],
                                  cwd=HERE, stdout=subprocess.PIPE, stderr=open(server_err, "w"), text=True)
        started.append(server.kill)
        time.sleep(0.5)
        display = harness.Display()
        started.append(display.close)
        settings = "[Preferences]\nNotify=0\n" + ("ShowPresence=1\n" if churn else "Reconnect=1\n")
        client = start_client(program, folder, display, settings)
        started.append(client.kill)
        memory = []  # (seconds since start, KiB, what the server was doing)
        began = time.monotonic()
        while server.poll() is None and time.monotonic() - began < seconds + 120:
            with open(server_err) as progress:
                phase = progress.read().strip().splitlines()[-1:] or ["before"]
            memory.append((round(time.monotonic() - began, 1), resident_kib(client.pid), phase[0]))
            time.sleep(0.5)
        server.kill()
        server_report = server.communicate()[0].strip().splitlines()
        log = chat_log_text(bus)
        peak = resident_kib(client.pid, "VmHWM")
        alive = client.poll() is None
    finally:
        for stop in reversed(started):
            stop()
    if not server_report:
        with open(server_err) as err:
            sys.exit("the server reported nothing:\n" + err.read())
    with open(os.path.join(folder, "client.err")) as err:
        stderr = [line.rstrip("\n") for line in err if not line.startswith(QT_NOISE)]
    lines = log.split("\n") if log is not None else None
    if lines is not None:
        with open(os.path.join(folder, "chat-log.txt"), "w") as saved:
            saved.write(log)
    result = dict(mode=mode, seconds=seconds, client_alive_at_end=alive, client_stderr=stderr,
                  server=json.loads(server_report[-1]),
                  log_read=lines is not None)
    if lines is not None:
        result["log_lines"] = len(lines)
        result["presence_lines"] = [line for line in lines if PRESENCE.search(line)]
        result["try_notices"] = [line for line in lines if TRY_NOTICE.search(line)]
    kib = [m for m in memory if m[1] is not None]
    if churn:
        before = [k for _, k, phase in kib if phase == "churn began"][:1]
        after = [k for _, k, phase in kib if phase == "churn ended"][-1:]
        result["rss_kib"] = dict(churn_began=before[0] if before else None, churn_ended=after[0] if after else None,
                                 highest=max((k for _, k, _ in kib), default=None), peak_vmhwm=peak)
    print(json.dumps(result), flush=True)


if __name__ == "__main__":
    main()
