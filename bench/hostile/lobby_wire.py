"""What the hostile lobby servers share: the wire format, reading a login,
and the proper welcome the first login gets."""

import socket
import time

PORT = 16246  # the client always connects to the built-in port
SEP, END = b"\x00", b"\xed"


def message(*fields):
    return b"".join((f.encode("cp1252") if isinstance(f, str) else f) + SEP for f in fields) + END


def read_login(conn, seconds):
    """True once a whole login message has arrived within `seconds`."""
    conn.settimeout(seconds)
    data = b""
    try:
        while b"logination" not in data or not data.endswith(END):
            chunk = conn.recv(4096)
            if not chunk:
                return False
            data += chunk
    except OSError:
        return False
    return True


def welcome(conn, players=("ann",)):
    listing = [str(len(players))] + [field for name in players for field in (name, "")]
    conn.sendall(message("maxinfo", "Hostile", "100", "10", "0") + message("loginok", "1")
                 + message("onlinelist", *listing))


def listener(backlog=16):
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", PORT))
    server.listen(backlog)
    return server


class Clock:
    """Seconds since `start()`, rounded for the report."""

    def __init__(self):
        self.zero = None

    def start(self):
        self.zero = time.monotonic()

    def now(self):
        return round(time.monotonic() - self.zero, 2) if self.zero is not None else None
