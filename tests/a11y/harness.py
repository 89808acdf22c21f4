"""What the accessibility checks share: a display of their own, the local
lobby server, a player speaking the raw protocol, and the real client with
the desktop's accessibility bus switched on.

Run under dbus-run-session, so the accessibility bus is one of our own.
Exits 77 (CTest's skip) when something the checks need is missing."""

import os
import random
import shutil
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
PORT = 16246  # the client always connects to the built-in port


def skip(reason):
    print("SKIPPED: " + reason, flush=True)
    sys.exit(SKIP)


def need_tools(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            skip(tool + " is not installed (scripts/bootstrap installs it)")
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        skip("no D-Bus session: run under dbus-run-session")


# A box carries the application title, or the server's name once it is known.
BOX_TITLES = r"^(Vintrel1\.0|Vintrel|Vintrel Lobby)$"

failures = []


def expect(ok, text):
    print(("ok   " if ok else "FAIL ") + text, flush=True)
    if not ok:
        failures.append(text)


def finish():
    if failures:
        sys.exit("%d failures" % len(failures))
    print("PASSED")


def wait_until(done, seconds, step=0.1):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = done()
        if value:
            return value
        time.sleep(step)
    return done()


def heard(observer, text, seconds=10):
    """Whether a chat line holding `text` reaches the other player."""
    def line():
        said = observer.wait_for("saymsg", 1)
        return said is not None and len(said) > 1 and text in said[1]
    return wait_until(line, seconds, step=0)


class Display:
    """An Xvfb display, ":N" in name."""

    def __init__(self, size="1280x1024x24"):
        # A number picked at random, not the first free one: an Xvfb of
        # another check that just gave that number up may still remove its
        # socket, which would then be ours.
        for _ in range(20):
            number = random.randint(100, 30000)
            read, write = os.pipe()
            self.process = subprocess.Popen(
                ["Xvfb", ":%d" % number, "-displayfd", str(write), "-screen", "0", size, "-nolisten", "tcp"],
                pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write)
            told = b""
            with os.fdopen(read, "rb") as pipe:
                while not told.endswith(b"\n"):
                    chunk = pipe.read(1)
                    if not chunk:
                        break
                    told += chunk
            if told.strip():
                self.name = ":" + told.decode().strip()
                return
            self.process.wait(5)  # the number was taken: another
        skip("Xvfb did not start")

    def close(self):
        self.process.terminate()
        self.process.wait(5)


def encode(text):
    return text.encode("cp1252", errors="replace")


def message(*fields):
    return b"".join(encode(f) + b"\0" for f in fields) + b"\xed"


class Player:
    """Another player, speaking the protocol itself."""

    def __init__(self):
        self.sock = socket.create_connection(("127.0.0.1", PORT), timeout=10)
        self.buffer = b""

    def send(self, data):
        self.sock.sendall(data)

    def wait_for(self, keyword, seconds=10):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            while b"\xed" in self.buffer:
                one, self.buffer = self.buffer.split(b"\xed", 1)
                fields = one.decode("cp1252", errors="replace").split("\0")
                if fields[0].lower() == keyword.lower():
                    return fields
            self.sock.settimeout(max(0.05, end - time.monotonic()))
            try:
                chunk = self.sock.recv(65536)
            except socket.timeout:
                break
            if not chunk:
                break
            self.buffer += chunk
        return None

    def create_account(self, name, password):
        self.send(message("newfaccountied", name, password, "Town", "Real", "", "", "0", "2026-12-22", "hi"))
        return self.wait_for("plainmsg") is not None

    def log_in(self, name, password, client_ids):
        # The bare name runs into the login message, as the client sends it.
        self.send(encode(name) + message("logination", name, password, "1", "0", "0", *client_ids))
        return self.wait_for("loginok") is not None

    def close(self):
        self.sock.close()


def port_free():
    probe = socket.socket()
    try:
        probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        probe.bind(("127.0.0.1", PORT))
        return True
    except OSError:
        return False
    finally:
        probe.close()


class Server:
    def __init__(self, lobbyd, folder):
        # Another build's test may hold the built-in port for a moment.
        if not wait_until(port_free, 60, step=0.5):
            sys.exit("port %d stayed taken for a minute" % PORT)
        self.log_path = os.path.join(folder, "lobbyd.log")
        self.log = open(self.log_path, "w")
        arguments = [lobbyd, "--listen", "127.0.0.1", "--port", str(PORT),
                     "--db", os.path.join(folder, "lobby.sqlite"), "--test-hash-cost"]
        if "--no-tls" in subprocess.run([lobbyd, "--help"], capture_output=True, text=True).stdout:
            arguments.append("--no-tls")
        # The port may be taken again, or still held, between the look and
        # the start: a few tries within a minute.
        end = time.monotonic() + 60
        while True:
            self.process = subprocess.Popen(arguments, stdout=self.log, stderr=subprocess.STDOUT)
            wait_until(lambda: "listening on" in self.text() or self.process.poll() is not None, 20)
            if self.process.poll() is None:
                return
            if time.monotonic() > end:
                sys.exit("the lobby server did not start (is port 16246 taken?):\n" + self.text())
            time.sleep(1)

    def text(self):
        with open(self.log_path) as log:
            return log.read()

    def close(self):
        self.process.terminate()
        self.process.wait(10)
        self.log.close()


CONFIG = ("[MUSIC]\r\nMusic=0\r\nLoop=0\r\nStart=\r\nSendGetData=\r\nMain=\r\n[SOUND]\r\nSound=0\r\n"
          "[IPCONFIG]\r\nIP=localhost\r\nPORT=16246\r\n[Remember]\r\nRemember=0\r\nName=\r\nPassword=\r\nAutoLogin=0\r\n")


def client_environment(display, folder):
    """The environment of a client on `display` whose settings and data
    live in `folder`, with the accessibility bridge on and no sound."""
    environment = dict(os.environ)
    environment.pop("QT_QPA_PLATFORM", None)
    environment.update({
        "DISPLAY": display.name, "QT_ACCESSIBILITY": "1", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "SDL_AUDIODRIVER": "dummy", "XDG_CONFIG_HOME": os.path.join(folder, "config"),
        "XDG_DATA_HOME": os.path.join(folder, "data"),
    })
    return environment


class Client:
    """The shipped program in a program folder of its own, on `display`,
    with settings of its own and the accessibility bridge on."""

    def __init__(self, executable, display, folder, settings=None):
        program = os.path.join(folder, "program")
        os.makedirs(program)
        shutil.copy(executable, program)
        with open(os.path.join(program, "config.ini"), "w", newline="") as config:
            config.write(CONFIG)
        environment = client_environment(display, folder)
        if settings:
            store = os.path.join(folder, "config", "Vintrel")
            os.makedirs(store, exist_ok=True)
            with open(os.path.join(store, "Vintrel.conf"), "w") as conf:
                conf.write(settings)
        self.output_path = os.path.join(folder, "client.log")
        self.output = open(self.output_path, "w")
        self.process = subprocess.Popen([os.path.join(program, os.path.basename(executable))], env=environment,
                                        stdout=self.output, stderr=subprocess.STDOUT, cwd=program)

    def text(self):
        with open(self.output_path) as log:
            return log.read()

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(10)
        self.output.close()


class Session:
    """Display, server and a scratch folder for one check; closed in reverse."""

    def __init__(self, lobbyd):
        self.folder = tempfile.mkdtemp(prefix="vintrel-a11y-")
        self.display = Display()
        self.server = Server(lobbyd, self.folder)
        self.closers = [self.display.close, self.server.close]

    def client(self, executable, settings=None):
        client = Client(executable, self.display, os.path.join(self.folder, "client%d" % len(self.closers)), settings)
        self.closers.append(client.close)
        return client

    def close(self):
        for close in reversed(self.closers):
            try:
                close()
            except Exception as error:  # one failed close must not keep the rest open
                print("close:", error)
        shutil.rmtree(self.folder, ignore_errors=True)
