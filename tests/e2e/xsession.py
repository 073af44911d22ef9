"""A private X server and the tools the end-to-end tests drive the real executables with.

Every wait has a deadline, so a test fails instead of hanging when a window never shows.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


class E2EError(AssertionError):
    pass


def run(args, env=None, timeout=20, check=True):
    result = subprocess.run(args, env=env, timeout=timeout, capture_output=True, text=True)
    if check and result.returncode != 0:
        raise E2EError(f"{args[0]} failed ({result.returncode}): {result.stderr.strip()}")
    return result.stdout


class Image:
    """A screenshot as rows of (r, g, b) tuples, read from a binary PPM."""

    def __init__(self, data):
        parts = []
        pos = 0
        while len(parts) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            parts.append(data[pos:end])
            pos = end
        pos += 1
        if parts[0] != b"P6" or int(parts[3]) != 255:
            raise E2EError("unexpected screenshot format")
        self.width = int(parts[1])
        self.height = int(parts[2])
        self.pixels = data[pos:pos + self.width * self.height * 3]

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def region(self, x, y, w, h):
        """The bytes of a rectangle, for comparing two screenshots."""
        rows = []
        for yy in range(max(0, y), min(self.height, y + h)):
            i = (yy * self.width + max(0, x)) * 3
            j = (yy * self.width + min(self.width, x + w)) * 3
            rows.append(self.pixels[i:j])
        return b"".join(rows)

    def distinct_colours(self, x, y, w, h, limit=64):
        seen = set()
        for yy in range(max(0, y), min(self.height, y + h), 2):
            for xx in range(max(0, x), min(self.width, x + w), 2):
                seen.add(self.pixel(xx, yy))
                if len(seen) >= limit:
                    return len(seen)
        return len(seen)

    def rows_matching(self, x, y, w, h, predicate):
        """The y values of the rows of the rectangle that hold a pixel for which predicate holds."""
        found = []
        for yy in range(max(0, y), min(self.height, y + h)):
            for xx in range(max(0, x), min(self.width, x + w)):
                if predicate(self.pixel(xx, yy)):
                    found.append(yy)
                    break
        return found

    def first_x_matching(self, x, y, w, predicate):
        for xx in range(max(0, x), min(self.width, x + w)):
            if predicate(self.pixel(xx, y)):
                return xx
        return None


class XSession:
    """Xvfb on a free display, torn down with everything started in it."""

    def __init__(self, width=1280, height=1024):
        self.tmp = tempfile.mkdtemp(prefix="reader-e2e-")
        read_fd, write_fd = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + 15
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline:
                self.close()
                raise E2EError("Xvfb did not start")
            chunk = os.read(read_fd, 16)
            if not chunk:
                self.close()
                raise E2EError("Xvfb exited")
            number += chunk
        os.close(read_fd)
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.processes = []

    def start(self, args, env=None, cwd=None):
        process = subprocess.Popen(args, env=env or self.env, cwd=cwd, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, start_new_session=True)
        self.processes.append(process)
        return process

    def xdotool(self, *args, timeout=20, check=True):
        return run(["xdotool", *args], env=self.env, timeout=timeout, check=check)

    def windows_named(self, name):
        out = self.xdotool("search", "--onlyvisible", "--name", name, check=False)
        return [int(w) for w in out.split()]

    def geometry(self, window):
        """(x, y, width, height), or None for a window that is gone."""
        out = self.xdotool("getwindowgeometry", "--shell", str(window), check=False)
        if "WIDTH=" not in out:
            return None
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def wait_for(self, condition, what, timeout=30, interval=0.1):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = condition()
            if value:
                return value
            time.sleep(interval)
        raise E2EError(f"timed out waiting for {what}")

    def screenshot(self, path=None):
        data = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", "ppm:-"],
                              capture_output=True, timeout=30, check=True).stdout
        if path:
            subprocess.run(["convert", "ppm:-", path], input=data, timeout=30, check=False)
        return Image(data)

    def click(self, x, y, button=1):
        self.xdotool("mousemove", "--sync", str(x), str(y))
        self.xdotool("click", str(button))

    def close(self):
        for process in self.processes:
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                process.wait(timeout=10)
        if self.server.poll() is None:
            self.server.terminate()
            try:
                self.server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.server.kill()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False


def table_arguments(layouts):
    """The arguments of a table of end-to-end rows run against one edition's executable."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--sample", required=True)
    parser.add_argument("--closer", required=True)
    parser.add_argument("--title", default="Quarvelo")
    parser.add_argument("--layout", default="quarvelo", choices=sorted(layouts))
    parser.add_argument("--case", action="append", help="run only these rows (by name)")
    return parser


def run_table(rows):
    """Runs each (name, run) row; one row's failure does not stop the others. Exits 1 naming
    the rows that failed."""
    failed = []
    for name, run_row in rows:
        started = time.monotonic()
        try:
            run_row()
            print(f"ok   {name} ({time.monotonic() - started:.1f} s)")
        except Exception as error:
            print(f"FAIL {name}: {error}")
            failed.append(name)
    if failed:
        print(f"FAILED: {', '.join(failed)}", file=sys.stderr)
        sys.exit(1)
