"""What a screen reader gets from the program, read through AT-SPI as Orca reads it.

Run by screen_reader.sh inside a private X server and session bus: starts the program;
checks that every name and description it says is in kana and digits, that the answer
pairs are radio buttons and that a search's and a reset's outcome are told; opens the
help window with F1, turns to the secret's page through its button's action, and checks
the window's and the text's roles, the text as read, tables included, every text query,
and that its caret and change events carry the offsets of that text; opens the about
window and checks that it is a dialog that says all it shows once, with a link that a
failing browser reports in kana; opens the print dialog with Ctrl+P and asks every text
of every page every query, each with a deadline. Prints one line a check and ends with
0 when all hold, 1 otherwise.
"""
import os
import re
import subprocess
import sys
import tempfile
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


# A speech synthesiser says "a Chinese letter" for each kanji: a child hears none.
KANJI = re.compile("[\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff]")


def spoken_kanji(root):
    """Every name and description under root that has a kanji."""
    found = []
    for a in [root] + list(pyatspi.findAllDescendants(root, lambda a: True)):
        for kind, said in (("name", a.name), ("description", a.description)):
            if said and KANJI.search(said):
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
    search = descendant(main, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "たんさく")
    reset = descendant(main, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "もどる")
    if search is None or reset is None:
        check("the commands たんさく and もどる are push buttons, named in kana", False)
        return
    press(search)
    check("a search that finds nothing is told with the cards still unanswered",
          soon(lambda: told(main, "みつからなかったよ。まだ こたえて いない カードが あるよ: に、さん、よん、ご。"), 5)
          is not None)
    for card, answer in (("いち", 0), ("に", 1), ("さん", 0), ("よん", 1), ("ご", 0)):
        press(pairs[card][answer])
    soon(lambda: True if checked(pairs["ご"][0]) else None, 5)
    press(search)
    check("the number found is told as a sentence", soon(lambda: told(main, "みつけた かずは 21 だよ。"), 5) is not None)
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
    named = [a.name for a in pyatspi.findAllDescendants(dialog, lambda a: a.name)]
    said = " ".join(named)
    for what, words in (("name", "すうじみっけ"), ("version", "1.03"), ("copyright", "コピーライト 2026"),
                        ("link", "https://suujimikke.example.jp/")):
        check("the dialog says its " + what, words in said, said)
    for words in ("1.03", "コピーライト", "https://"):
        check("the dialog says %s once" % words, said.count(words) == 1, said)
    kanji = spoken_kanji(dialog)
    check("every name and description in the dialog is in kana and digits", not kanji, "; ".join(kanji[:8]))
    focusable = [a for a in pyatspi.findAllDescendants(dialog, lambda a: a.getState().contains(pyatspi.STATE_FOCUSABLE))]
    # By role, not by the role's name: newer AT-SPI calls a push button "button".
    check("only OK and the link take the keyboard",
          sorted(a.getRole() for a in focusable) == sorted([pyatspi.ROLE_LINK, pyatspi.ROLE_PUSH_BUTTON]),
          str([(a.name, a.getRoleName()) for a in focusable]))
    link = descendant(dialog, lambda a: a.getRole() == pyatspi.ROLE_LINK)
    if link is None:
        check("the home page is a link", False)
        return
    # The opener on this desktop's path says no browser started: the program says so.
    press(link)
    report = soon(lambda: descendant(app, lambda a: a.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)
                                     and a.name != dialog.name), 10)
    check("a browser that did not start is reported", report is not None)
    if report is not None:
        words = " ".join(a.name for a in [report] + list(pyatspi.findAllDescendants(report, lambda a: a.name)))
        check("the report says so in kana", "ホームページを ひらけなかったよ" in words and not spoken_kanji(report),
              words)
        ok = descendant(report, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON)
        if ok is not None:
            press(ok)
    ok = descendant(dialog, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "OK")
    if ok is not None:
        press(ok)
    check("the about window closes", soon(lambda: True if descendant(
        app, lambda a: a.getRole() == pyatspi.ROLE_DIALOG) is None else None, 10) is not None)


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
    text = in_time(document.queryText)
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


def every_text_answers(root, window):
    """Every text under root, shown or on a page not shown, asked every query."""
    texts = in_time(lambda: [a for a in pyatspi.findAllDescendants(root, lambda a: True)
                             if "Text" in pyatspi.listInterfaces(a)], 20)
    answering = True
    for a in texts:
        answering = answering and text_queries(a, "%s: %s %r" % (window, a.getRoleName(), a.name))
    return texts, answering


