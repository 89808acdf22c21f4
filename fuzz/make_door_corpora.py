#!/usr/bin/env python3
"""Writes the seed corpora of the server's fuzz targets (server_dispatch,
first_bytes, http): every client message, well-formed and a little broken,
the first bytes a connection may start with, and HTTP requests. Each file is
one input. Run it again after changing the lists."""

import pathlib
import struct

SEP, END = b"\x00", b"\xed"
HERE = pathlib.Path(__file__).resolve().parent
CLIENT_ID = (b"Vintrel1.0", b"1", b"0", b"0")  # any four texts: the server checks none


def message(*fields: bytes) -> bytes:
    return b"".join(f + SEP for f in fields) + END


LOGIN = b"fuzzer" + message(b"logination", b"fuzzer", b"pw", b"1", b"0", b"0", *CLIENT_ID)
CLIENT = {
    "login": LOGIN,
    "login-wrong": b"x" + message(b"logination", b"fuzzer", b"nope", b"1", b"0", b"0"),
    "login-resume": LOGIN[:-1] + b"token-abc\x00\xed",
    "newaccount": message(b"newfaccountied", b"newbie", b"pw", b"Real", b"Town", b"me@x", b"1"),
    "deleteaccount": message(b"delimaccounted", b"fuzzer", b"pw"),
    "chat": b"".join(message(k, b"hello", b"4") for k in (b"saymsg", b"broadcastmsg", b"emotemsg", b"globalmsg",
                                                           b"adminmsg")),
    "playermsg": message(b"playermsg", b"fuzzer", b"psst"),
    "commands": b"".join(message(b"checkcommands", c) for c in (b"/away lunch", b"/back", b"/kick x", b"/motd hi")),
    "prompt": message(b"prompt", b"1", b"6"),
    "lists": message(b"WHOSONLINE") + message(b"ONLINELIST") + message(b"GAMESLIST"),
    "profile": message(b"PLAYERSTATSPACKET", b"fuzzer", b"1200", b"Town", b"F", b"http://x", b"f@x", b"0",
                       b"2026-12-01", b"hi", b"Knights", b"1.0") + message(b"playerinforequest", b"fuzzer"),
    "buddies": message(b"FRIENDSRCOOL", b"bob") + message(b"getstats", b"fuzzer"),
    "staff": message(b"SETACCESS", b"bob", b"3") + message(b"KICKPLAYER", b"bob") + message(b"BANLIST"),
    "features": message(b"FEATURES", b"playerdelta", b"rooms", b"history", b"restart", b"playerbatch"),
    "rooms": message(b"MAKEROOM", b"r1", b"Room one") + message(b"JOINROOM", b"r1") + message(b"ROOMSAY", b"r1", b"hi")
    + message(b"LEAVEROOM", b"r1") + message(b"CLOSEROOM", b"r1") + message(b"HISTORY", b"r1", b"0"),
    "framing": END + END + b"saymsg\x00caf\xe9\x00" + END + b"unfinished",
    "unknown": message(b"nosuchthing", b"a") + message(b"") + message(b" saymsg", b"x"),
    "huge-count": message(b"newfaccountied", b"a" * 300, b"b" * 300),
}

PROXY_V2_SIGNATURE = b"\r\n\r\n\x00\r\nQUIT\n"


def proxy_v2(source=b"\x7f\x00\x00\x02", port=40000):
    addresses = source + b"\x7f\x00\x00\x01" + struct.pack(">HH", port, 16246)
    return PROXY_V2_SIGNATURE + b"\x21\x11" + struct.pack(">H", len(addresses)) + addresses


CLIENT_HELLO = bytes.fromhex("16030100 2f 01 00002b 0303") + bytes(32) + bytes.fromhex("00 0002 c02f 0100 0000")
FIRST = {
    "plain-login": b"\x00" + LOGIN,
    "tls-hello": b"\x00" + CLIENT_HELLO,
    "tls-byte-only": b"\x00\x16",
    "tls-then-junk": b"\x00\x16\x03\x01\xff\xff" + b"A" * 64,
    "proxy-v1": b"\x01PROXY TCP4 127.0.0.2 127.0.0.1 40000 16246\r\n" + LOGIN,
    "proxy-v1-unknown": b"\x01PROXY UNKNOWN\r\n" + CLIENT_HELLO,
    "proxy-v1-tcp6": b"\x01PROXY TCP6 ::1 ::1 1 2\r\n\x16",
    "proxy-v2": b"\x01" + proxy_v2() + LOGIN,
    "proxy-v2-tls": b"\x01" + proxy_v2() + CLIENT_HELLO,
    "proxy-v2-local": b"\x01" + PROXY_V2_SIGNATURE + b"\x20\x00\x00\x00" + LOGIN,
    "proxy-v2-long": b"\x01" + PROXY_V2_SIGNATURE + b"\x21\x11\xff\xff" + b"\x00" * 64,
    "no-proxy-from-balancer": b"\x01" + LOGIN,
}

HTTP = {
    "health": b"GET /health HTTP/1.0\r\n\r\n",
    "health-keepalive": b"GET /health HTTP/1.1\r\nHost: x\r\n\r\nGET /metrics HTTP/1.1\r\nHost: x\r\n\r\n",
    "metrics": b"GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n\r\n",
    "head": b"HEAD /health?x=1&y HTTP/1.1\r\nHost: x\r\n\r\n",
    "post-body": b"POST /health HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello",
    "chunked": b"GET /health HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
    "bad-line": b"GET\r\n\r\n",
    "encoded-path": b"GET /%2e%2e/%68ealth%00 HTTP/1.1\r\nHost: x\r\n\r\n",
    "half": b"GET /health HTTP/1.1\r\nHost: x",
}


def write(folder, inputs):
    target = HERE / folder / "corpus"
    target.mkdir(parents=True, exist_ok=True)
    for name, data in inputs.items():
        (target / name).write_bytes(data)


def main():
    # Dispatch: a mode byte (bit 0 logs in first, bit 1 takes the database away).
    dispatch = {}
    for name, data in CLIENT.items():
        dispatch[name + "-guest"] = b"\x00" + data
        dispatch[name + "-online"] = b"\x01" + data
    dispatch["login-store-down"] = b"\x02" + LOGIN
    write("server_dispatch", dispatch)
    write("first_bytes", FIRST)
    write("http", HTTP)


if __name__ == "__main__":
    main()
