#!/usr/bin/env python3
# Runs velta in a pseudo-terminal of 80x25, as a user would in a terminal window, and times one
# copy from the Enter that ends its target prompt to the completion message, the screen output
# included (read as fast as it comes, as a terminal would take it). Prints the seconds.
#
#   pty_copy.py VELTA DRIVES START_DIR "COMMAND" TARGET [/T]
#   pty_copy.py --peer START_DIR PROGRAM [ARGS...]
#
# With --peer, the peer program is timed the same way: started in the same terminal, it waits for
# an Enter typed after the same pauses, and the time runs from that Enter until it ends. Both sides
# then start after the same idle while, which alone can move a copy of small files by a few percent
# on this kind of machine.
#
# DRIVES is VELTA_DRIVES ("C=/a" or "C=/a;D=/b"); the command (without its target, so that it asks
# for one: "SUBCOPY NORMAL") is bound to F12 by a profile made for the run, and runs over every
# file of START_DIR (with its subfolders for /T), all marked; TARGET is typed at its prompt.
import os
import pty
import select
import signal
import struct
import sys
import tempfile
import termios
import fcntl
import time

ALT_F1 = b"\x1b[1;3P"  # MARK MARK: every file marked
F12 = b"\x1b[24~"
DONE = b"operation is complete"
FOOTER = b"Line="
PROMPT = b"drive or path"  # the target prompts of Copy and Subcopy


def read_until(fd, pattern, timeout, quiet=None):
    """Reads the terminal's output until pattern appears (or, with quiet, until nothing came for
    that many seconds). Answers the output and whether it ended as asked."""
    seen = b""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        wait = quiet if quiet is not None else end - time.monotonic()
        ready, _, _ = select.select([fd], [], [], max(0.0, min(wait, end - time.monotonic())))
        if not ready:
            if quiet is not None:
                return seen, True
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return seen, False
        if not chunk:
            return seen, False
        seen += chunk
        if pattern is not None and pattern in seen[-(len(chunk) + len(pattern)):]:
            return seen, True
    return seen, False


def settle(fd, steps):
    """Lets the terminal fall quiet as many times as velta's run does before its Enter."""
    for _ in range(steps):
        read_until(fd, None, 60, quiet=0.5)


def run_peer(start, argv):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(start)
        try:
            os.execvp("sh", ["sh", "-c", 'read line && exec "$@"', "sh"] + argv)
        finally:
            os._exit(127)
    try:
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        ended = os.pidfd_open(pid)
        settle(fd, 4)
        started = time.monotonic()
        os.write(fd, b"\r")
        status = None
        while status is None:
            ready, _, _ = select.select([fd, ended], [], [], 3600)
            if not ready:
                sys.stderr.write("the peer did not end\n")
                return 1
            if fd in ready:
                try:
                    os.read(fd, 65536)  # what it prints, taken as a terminal would
                except OSError:
                    pass
            if ended in ready:
                status = os.waitpid(pid, 0)[1]
        finished = time.monotonic()
        os.close(ended)
        if status != 0:
            sys.stderr.write("the peer ended with status %d\n" % status)
            return 1
        print("%.3f" % (finished - started))
        return 0
    finally:
        try:
            if os.waitpid(pid, os.WNOHANG)[0] == 0:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
        except ChildProcessError:
            pass  # reaped above
        os.close(fd)


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "--peer":
        return run_peer(sys.argv[2], sys.argv[3:])
    if len(sys.argv) < 6:
        print("usage: pty_copy.py VELTA DRIVES START_DIR COMMAND TARGET [/T]\n"
              "       pty_copy.py --peer START_DIR PROGRAM [ARGS...]", file=sys.stderr)
        return 2
    velta, drives, start, command, target = sys.argv[1:6]
    velta = os.path.abspath(velta)  # the child changes folder before it starts the program
    extra = sys.argv[6:]
    with tempfile.NamedTemporaryFile("w", suffix=".pro", delete=False) as pro:
        # Subcopy makes the tree's folders under the target without asking, as cp -r does.
        pro.write("LOGO N\nMARKBEFORE Y\nTHERMO Y\nCREATEDIRS Y\n")
        pro.write('PF12 "Bench" ' + command + "\n")
        profile = pro.name
    env = dict(os.environ, VELTA_DRIVES=drives, TERM=os.environ.get("BENCH_TERM", "xterm-256color"))
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(start)
        try:
            os.execve(velta, [velta, "/userprof=" + profile] + extra, env)
        finally:
            os._exit(127)  # never run the timing side in the child
    try:
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.kill(pid, signal.SIGWINCH)
        # Each step waits for what it must see, then lets the screen settle: under load, half a
        # second of quiet can come before the first screen.
        steps = [(None, FOOTER, "the first screen"), (ALT_F1, None, None),
                 (F12, PROMPT, "the target prompt"), (target.encode(), None, None)]
        for keys, wanted, what in steps:
            if keys is not None:
                os.write(fd, keys)
            if wanted is not None and not read_until(fd, wanted, 60)[1]:
                sys.stderr.write("%s did not come\n" % what)
                return 1
            read_until(fd, None, 60, quiet=0.5)
        started = time.monotonic()
        os.write(fd, b"\r")
        out, ok = read_until(fd, DONE, 3600)
        finished = time.monotonic()
        if not ok:
            ended = os.waitpid(pid, os.WNOHANG)
            if ended[0] == pid:
                sys.stderr.write("velta ended with status %d during the copy\n" % ended[1])
            sys.stderr.write("no completion message; the terminal showed:\n")
            sys.stderr.write(out[-2000:].decode("utf-8", "replace") + "\n")
            return 1
        print("%.3f" % (finished - started))
        return 0
    finally:
        try:
            os.kill(pid, signal.SIGTERM)
            for _ in range(40):
                read_until(fd, None, 0.05, quiet=0.05)
                if os.waitpid(pid, os.WNOHANG)[0] == pid:
                    break
            else:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
        except (ChildProcessError, ProcessLookupError):
            pass  # already reaped above
        os.close(fd)
        os.unlink(profile)


if __name__ == "__main__":
    sys.exit(main())
