"""What a screen reader gets from the program, read through AT-SPI as Orca reads it.

Run by screen_reader.sh inside a private X server and session bus: starts the program;
checks that every name and description it says is in kana and digits, that the answer
pairs are radio buttons and that a search's and a reset's outcome are told; opens the
help window with F1, turns to the secret's page through its button's action, and checks
the window's and the text's roles, the text as read, tables included, and every text
query; opens the about window and checks that it is a dialog that says all it shows.
Prints one line a check and ends with 0 when all hold, 1 otherwise.
"""
import os
import re
import subprocess
import sys
import threading
import time

import pyatspi
from gi.repository import GLib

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
        # Events from the bus arrive through GLib's loop, which nothing else turns here.
        while GLib.MainContext.default().iteration(False):
            pass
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


# The only kanji a child hears: the three commands' captions.
KANJI = re.compile("[\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff]")
KANJI_ALLOWED = {"探索", "戻る", "終了"}


def spoken_kanji(root):
    """Every name and description under root that has a kanji, but for the captions allowed."""
    found = []
    for a in [root] + list(pyatspi.findAllDescendants(root, lambda a: True)):
        for kind, said in (("name", a.name), ("description", a.description)):
            if said and KANJI.search(said) and not (kind == "name" and said in KANJI_ALLOWED):
                found.append("%s %s: %s" % (a.getRoleName(), kind, said))
    return found


def checked(a):
    return a.getState().contains(pyatspi.STATE_CHECKED)


# What the program announced (Qt 6.8 on), as Orca hears it.
announced = []


def hear(event):
    announced.append(str(event.any_data))


pyatspi.Registry.registerEventListener(hear, "object:announcement")


def told(root, words):
    """The words once told: announced, or before Qt 6.8, a notification under root that
    says them and shows."""
    if words in announced:
        return True
    return descendant(root, lambda a: a.getRole() == pyatspi.ROLE_NOTIFICATION and a.name == words
                      and a.getState().contains(pyatspi.STATE_SHOWING))


def press(a):
    a.queryAction().doAction(0)


def main_window_checks(main):
    kanji = spoken_kanji(main)
    check("every name and description in the main window is in kana and digits", not kanji, "; ".join(kanji[:8]))
    pairs = {}
    for card in ("いち", "に", "さん", "よん", "ご"):
        pair = [descendant(main, lambda a, w=card + "の カードに " + answer: a.name == w) for answer in ("ある", "ない")]
        pairs[card] = pair
        check("the answer pair of card %s is two radio buttons, unchecked" % card,
              all(b is not None and b.getRole() == pyatspi.ROLE_RADIO_BUTTON and not checked(b) for b in pair),
              str([(b.name, b.getRoleName()) for b in pair if b is not None]))
    if not all(None not in pair for pair in pairs.values()):
        return
    present, absent = pairs["いち"]
    press(present)
    check("pressed, ある is checked", soon(lambda: True if checked(present) else None, 5) is not None)
    press(absent)
    check("ない then takes the check from ある",
          soon(lambda: True if checked(absent) and not checked(present) else None, 5) is not None)
    search = descendant(main, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "探索")
    reset = descendant(main, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "戻る")
    if search is None or reset is None:
        check("the commands 探索 and 戻る are push buttons", False)
        return
    press(search)
    check("a search that finds nothing is told with the cards still unanswered",
          soon(lambda: told(main, "みつからなかったよ。まだ こたえて いない カードが あるよ: に、さん、よん、ご。"), 5)
          is not None)
    for card, answer in (("いち", 0), ("に", 1), ("さん", 0), ("よん", 1), ("ご", 0)):
        press(pairs[card][answer])
    soon(lambda: True if checked(pairs["ご"][0]) else None, 5)
    press(search)
    check("the number found is told as digits: 21", soon(lambda: told(main, "21"), 5) is not None)
    press(reset)
    check("a reset is told", soon(lambda: told(main, "こたえを ぜんぶ けしたよ。"), 5) is not None)
    check("the reset releases the answers",
          soon(lambda: True if not any(checked(b) for pair in pairs.values() for b in pair) else None, 5)
          is not None)


def about_window_checks(app, main):
    item = descendant(main, lambda a: a.getRole() == pyatspi.ROLE_MENU_ITEM)
    check("the about menu item is named in kana", item is not None and item.name == "バージョン じょうほう",
          item.name if item is not None else "")
    if item is None:
        return
    press(item)
    dialog = soon(lambda: descendant(app, lambda a: a.getRole() == pyatspi.ROLE_DIALOG), 10)
    check("the about window is a dialog", dialog is not None)
    if dialog is None:
        return
    check("the dialog is named by its title", dialog.name == "バージョン じょうほう", dialog.name)
    said = " ".join(a.name for a in pyatspi.findAllDescendants(dialog, lambda a: a.name))
    for what, words in (("name", "すうじみっけ"), ("version", "1.03"), ("copyright", "コピーライト 2026"),
                        ("link", "https://suujimikke.example.jp/")):
        check("the dialog says its " + what, words in said, said)
    kanji = spoken_kanji(dialog)
    check("every name and description in the dialog is in kana and digits", not kanji, "; ".join(kanji[:8]))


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
    if main is not None:
        main_window_checks(main)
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
    if main is not None:
        about_window_checks(app, main)
finally:
    process.terminate()
    process.wait(5)

print("every check passed" if failures == 0 else "%d checks failed" % failures)
sys.exit(1 if failures else 0)
