"""A private X server (Xvfb) for the system tests written in Python."""
import os
import subprocess


class PrivateDisplay:
    """Xvfb with one screen of the given geometry, on a free display it picks itself.

    `name` is the value for DISPLAY. Usable in a with statement, which stops the server.
    """

    def __init__(self, geometry="1024x768x24"):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", geometry, "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb", buffering=0) as numbers:
            while not number.endswith(b"\n"):
                chunk = numbers.read(16)
                if not chunk:
                    self.server.wait()
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()

    def close(self):
        self.server.terminate()
        self.server.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()
