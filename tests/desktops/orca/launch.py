"""Starts the installed Orca (/usr/bin/orca, Orca's own code as installed) as with-orca's own:
  - named orca-private, so that another Orca of the same user on this machine is neither refused
    nor replaced by it, nor it by another (Orca finds the others by the process name "orca");
  - with its debug log written line by line, which speech.py follows as it grows.
Both by what the launcher calls rather than by its text, which changes between Orca's versions.
Usage: /usr/bin/python3 launch.py DEBUG_LOG"""
import builtins
import ctypes
import io
import runpy
import subprocess
import sys
import types

LAUNCHER = "/usr/bin/orca"
NAME = "orca-private"
debug_log = sys.argv[1]


def name_process(_name):
    """Every name the launcher gives its process becomes ours."""
    sys.argv[0] = NAME
    try:
        ctypes.CDLL("libc.so.6").prctl(15, ctypes.c_char_p(NAME.encode()), 0, 0, 0)
    except OSError:
        pass
    return True


# The launcher names its process through the setproctitle module where there is one.
sys.modules["setproctitle"] = types.SimpleNamespace(setproctitle=name_process)
name_process(NAME)

# Its search for other Orcas (pgrep -x orca) finds none.
_popen = subprocess.Popen


class Popen(_popen):
    """As a shell command (Orca 43 to 48) or as a list of words (Orca 51)."""

    def __init__(self, args, *rest, **options):
        if isinstance(args, str) and args.startswith("pgrep ") and "orca" in args:
            args = "true"
        elif isinstance(args, (list, tuple)) and list(args[:1]) == ["pgrep"] and "orca" in args:
            args = ["true"]
        super().__init__(args, *rest, **options)


subprocess.Popen = Popen

# The debug log, opened for writing, is line-buffered.
_open = io.open


def line_buffered_open(file, mode="r", *rest, **options):
    if file == debug_log and "w" in mode and not rest and "buffering" not in options:
        options["buffering"] = 1
    return _open(file, mode, *rest, **options)


builtins.open = io.open = line_buffered_open

sys.argv = [NAME, "--debug-file=" + debug_log]
runpy.run_path(LAUNCHER, run_name="__main__")
