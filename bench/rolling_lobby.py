"""The processes of the rolling-restart benchmark: a throw-away PostgreSQL
(scripts/pg-cluster), vintrel-lobbyd servers on it, each with --http and
--proxy-from the balancer, and HAProxy with the shipped configuration
(packaging/haproxy), its addresses and ports adapted to loopback."""

import asyncio
import os
import random
import re
import resource
import signal
import socket
import subprocess
import sys
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEP, END = b"\x00", b"\xed"


def message(*fields):
    return b"".join((f.encode("cp1252") if isinstance(f, str) else f) + SEP for f in fields) + END


_handed_out = set()


def login_message(name, password, identity, token=None):
    """The bare name, then the login, as the client sends them."""
    fields = ["logination", name, password] + identity + ([token] if token else [])
    return name.encode("cp1252") + message(*fields)


def free_port():
    """A port free now, not handed out before in this run, and below the
    kernel's ephemeral range: a server started again must get its own port
    back, which an outgoing connection (HAProxy's to another server) could
    otherwise hold, as a fixed port such as 16246 never is."""
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
            first_ephemeral = int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        first_ephemeral = 32768
    while True:
        port = random.randrange(10000, first_ephemeral)
        if port in _handed_out:
            continue
        with socket.socket() as s:
            try:
                s.bind(("127.0.0.1", port))
            except OSError:
                continue
        _handed_out.add(port)
        return port


def identity(build):
    """The login's version and identification texts, as this build's client sends them."""
    text = open(os.path.join(build, "generated", "core", "BuildSettings.h")).read()
    version = [re.search(r"kVersion%s = (\d+)" % part, text).group(1) for part in ("Major", "Minor", "Revision")]
    return version + [re.search(r'kClientId%d\[\] = "([^"]*)"' % i, text).group(1) for i in range(1, 5)]


class Server:
    def __init__(self, number, folder):
        self.number = number
        self.port, self.http = free_port(), free_port()
        self.log = os.path.join(folder, "lobbyd%d.log" % number)
        self.process = None

    def metrics(self):
        """The /metrics page as {series: value}; empty when it does not answer."""
        try:
            with urllib.request.urlopen("http://127.0.0.1:%d/metrics" % self.http, timeout=2) as page:
                text = page.read().decode()
        except OSError:
            return {}
        figures = {}
        for line in text.splitlines():
            if line and not line.startswith("#"):
                series, _, value = line.rpartition(" ")
                try:
                    figures[series] = float(value)
                except ValueError:
                    pass
        return figures

    def players(self, scope):
        value = self.metrics().get('vintrel_players_online{scope="%s"}' % scope)
        return None if value is None else int(value)

    def ready(self):
        try:
            with urllib.request.urlopen("http://127.0.0.1:%d/health" % self.http, timeout=2) as page:
                return page.status == 200
        except OSError:
            return False


