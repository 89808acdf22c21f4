#!/usr/bin/env python3
"""What a lobby of N players over S servers costs, from the constants
measured on one server (docs/scaling.md), and how close that comes to the
measured 10,000-player row.

    bench/scaling_model.py              the 10,000 check, then 100,000 and 1,000,000
    bench/scaling_model.py --players N --servers S
"""
import argparse
import math

# Measured (docs/scaling.md): one server, the crowd pinned apart.
RESIDENT_PER_LOCAL_PLAYER_KB = 6.5    # a logged-in idle player on its own server
RESIDENT_PER_REMOTE_PLAYER_KB = 0.65  # every other server's copy of them (fitted, see the doc)
CPU_PER_DELIVERY_US = 3.7             # one chat line to one player, the server's side
BUS_NOTIFICATIONS_PER_S = None        # filled from bus_bench; None: not measured here
LIST_BURST_MIN_S = 0.1                # the servers' wait before a list change goes out,
LIST_BURST_PER_PLAYER_S = 0.0001      # and at least this per player on the server
WELCOME_BYTES = 330                   # maxinfo, loginok, news, rooms, plainmsg, buddies


def name(i):
    return "c%d" % i


def entry_bytes(i):
    # name, index, each ended by a separator
    return len(name(i)) + 1 + len(str(i + 1)) + 1


def list_burst_s(players_here):
    return max(LIST_BURST_MIN_S, players_here * LIST_BURST_PER_PLAYER_S)


def storm_bytes(n, batched, storm_s, servers=1):
    """Every client: its welcome, the list as it stood when it came (whole,
    once), then each later arrival; batched, a burst's arrivals share one
    message's keyword and end."""
    entries = [entry_bytes(i) for i in range(n)]
    total_entries = sum(entries)
    joined = len("playerjoined") + 2   # keyword, its separator, the end byte
    listed = len("onlinelist") + 2 + len(str(n)) + 1
    bursts = max(1.0, storm_s / list_burst_s(n / servers))
    per_client_overhead = (bursts * (len("playersjoined") + 2)) if batched else 0
    # client k: a whole list of the k before it, then the n - k - 1 after it
    before = 0
    total = 0
    for k in range(n):
        after = total_entries - before - entries[k]
        later = n - k - 1
        total += WELCOME_BYTES + listed + before + after + (0 if batched else later * joined)
        before += entries[k]
    total += n * per_client_overhead
    return total, n * (listed + total_entries)


def lobby(n, servers, lines_per_player_per_min=1.0, room_size=None):
    """Servers' memory and CPU for n players; chat to everyone unless rooms
    of room_size share it."""
    hearers = n if room_size is None else room_size
    lines_per_s = n * lines_per_player_per_min / 60.0
    deliveries_per_s = lines_per_s * hearers
    return {
        "players": n,
        "servers": servers,
        "resident_MB_per_server": (n / servers * RESIDENT_PER_LOCAL_PLAYER_KB
                                   + n * RESIDENT_PER_REMOTE_PLAYER_KB) / 1024.0,
        "chat_cores_in_all": deliveries_per_s * CPU_PER_DELIVERY_US / 1e6,
        "bus_notifications_per_s": lines_per_s,
        "bus_receipts_per_s": lines_per_s * servers,
    }


def check_10000():
    measured = {"storm_MB_delta": 1764.9, "storm_MB_batched": 1085.4, "us_per_delivery": 3.45,
                "KB_per_player_8_servers": 11.9}
    predicted_delta, floor = storm_bytes(10000, False, 5.5, servers=8)
    predicted_batch, _ = storm_bytes(10000, True, 5.5, servers=8)
    rows = [
        ("storm MB, differences", predicted_delta / 1e6, measured["storm_MB_delta"]),
        ("storm MB, batched", predicted_batch / 1e6, measured["storm_MB_batched"]),
        ("server us per delivered line", CPU_PER_DELIVERY_US, measured["us_per_delivery"]),
        ("resident KB per player, 8 servers",
         RESIDENT_PER_LOCAL_PLAYER_KB + 8 * RESIDENT_PER_REMOTE_PLAYER_KB, measured["KB_per_player_8_servers"]),
    ]
    print("10,000 players over 8 servers: model beside the measured row")
    for what, model, real in rows:
        print("  %-36s model %9.1f  measured %9.1f  off %+5.1f %%" % (what, model, real, 100 * (model - real) / real))
    print("  (names every client must learn once: %.1f MB)" % (floor / 1e6))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--players", type=int)
    parser.add_argument("--servers", type=int)
    parser.add_argument("--room", type=int, help="players who hear a line (rooms); default everyone")
    args = parser.parse_args()
    if args.players:
        print(lobby(args.players, args.servers or max(1, math.ceil(args.players / 5000)), room_size=args.room))
        return
    check_10000()
    for n, servers in ((100_000, 20), (1_000_000, 200)):
        for room in (None, 200):
            print(lobby(n, servers, room_size=room))


if __name__ == "__main__":
    main()
