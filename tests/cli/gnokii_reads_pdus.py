#!/usr/bin/python3
"""Prints what gnokii's own SMS decoder reads from PDUs.

usage: gnokii_reads_pdus.py GNOKII PDU...

Each PDU (hex, the SMSC address first, as AT+CMGS takes it) is served as the stored unsent
message at SIM location 1, 2, ... of a modem on a pseudo-terminal; gnokii's AT driver reads them
with `gnokii --getsms SM 1 N` (AT+CMGR in PDU mode), and its output is printed.
"""
import os
import pty
import select
import subprocess
import sys
import tempfile
import time
import tty

TIMEOUT = 60  # seconds gnokii is given to read every message


def answer(command: str, pdus: list) -> bytes:
    if command.startswith("AT+CMGR="):
        index = int(command[len("AT+CMGR="):]) - 1
        if not 0 <= index < len(pdus):
            return b"+CMS ERROR: 321"
        pdu = pdus[index]
        tpdu_length = len(pdu) - 1 - pdu[0]
        return b"+CMGR: 2,,%d\r\n%s\r\nOK" % (tpdu_length, pdu.hex().upper().encode())
    return b"OK"


def main() -> int:
    gnokii = sys.argv[1]
    pdus = [bytes.fromhex(p.replace(" ", "")) for p in sys.argv[2:]]
    master, slave = pty.openpty()
    tty.setraw(slave)
    with tempfile.TemporaryDirectory() as home:
        config = os.path.join(home, "gnokiirc")
        with open(config, "w", encoding="ascii") as f:
            f.write("[global]\nport = %s\nmodel = AT\nconnection = serial\n" % os.ttyname(slave))
        env = dict(os.environ, HOME=home, XDG_CACHE_HOME=home, XDG_CONFIG_HOME=home, LC_ALL="C")
        with open(os.path.join(home, "out"), "w+b") as out:
            child = subprocess.Popen(
                [gnokii, "--config", config, "--getsms", "SM", "1", str(len(pdus))],
                stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT, env=env)
            pending = b""
            deadline = time.monotonic() + TIMEOUT
            while child.poll() is None:
                if time.monotonic() > deadline:
                    child.kill()
                    child.wait()
                    print("gnokii did not finish within %d seconds" % TIMEOUT, file=sys.stderr)
                    return 1
                ready, _, _ = select.select([master], [], [], 0.1)
                if not ready:
                    continue
                pending += os.read(master, 4096)
                while b"\r" in pending:
                    line, pending = pending.split(b"\r", 1)
                    command = line.strip().decode("latin-1").upper()
                    if command:
                        # The echo, then the result, as a modem with ATE1 answers.
                        os.write(master, line + b"\r\r\n" + answer(command, pdus) + b"\r\n")
            out.seek(0)
            sys.stdout.write(out.read().decode("utf-8", "replace"))
            return child.returncode


if __name__ == "__main__":
    sys.exit(main())
