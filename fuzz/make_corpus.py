#!/usr/bin/env python3
"""Writes the seed corpus of receive_fuzz: every server message the client
handles, well-formed and a little broken, each file one input (a piece-size
byte, then the server's bytes). Run it again after changing the list."""

import pathlib

SEP, END = b"\x00", b"\xed"
LAYOUT_MARK = b"\x01"
LAYOUT_ROWS = 96  # at least the rows of tests/support/LayoutTable.cpp


def message(*fields: bytes) -> bytes:
    return b"".join(f + SEP for f in fields) + END


MESSAGES = {
    "maxinfo": message(b"maxinfo", b"  Lobby  ", b"500", b"20", b"3"),
    "maxinfo-huge": message(b"maxinfo", b"S", b"2147483647", b"2147483648", b"-9e99"),
    "alertmsg": message(b"alertmsg", b"You have been <b>kicked</b>"),
    "plainmsg-codes": b"".join(message(b"plainmsg", b"notice", c) for c in (b"0", b"1", b"2", b"3", b"5", b"x")),
    "loginok": message(b"maxinfo", b"S", b"10", b"1", b"0") + message(b"loginok", b"1") + message(b"LOGINOK", b"99"),
    "news": message(b"news", b"Welcome\r\nto the lobby"),
    "gameslist": message(b"gameslist", b"4", b"Chess", b"Go", b"Hearts"),
    "gameslist-over": message(b"gameslist", b"1000000", b"Chess") + message(b"gameslist", b"abc"),
    "ingame": message(b"ingame"),
    "playerstatspacket": message(b"playerstatspacket", b"bob", b"1200", b"Town", b"Bob B", b"http://x", b"b@x",
                                 b"0", b"2024-05-01", b"hi there", b"Knights", b"1.0"),
    "playerstatspacket-bad": message(b"PlayerStatsPacket", b"<i>x</i>", b"12x", b"", b"", b"", b"", b"", b"never",
                                     b"", b"", b"1.5"),
    "playeraway": message(b"playeraway", b"Bob", b"lunch"),
    "roomdata": message(b"roomdata", b"id", b"r", b"A room with a rather long title that goes on", b"d", b"3",
                        b"0", b"9", b"x") + message(b"roomdata", b"", b"", b"Bad", b"", b"300", b"-5", b"z", b""),
    "chat": b"".join(message(k, b"hello", c) for k, c in ((b"saymsg", b"4"), (b"broadcastmsg", b"2"),
                                                           (b"globalmsg", b"15"), (b"playermsg", b"16"),
                                                           (b"mapmsg", b"-1"), (b"adminmsg", b"x"))),
    "onlinelist": message(b"onlinelist", b"2", b" a ", b"x", b"b", b"y") + message(b"onlinelist", b"1000000", b"c"),
    "prompt": message(b"prompt", b"Play again?", b"17") + message(b"prompt", b"Sure?", b"abc") + message(b"prompt"),
    "framing": b"\xed\xed" + b"news" + END + b"saymsg\x00caf\xed au lait\x00" + END + b"unfinished",
    "unknown": message(b"nosuchthing", b"a") + message(b"") + message(b" maxinfo", b"x"),
    # A whole session, so that the fuzzer starts from every window at once.
    "session": message(b"maxinfo", b"Lobby", b"100", b"10", b"0") + message(b"loginok", b"1")
    + message(b"news", b"Welcome") + message(b"onlinelist", b"2", b"ann", b"x", b"bob", b"x")
    + message(b"roomdata", b"1", b"r", b"Chess", b"d", b"3", b"0", b"9", b"x") + message(b"saymsg", b"hi", b"4")
    + message(b"playerstatspacket", b"ann", b"5", b"", b"", b"", b"", b"", b"", b"", b"K", b"4")
    + message(b"gameslist", b"3", b"Chess", b"Go") + message(b"prompt", b"Join?", b"42")
    + message(b"alertmsg", b"Bye"),
    # The message of the day replaces the log in the middle of a burst of lines.
    "news-in-burst": message(b"saymsg", b"a", b"1") + message(b"news", b"motd") + message(b"playeraway", b"b", b"c")
    + message(b"saymsg", b"d", b"2"),
    # Qt's mark of a modified window in a caption, which must show as text.
    "caption-marks": message(b"maxinfo", b"[*][[*]]", b"3", b"1", b"0") + message(b"loginok", b"1")
    + message(b"loginok", b"-1"),
    # Boxes that nest inside each other's event loops.
    "nested-dialogs": b"".join(message(k, b"t", b"1") for k in (b"alertmsg", b"plainmsg", b"prompt") * 4),
}


def main() -> None:
    folder = pathlib.Path(__file__).with_name("corpus")
    folder.mkdir(exist_ok=True)
    for name, data in MESSAGES.items():
        for piece in (255, 0, 6):  # whole, byte by byte, small pieces
            (folder / f"{name}-{piece + 1}").write_bytes(bytes([piece]) + data)
    # Each row of the message layout table, picked by its number after the
    # byte 0x01 (the target takes the number modulo the table's size).
    for row in range(LAYOUT_ROWS):
        (folder / f"layout-{row}").write_bytes(bytes([255]) + LAYOUT_MARK + bytes([row]))


if __name__ == "__main__":
    main()
