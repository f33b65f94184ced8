"""What a screen reader gets from the help window, read through AT-SPI as Orca reads it.

Run by screen_reader.sh inside a private X server and session bus: starts the program,
opens the help window with F1, turns to the secret's page through its button's action,
and checks the window's and the text's roles and the text as read, tables included.
Prints one line a check and ends with 0 when all hold, 1 otherwise.
"""
import os
import subprocess
import sys
import threading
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


def in_time(call, seconds=5):
    """What call() gives, or raises TimeoutError when no answer comes in time: a call
    into a program that hangs would otherwise wait as long as the program does."""
    answer = {}

    def ask():
        try:
            answer["value"] = call()
        except Exception as error:  # the program's error is an answer too
            answer["error"] = error

    asker = threading.Thread(target=ask, daemon=True)
    asker.start()
    asker.join(seconds)
    if asker.is_alive():
        raise TimeoutError("no answer within %d s" % seconds)
    if "error" in answer:
        raise answer["error"]
    return answer["value"]


def text_queries(document, page):
    """Every kind of text query a screen reader asks as the caret moves, at the first,
    second and last character, the end and outside the text: each must answer at
    once, with a piece of the text. Stops at the first that hangs."""
    text = document.queryText()
    length = text.characterCount
    whole = text.getText(0, -1)
    boundaries = [(name, getattr(pyatspi, "TEXT_BOUNDARY_" + name)) for name in
                  ("CHAR", "WORD_START", "WORD_END", "SENTENCE_START", "SENTENCE_END", "LINE_START", "LINE_END")]
    asks = [("at", text.getTextAtOffset), ("before", text.getTextBeforeOffset), ("after", text.getTextAfterOffset)]
    wrong = []
    for offset in (0, 1, length - 1, length, length + 1, -1):
        for name, boundary in boundaries:
            for where, ask in asks:
                what = "%s %s %d" % (where, name, offset)
                try:
                    piece, start, end = in_time(lambda: ask(offset, boundary))
                except TimeoutError as error:
                    check("%s: the text answers %s" % (page, what), False, str(error))
                    return False
                inside = 0 <= offset <= length
                if (piece != whole[start:end] if inside else (piece, start, end) != ("", -1, -1)):
                    wrong.append("%s gave %r [%d, %d]" % (what, piece, start, end))
    check("%s: every text query answers at once, with a piece of the text" % page, not wrong, "; ".join(wrong[:5]))
    return True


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
    for _ in range(5):
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^すうじみっけ$",
                        "windowfocus", "--sync", "key", "F1"], check=False, timeout=10)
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
        answering = False
        if document is not None and secret is not None:
            rules = document.queryText().getText(0, -1)
            check("the rules are read", "あそびかた" in rules and "いちばん ちいさい かず" not in rules, rules[:80])
            answering = text_queries(document, "the rules")
        # A program that hangs answers nothing more.
        if answering:
            secret.queryAction().doAction(0)
            text = soon(lambda: (lambda t: t if "たねあかし" in t else None)(document.queryText().getText(0, -1)))
            check("the button turns to the secret's page", text is not None)
            text = text or ""
            check("no marks between the cells", all(mark not in text for mark in "\ufdd0\ufdd1\u2029"),
                  repr(text[:120]))
            for row in ("カード 壱 弐 参 四 五", "いちばん ちいさい かず 1 2 4 8 16"):
                check("a table row read as a line: " + row, "\n" + row + "\n" in text)
            text_queries(document, "the secret")
finally:
    process.terminate()
    process.wait(5)

print("every check passed" if failures == 0 else "%d checks failed" % failures)
sys.exit(1 if failures else 0)
