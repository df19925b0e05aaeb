#!/usr/bin/env python3
"""Checks scripts/netns-run as the tests and benchmarks use it.

    netns-run-test.py NETNS_RUN CASE

CASE is one of:
  addresses  an address of 10.77.0.100-199 that a run adds to the peer namespace answers there,
             while the units that never answer (10.77.0.4-99, 10.77.0.200-254) let a connect run
             to its own time-out;
  nested     a run inside another run gets namespaces of its own, with the same addresses.

The script starts itself again inside a run of NETNS_RUN for the case's own half."""

import os
import socket
import subprocess
import sys
import time

C_ANSWERING = ["10.77.0.100", "10.77.0.150", "10.77.0.199"]
C_SILENT = ["10.77.0.4", "10.77.0.99", "10.77.0.200", "10.77.0.254"]
C_CONNECT_BUDGET_SECONDS = 0.5
C_RUN_LIMIT_SECONDS = 120

# A TCP listener on every address of its namespace that prints its port, accepts until its
# standard input closes, and answers each connection with "here".
PEER_LISTENER = r'''
import socket, sys, threading
server = socket.socket()
server.bind(("0.0.0.0", 0))
server.listen(16)
print(server.getsockname()[1], flush=True)
def serve():
    while True:
        connection, _ = server.accept()
        connection.sendall(b"here")
        connection.close()
threading.Thread(target=serve, daemon=True).start()
sys.stdin.read()
'''


def failure(text):
    print(text)
    return 1


def own_namespace():
    return os.readlink("/proc/self/ns/net")


def in_peer(arguments, **options):
    return subprocess.Popen(["nsenter", "--net=" + os.environ["PALVET_PEER_NETNS"]] + arguments, **options)


def connect(address, port):
    """What a connect with its own budget met: "answered", "timed out" or the error."""
    connection = socket.socket()
    connection.settimeout(C_CONNECT_BUDGET_SECONDS)
    try:
        connection.connect((address, port))
        return "answered" if connection.recv(4) == b"here" else "no greeting"
    except socket.timeout:
        return "timed out"
    except OSError as error:
        return error.strerror or str(error)
    finally:
        connection.close()


def addresses_inside():
    for address in C_ANSWERING:
        added = in_peer(["ip", "addr", "add", address + "/24", "dev", "palvet1"]).wait()
        if added != 0:
            return failure(f"{address} could not be added to the peer namespace ({added})")

    listener = in_peer([sys.executable, "-c", PEER_LISTENER], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        port = int(listener.stdout.readline().strip() or "0")
        if port <= 0:
            return failure("the listener in the peer namespace did not start")

        faults = []
        for address in C_ANSWERING:
            met = connect(address, port)
            if met != "answered":
                faults.append(f"{address}, added to the peer namespace: {met}")

        for address in C_SILENT:
            start = time.monotonic()
            met = connect(address, port)
            took = time.monotonic() - start
            if met != "timed out" or took < C_CONNECT_BUDGET_SECONDS * 0.9:
                faults.append(f"{address}, a unit that never answers: {met} after {took:.2f} s")

        for fault in faults:
            print(fault)
        return 1 if faults else 0
    finally:
        listener.stdin.close()
        listener.wait(timeout=10)


def nested_inside(netns_run):
    outer = own_namespace()
    inner = subprocess.run([netns_run, "sh", "-c", "readlink /proc/self/ns/net; ip -4 -br addr show palvet0; "
                                                   "echo \"$PALVET_NETNS_INSIDE $PALVET_PEER_NETNS\""],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=C_RUN_LIMIT_SECONDS)
    if inner.returncode != 0:
        return failure(f"the run inside a run failed ({inner.returncode}):\n{inner.stdout}")
    lines = inner.stdout.splitlines()
    if len(lines) != 3:
        return failure(f"the run inside a run said:\n{inner.stdout}")
    namespace, bridge, environment = lines
    inside, peer = (environment.split(" ", 1) + [""])[:2]
    faults = []
    if namespace == outer:
        faults.append(f"the inner run kept the outer namespace {outer}")
    if "10.77.0.1/24" not in bridge:
        faults.append(f"the inner run's bridge: {bridge}")
    if inside != "1":
        faults.append(f"PALVET_NETNS_INSIDE is {inside!r} in the inner run")
    if not peer or peer == os.environ.get("PALVET_PEER_NETNS"):
        faults.append(f"the inner run's peer namespace {peer!r} is the outer one's")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


def main():
    netns_run, case = sys.argv[1], sys.argv[2]
    if len(sys.argv) > 3 and sys.argv[3] == "--inside":
        if case == "addresses":
            return addresses_inside()
        if case == "nested":
            return nested_inside(netns_run)
        return failure(f"no case {case}")

    run = subprocess.run([netns_run, sys.executable, "-B", os.path.abspath(__file__), netns_run, case, "--inside"],
                         timeout=C_RUN_LIMIT_SECONDS)
    return run.returncode


if __name__ == "__main__":
    sys.exit(main())