# Caret and text events, as Orca hears them.
events = []


def heard_text_event(event):
    events.append((event.type, event.source, event.detail1, event.detail2))


pyatspi.Registry.registerEventListener(heard_text_event, "object:text-caret-moved", "object:text-changed")


def is_help(source):
    return source is not None and source.getRole() == pyatspi.ROLE_DOCUMENT_FRAME


def key(name):
    subprocess.run(["xdotool", "key", name], check=False, timeout=10)


def caret_events(document):
    """Right pressed in the help text: each press moves the caret a screen reader is
    told of, forward, to where the text interface says it is."""
    text = document.queryText()
    document.queryComponent().grabFocus()
    text.setCaretOffset(0)
    soon(lambda: True if text.caretOffset == 0 else None, 5)
    del events[:]
    offsets = []
    for _ in range(12):
        key("Right")
        moved = soon(lambda: next((e[2] for e in events if e[0] == "object:text-caret-moved" and is_help(e[1])),
                                  None), 5)
        del events[:]
        offsets.append((moved, text.caretOffset))
    check("every Right moves the help's caret forward, told where the text says it is",
          all(moved is not None and moved == caret for moved, caret in offsets)
          and all(b[1] > a[1] for a, b in zip(offsets, offsets[1:])), str(offsets))
    # A zoom changes no word: the caret stays where it was, and a change told, if
    # any, is one of the text the interface reports.
    caret = text.caretOffset
    del events[:]
    key("ctrl+plus")
    soon(lambda: True if any(is_help(e[1]) for e in events) else None, 5)
    told_changes = [e for e in events if e[0].startswith("object:text-changed") and is_help(e[1])]
    check("a zoom leaves the help's caret where it was, and tells no other text",
          text.caretOffset == caret and all(e[3] == text.characterCount for e in told_changes),
          "%d, then %d; %r" % (caret, text.caretOffset, told_changes))
    key("ctrl+0")


def print_dialog_checks(app):
    """Ctrl+P to the main window: every text of the print dialog answers every query."""
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^すうじみっけ$",
                    "windowfocus", "--sync", "key", "ctrl+p"], check=False, timeout=10)
    dialog = soon(lambda: descendant(app, lambda a: a.getRole() == pyatspi.ROLE_DIALOG
                                     and a.getState().contains(pyatspi.STATE_SHOWING)), 20)
    check("Ctrl+P opens the print dialog", dialog is not None)
    if dialog is None:
        return
    texts, answering = every_text_answers(dialog, "the print dialog")
    check("the print dialog has its fields' texts: file, pages, copies", len(texts) >= 3,
          str([(a.getRoleName(), a.name) for a in texts]))
    if answering:
        key("Escape")


# The desktop's opener of this session finds no browser, as on a machine without one.
no_browser = tempfile.mkdtemp()
with open(os.path.join(no_browser, "xdg-open"), "w") as opener:
    opener.write("#!/bin/sh\nexit 3\n")
os.chmod(os.path.join(no_browser, "xdg-open"), 0o755)
environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   PATH=no_browser + ":" + os.environ.get("PATH", "/usr/bin:/bin"))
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
            if answering:
                caret_events(document)
        # A program that hangs answers nothing more.
        if answering:
            del events[:]
            secret.queryAction().doAction(0)
            text = soon(lambda: (lambda t: t if "たねあかし" in t else None)(document.queryText().getText(0, -1)))
            check("the button turns to the secret's page", text is not None)
            inserted = soon(lambda: next((e for e in events if e[0] == "object:text-changed:insert"
                                          and is_help(e[1])), None), 5)
            length = document.queryText().characterCount
            check("the new page is told in the length of the text read",
                  inserted is not None and inserted[2] == 0 and inserted[3] == length, "%r of %d" % (inserted, length))
            text = text or ""
            check("no marks between the cells", all(mark not in text for mark in "\ufdd0\ufdd1\u2029"),
                  repr(text[:120]))
            for row in ("カード 壱 弐 参 四 五", "いちばん ちいさい かず 1 2 4 8 16"):
                check("a table row read as a line: " + row, "\n" + row + "\n" in text)
            text_queries(document, "the secret")
    if main is not None:
        about_window_checks(app, main)
        print_dialog_checks(app)
finally:
    process.terminate()
    process.wait(5)

print("every check passed" if failures == 0 else "%d checks failed" % failures)
sys.exit(1 if failures else 0)