class Lobby:
    def __init__(self, build, folder, servers, cheap_hashing):
        self.build, self.folder, self.cheap_hashing = build, folder, cheap_hashing
        self.state = os.path.join(folder, "pg.state")
        self.servers = [Server(n + 1, folder) for n in range(servers)]
        self.balancer = None
        self.balancer_port = None
        self.stats_socket = os.path.join(folder, "haproxy.sock")

    # The database.
    def start_database(self):
        subprocess.run([os.path.join(ROOT, "scripts", "pg-cluster"), "start", self.state], check=True,
                       stdout=subprocess.DEVNULL)
        if not os.path.exists(self.state):
            sys.exit("PostgreSQL is not installed (scripts/bootstrap installs it)")
        base = open(self.state).read().strip()
        subprocess.run(["psql", "-qX", base, "-c", "CREATE DATABASE rolling"], check=True)
        self.uri = base.replace("/?", "/rolling?")

    # The servers.
    def start_server(self, server):
        exe = os.path.join(self.build, "program", "vintrel-lobbyd")
        arguments = [exe, "--listen", "127.0.0.1", "--port", str(server.port), "--db", self.uri,
                     "--http", "127.0.0.1:%d" % server.http, "--proxy-from", "127.0.0.1", "--no-tls"]
        if self.cheap_hashing:
            arguments.append("--test-hash-cost")
        with open(server.log, "a") as log:
            server.process = subprocess.Popen(arguments, stdout=log, stderr=subprocess.STDOUT)
        server.started_at = time.monotonic()

    async def wait_listening(self, server, timeout=60, ended=None):
        end = time.monotonic() + timeout
        mark = "listening on 127.0.0.1:%d" % server.port
        while time.monotonic() < end:
            if server.process.poll() is not None:
                if ended:
                    return ended()
                sys.exit("lobbyd %d ended: see %s" % (server.number, server.log))
            with open(server.log, errors="replace") as log:
                if log.read().count(mark) >= getattr(server, "starts", 0) + 1:
                    server.starts = getattr(server, "starts", 0) + 1
                    return
            await asyncio.sleep(0.05)
        sys.exit("lobbyd %d did not listen within %d s" % (server.number, timeout))

    async def start_servers(self):
        for s in self.servers:
            self.start_server(s)
        for s in self.servers:
            # Another program on the machine may take a port between its
            # choice and the server's bind; until the balancer names them,
            # other ports will do.
            for _ in range(3):
                retry = (lambda: False) if self.balancer is None else None
                if await self.wait_listening(s, ended=retry) is not False:
                    break
                s.port, s.http = free_port(), free_port()
                self.start_server(s)

    def stop_servers(self, how=signal.SIGINT):
        for s in self.servers:
            if s.process and s.process.poll() is None:
                s.process.send_signal(how)
        for s in self.servers:
            if s.process:
                try:
                    s.process.wait(30)
                except subprocess.TimeoutExpired:
                    s.process.kill()

    # The balancer.
    def start_balancer(self):
        config = open(os.path.join(ROOT, "packaging", "haproxy", "vintrel-lobby.cfg")).read()
        servers = "".join("    server lobby%d 127.0.0.1:%d check port %d\n" % (s.number, s.port, s.http)
                          for s in self.servers)
        config = re.sub(r"(    server [^\n]*\n)+", lambda _: servers, config)
        # The shipped maxconn wants 20,000 open files; a smaller limit gets
        # what it holds, as the configuration's comment says.
        files = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
        if files < 2 * 9900 + 100:
            config = config.replace("    maxconn 9900\n", "    maxconn %d\n" % max(100, (files - 100) // 2))
        # Who is up and down, for the report.
        config = config.replace("global\n", "global\n    stats socket %s level user\n" % self.stats_socket, 1)
        path = os.path.join(self.folder, "haproxy.cfg")
        # The port is chosen now and again if another program takes it first.
        for _ in range(5):
            self.balancer_port = free_port()
            with open(path, "w") as out:
                out.write(config.replace("bind 0.0.0.0:16246", "bind 127.0.0.1:%d" % self.balancer_port))
            self.balancer = subprocess.Popen(["haproxy", "-db", "-f", path], stdout=open(path + ".log", "w"),
                                             stderr=subprocess.STDOUT)
            end = time.monotonic() + 10
            while self.balancer.poll() is None and time.monotonic() < end:
                try:
                    socket.create_connection(("127.0.0.1", self.balancer_port), 1).close()
                    return
                except OSError:
                    time.sleep(0.05)
            self.balancer.kill()
            self.balancer.wait()
        sys.exit("HAProxy did not start: see %s.log" % path)

    def balancer_view(self):
        """Each server's status as HAProxy sees it: {number: "UP" / "DOWN" / ...}."""
        try:
            with socket.socket(socket.AF_UNIX) as s:
                s.settimeout(2)
                s.connect(self.stats_socket)
                s.sendall(b"show stat\n")
                data = b""
                while chunk := s.recv(65536):
                    data += chunk
        except OSError:
            return {}
        lines = data.decode().splitlines()
        if not lines:
            return {}
        head = lines[0].lstrip("# ").split(",")
        view = {}
        for line in lines[1:]:
            row = dict(zip(head, line.split(",")))
            if row.get("svname", "").startswith("lobby"):
                view[int(row["svname"][5:])] = row.get("status", "")
        return view

    async def wait_balancer_up(self, numbers, timeout=60):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            view = self.balancer_view()
            if all(view.get(n, "").startswith("UP") for n in numbers):
                return True
            await asyncio.sleep(0.1)
        return False

    def stop(self):
        if self.balancer and self.balancer.poll() is None:
            self.balancer.terminate()
            self.balancer.wait(10)
        self.stop_servers()
        subprocess.run([os.path.join(ROOT, "scripts", "pg-cluster"), "stop", self.state])


async def create_account(port, source, name, password, timeout=30):
    """Makes the account the way a player does, on one server directly; the server's answer."""
    reader, writer = await asyncio.wait_for(
        asyncio.open_connection("127.0.0.1", port, local_addr=(source, 0)), timeout)
    try:
        writer.write(message("newfaccountied", name, password, "", "", "", "", "", "1/3/2027", ""))
        buffer = b""
        while END not in buffer:
            chunk = await asyncio.wait_for(reader.read(4096), timeout)
            if not chunk:
                return "closed"
            buffer += chunk
        return buffer.split(END, 1)[0].split(SEP)[1].decode("cp1252")
    finally:
        writer.close()
