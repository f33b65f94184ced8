"""What a screen reader gets from the help window, read through AT-SPI as Orca reads it.

Run by screen_reader.sh inside a private X server and session bus: starts the program,
opens the help window with F1, turns to the secret's page through its button's action,
and checks the window's and the text's roles and the text as read, tables included.
Prints one line a check and ends with 0 when all hold, 1 otherwise.
"""
import os
import re
import subprocess
import sys
import time

import pyatspi

program = sys.argv[1]
failures = 0


def check(what, holds, detail=""):
    global failures
    print(("ok: " if holds else "FAILED: ") + what + ("" if holds or not detail else ": " + detail))
    if not holds:
        failures += 1


def soon(find, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    return None


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "suujimikke":
            return app
    return None


def descendant(root, predicate):
    return pyatspi.findDescendant(root, predicate) if root is not None else None


def keycode(name):
    """A key's keycode, named as in the keymap: xdotool given F1 by name presses Alt
    with it under newer keymaps (xkb-data 2.48), and Alt+F1 opens nothing."""
    keymap = subprocess.run(["xkbcomp", "-xkb", os.environ["DISPLAY"], "-"], capture_output=True, text=True,
                            check=False).stdout
    found = re.search(r"^\s*<%s>\s*=\s*(\d+);" % name, keymap, re.MULTILINE)
    return found.group(1) if found else None


environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
process = subprocess.Popen([program], env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    app = soon(application)
    check("the program is on the accessibility bus", app is not None)
    main = soon(lambda: descendant(app, lambda a: a.name == "すうじみっけ" and a.getRole() == pyatspi.ROLE_FRAME))
    check("its main window is a frame", main is not None)
    # F1 to the main window, given the keyboard once it is on the screen: with no
    # window manager, nothing else gives it.
    help_window = None
    f1 = keycode("FK01") or "F1"
    for _ in range(5):
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^すうじみっけ$",
                        "windowfocus", "--sync", "key", f1], check=False, timeout=10)
        help_window = soon(
            lambda: next((w for w in app if w is not None and w.name == "あそびかたと たねあかし"), None), 2)
        if help_window is not None:
            break
    check("F1 opened the help window", help_window is not None)
    if help_window is not None:
        check("the help window is a frame, not a filler", help_window.getRole() == pyatspi.ROLE_FRAME,
              help_window.getRoleName())
        document = descendant(help_window, lambda a: a.getRole() == pyatspi.ROLE_DOCUMENT_FRAME)
        check("its text is a document", document is not None)
        secret = descendant(help_window, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON
                            and a.name == "たねあかしを みる")
        check("the secret waits behind a button", secret is not None,
              str([(a.name, a.getRoleName()) for a in pyatspi.findAllDescendants(help_window, lambda a: a.name)]))
        if document is not None and secret is not None:
            rules = document.queryText().getText(0, -1)
            check("the rules are read", "あそびかた" in rules and "いちばん ちいさい かず" not in rules, rules[:80])
            secret.queryAction().doAction(0)
            text = soon(lambda: (lambda t: t if "たねあかし" in t else None)(document.queryText().getText(0, -1)))
            check("the button turns to the secret's page", text is not None)
            text = text or ""
            check("no marks between the cells", all(mark not in text for mark in "\ufdd0\ufdd1\u2029"),
                  repr(text[:120]))
            for row in ("カード 壱 弐 参 四 五", "いちばん ちいさい かず 1 2 4 8 16"):
                check("a table row read as a line: " + row, "\n" + row + "\n" in text)
finally:
    process.terminate()
    process.wait(5)

print("every check passed" if failures == 0 else "%d checks failed" % failures)
sys.exit(1 if failures else 0)
