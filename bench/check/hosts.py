"""hosts.py PARAMS_FILE READY_FILE: seven loopback hosts for `ondra check`.

127.0.0.2 to 127.0.0.4 answer on one port; 127.0.0.5 to 127.0.0.8 listen on
the same port with a queue already full, so a connection is never made nor
refused: those hosts do not answer. Writes the parameters file naming the
seven hosts, then the port to READY_FILE, and holds them until killed.
"""
import json
import signal
import socket
import sys
import time

ANSWERING = ["127.0.0.2", "127.0.0.3", "127.0.0.4"]
SILENT = ["127.0.0.5", "127.0.0.6", "127.0.0.7", "127.0.0.8"]

held = []
first = socket.socket()
first.bind((ANSWERING[0], 0))
first.listen(64)
port = first.getsockname()[1]
held.append(first)
for address in ANSWERING[1:]:
    s = socket.socket()
    s.bind((address, port))
    s.listen(64)
    held.append(s)
for address in SILENT:
    s = socket.socket()
    s.bind((address, port))
    s.listen(0)
    held.append(s)
    # Fill the queue: later connections are dropped unanswered.
    for _ in range(3):
        c = socket.socket()
        c.setblocking(False)
        try:
            c.connect((address, port))
        except BlockingIOError:
            pass
        held.append(c)

hosts = ANSWERING + SILENT
params = {
    "primary_host": hosts[0],
    "replica_host": hosts[1],
    "primary_postgresql_host": hosts[2],
    "replica_postgresql_host": hosts[3],
    "compiler_hosts": hosts[4:],
    "version": "2025.8.0",
    "download_mode": "direct",
}
with open(sys.argv[1], "w") as out:
    json.dump(params, out)
time.sleep(0.2)
with open(sys.argv[2], "w") as out:
    out.write(str(port))
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
while True:
    time.sleep(60)
