"""A private CUPS server with one cups-pdf queue, for printing end to end.

It runs only as root (cupsd drops to the "lp" user for its filters, and the cups-pdf backend runs
as root): a cupsd of its own with its own configuration folder, spool and socket, so the
machine's own printing is never touched. Every wait has a deadline; close() stops the server and
removes its folder.

    with PrivateCups() as cups:
        env["CUPS_SERVER"] = cups.socket
        ...                               # print to the default queue "reader-pdf"
        pdf = cups.wait_for_pdf(since)    # the file cups-pdf wrote under $HOME/PDF
"""

import ctypes
import glob
import os
import pwd
import shutil
import signal
import subprocess
import tempfile
import time

QUEUE = "reader-pdf"
PPD_CANDIDATES = ["/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd", "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"]


class CupsError(AssertionError):
    pass


def missing_reason():
    """Why a private queue cannot run here, or None."""
    if os.geteuid() != 0:
        return "not root: a private cupsd with the cups-pdf backend needs root"
    for tool in ("cupsd", "lpadmin", "lpstat", "pdfinfo", "pdftoppm"):
        if not shutil.which(tool) and not os.path.exists(f"/usr/sbin/{tool}"):
            return f"{tool} is not installed (cups, poppler-utils)"
    if not os.path.exists("/usr/lib/cups/backend/cups-pdf") or not any(map(os.path.exists, PPD_CANDIDATES)):
        return "cups-pdf is not installed (printer-driver-cups-pdf)"
    return None


def _die_with_parent():
    """In the child before cupsd starts: a test killed on its timeout takes its server along."""
    try:
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


def _tool(name):
    return shutil.which(name) or f"/usr/sbin/{name}"


class PrivateCups:
    def __init__(self):
        # A folder of its own under the system's temporary folder: the filters, run as lp, must
        # reach it, which a private test folder (mode 0700) would not let them.
        self.root = tempfile.mkdtemp(prefix="reader-cups-")
        self.conf = os.path.join(self.root, "conf")
        self.socket = os.path.join(self.root, "cups.sock")
        for sub in ("conf", "spool", "spool/tmp", "cache", "state", "log"):
            os.makedirs(os.path.join(self.root, sub), exist_ok=True)
        lp = pwd.getpwnam("lp")
        # The filters run as lp: they must reach the spool and the temporary folder.
        os.chmod(self.root, 0o755)
        for sub in ("spool", "spool/tmp", "cache", "state"):
            os.chown(os.path.join(self.root, sub), 0, lp.pw_gid)
            os.chmod(os.path.join(self.root, sub), 0o1770 if sub == "spool/tmp" else 0o770)
        os.makedirs(os.path.join(self.conf, "ppd"), exist_ok=True)
        with open(os.path.join(self.conf, "cupsd.conf"), "w") as f:
            f.write(f"""Listen {self.socket}
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
MaxJobs 10
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
""")
        with open(os.path.join(self.conf, "cups-files.conf"), "w") as f:
            f.write(f"""User lp
Group lp
SystemGroup root
ServerRoot {self.conf}
RequestRoot {self.root}/spool
TempDir {self.root}/spool/tmp
CacheDir {self.root}/cache
StateDir {self.root}/state
ErrorLog {self.root}/log/error_log
AccessLog {self.root}/log/access_log
PageLog {self.root}/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice No
""")
        self.env = dict(os.environ, CUPS_SERVER=self.socket)
        self.server = subprocess.Popen(
            [_tool("cupsd"), "-f", "-c", os.path.join(self.conf, "cupsd.conf"),
             "-s", os.path.join(self.conf, "cups-files.conf")],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, start_new_session=True, preexec_fn=_die_with_parent)
        try:
            self._wait(lambda: os.path.exists(self.socket) and self._lpstat("-r").startswith("scheduler is running"),
                       "cupsd to listen", 30)
            ppd = next(p for p in PPD_CANDIDATES if os.path.exists(p))
            self._run([_tool("lpadmin"), "-p", QUEUE, "-E", "-v", "cups-pdf:/", "-P", ppd])
            self._run([_tool("lpadmin"), "-d", QUEUE])
            self._wait(lambda: QUEUE in self._lpstat("-d"), "the queue to become the default", 20)
        except Exception:
            self.close()
            raise
        self.out_dir = os.path.join(pwd.getpwuid(os.getuid()).pw_dir, "PDF")

    def _run(self, args, timeout=30):
        result = subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=timeout)
        if result.returncode != 0:
            raise CupsError(f"{os.path.basename(args[0])} failed: {result.stderr.strip()} {self.log()}")
        return result.stdout

    def _lpstat(self, *args):
        result = subprocess.run([_tool("lpstat"), *args], env=self.env, capture_output=True, text=True, timeout=10)
        return result.stdout

    def _wait(self, condition, what, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.server.poll() is not None:
                raise CupsError(f"cupsd exited ({self.server.returncode}): "
                                f"{self.server.stderr.read().decode(errors='replace')} {self.log()}")
            if condition():
                return
            time.sleep(0.2)
        raise CupsError(f"timed out waiting for {what}. {self.log()}")

    def log(self):
        path = os.path.join(self.root, "log", "error_log")
        if not os.path.exists(path):
            return ""
        with open(path, errors="replace") as f:
            return "cupsd log: " + f.read()[-2000:]

    def pdfs(self):
        """The PDF files in cups-pdf's output folder, with their modification times: a job may
        reuse the name of a file an earlier run left there."""
        found = {}
        for path in glob.glob(os.path.join(self.out_dir, "*.pdf")):
            try:
                found[path] = os.stat(path).st_mtime_ns
            except FileNotFoundError:
                pass
        return found

    def wait_for_pdf(self, before, timeout=120):
        """The first PDF cups-pdf writes that was not among `before` (from pdfs()), once its job
        has ended."""
        found = []
        sizes = {}

        def complete(path):
            # The queue empties before cups-pdf has closed its file: wait for the PDF's end mark
            # and for its size to stay put between two looks.
            try:
                size = os.path.getsize(path)
                with open(path, "rb") as pdf:
                    pdf.seek(max(0, size - 64))
                    ends = b"%%EOF" in pdf.read()
            except OSError:
                return False
            steady = sizes.get(path) == size
            sizes[path] = size
            return ends and steady

        def written():
            fresh = sorted(path for path, mtime in self.pdfs().items() if before.get(path) != mtime)
            if fresh and not self._lpstat("-o").strip() and complete(fresh[0]):
                found.append(fresh[0])
                return True
            return False

        self._wait(written, "cups-pdf to write the job", timeout)
        return found[0]

    def close(self):
        if self.server.poll() is None:
            try:
                os.killpg(self.server.pid, signal.SIGTERM)
                self.server.wait(timeout=15)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                try:
                    os.killpg(self.server.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                self.server.wait(timeout=10)
        shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False
