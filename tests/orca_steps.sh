#!/bin/sh
# Run by orca.sh inside with-orca: keys to the program, and what Orca said after them:
# the trick played by the keys, the commands' names in kana, F10 and the context menu,
# the help's caret, the about window's link and the print dialog's file name.
# Every wait is for the words expected, with a deadline (`said --until`), never for a
# quiet moment, which a busy machine reaches before Orca has spoken. One line a
# check; 1 when one fails.
set -u
program=$1
failures=0
# The desktop's opener finds no browser here, as on a machine without one.
no_browser=$(mktemp -d)
printf '#!/bin/sh\nexit 3\n' >"$no_browser/xdg-open"
chmod +x "$no_browser/xdg-open"
PATH="$no_browser:$PATH" "$program" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$no_browser"' EXIT

# Keys, then the words Orca must say after them; fails when they never come.
# One key at a time, each once Orca has spoken after the one before (its echo,
# the new focus or choice): keys sent while Orca is still busy with the last
# one were lost, and the steps after it went astray. Each step starts where the
# one before left the keyboard: after three failures in a row the rest would only
# wait out their deadlines, so the check ends there.
in_a_row=0
step() {
    what=$1 words=$2
    shift 2
    said --mark
    for key in "$@"; do
        before=$(wc -l <"$ORCA_SPEECH")
        case "$key" in
        # A modifier held on its own first: Orca 48 takes a modifier's press
        # itself and hands it on late, after the key it came with.
        *+*) xdotool keydown "${key%%+*}" && sleep 0.3 && xdotool key "${key#*+}" && xdotool keyup "${key%%+*}" ;;
        *) xdotool key "$key" ;;
        esac
        i=0
        until [ "$(wc -l <"$ORCA_SPEECH")" -gt "$before" ] || [ $i -ge 100 ]; do
            i=$((i + 1))
            sleep 0.1
        done
    done
    if heard=$(said --until "$words" 20); then
        echo "ok: $what"
        in_a_row=0
    else
        echo "FAILED: $what: heard $(printf '%s' "$heard" | tr '\n' '|')"
        failures=$((failures + 1))
        in_a_row=$((in_a_row + 1))
        if [ $in_a_row -ge 3 ]; then
            echo "FAILED: three steps in a row; the keyboard is lost, the rest not tried"
            exit 1
        fi
    fi
}

# The window on the screen and Orca on it: its first card read. The window is
# activated again until Orca has spoken, as Orca may start listening after the
# window first took the keyboard.
window=$(xdotool search --sync --onlyvisible --name '^すうじみっけ$' | head -n 1)
i=0
until said --until "いちの カード" 2 >/dev/null; do
    i=$((i + 1))
    [ $i -lt 15 ] || { echo "FAILED: Orca never read the first card"; exit 1; }
    xdotool windowactivate "$window" 2>/dev/null
done
echo "ok: Orca reads the first card"

# From the row of cards Tab goes to 戻る, 探索, 終了, the card's ある (or the one
# checked) and back to the row; the right arrow goes from ある to ない; as the help
# tells.
step "Right turns to the next card and reads it" "にの カード: 2、3、6" Right
step "Tab reaches the card's ある, a radio button" "ラジオボタン" Tab Tab Tab Tab
step "Space checks it" "selected" space
step "a search with cards unanswered says which" \
    "みつからなかったよ。まだ こたえて いない カードが あるよ: いち、さん、よん、ご。" Tab Tab Tab space
step "いち answered ある" "いちの カードに ある" Tab Tab Tab Left Tab Tab Tab Tab space
step "さん answered ない" "さんの カードに ない" Tab Right Right Tab Tab Tab Tab Right space
step "よん answered ない" "よんの カードに ない" Tab Right Tab Tab Tab Tab Right space
step "ご answered ある" "ごの カードに ある" Tab Right Tab Tab Tab Tab space
step "the number found is said as a sentence: 1 + 2 + 16" "みつけた かずは 19 だよ。" Tab Tab Tab space
step "a reset says the answers were cleared" "こたえを ぜんぶ けしたよ" shift+Tab space

# The commands by their names in kana: a speech synthesiser says "a Chinese letter"
# for each kanji of their captions.
step "the search command is named in kana" "たんさく" Tab
step "the exit command is named in kana" "おわり" Tab
step "the reset command is named in kana" "もどる" shift+Tab shift+Tab

# F10 to the menu bar, Shift+F10 and the Menu key to the context menu; Esc back.
step "F10 reaches the menu bar" "バージョン じょうほう" F10
step "Esc leaves the menu bar" "もどる" Escape
# A menu is a window of its own on the root, beside the framed windows: Esc closes it
# when none is left there.
menu_shown() { xwininfo -root -children | grep -qF '"suujimikke": ("suujimikke" "suujimikke")'; }
closes_menu() {
    xdotool key Escape
    i=0
    while menu_shown && [ $i -lt 100 ]; do
        i=$((i + 1))
        sleep 0.1
    done
    if menu_shown; then
        echo "FAILED: $1"
        failures=$((failures + 1))
    else
        echo "ok: $1"
    fi
}
step "Shift+F10 opens the context menu on its first item" "あそびかたと たねあかし" shift+F10
closes_menu "Esc closes the context menu"
step "the Menu key opens the context menu on its first item" "あそびかたと たねあかし" Menu
closes_menu "Esc closes it too"

# The help's caret: each Right says the next letter of the rules' heading.
step "F1 opens the help" "あそびかたと たねあかし" F1
step "Right says the next letter" "そ" Right
step "and Right again the one after it" "び" Right
step "Esc closes the help, back to the main window" "すうじみっけ" Escape

# The about window's link by the keyboard; no browser starts, and that is said.
step "F10 and Enter open the about window on OK" "OK" F10 Return
step "Tab reaches the link" "ホームページ" Tab
step "Enter on the link says in kana that no browser started" "ホームページを ひらけなかったよ" Return
step "the message closes by Enter, back on the link" "ホームページ" Return
# Back on the main window, Orca 43 says its title and the card's tab, Orca 48 the tab.
step "Enter on OK closes the about window" "の カード" Tab Return

# The print dialog by the keys: to the file's name, then a word at its start, which
# Qt's own text interface never answered; Esc still closes the dialog.
step "Ctrl+P opens the print dialog" "カードを印刷" ctrl+p
found=no
for i in 1 2 3 4 5 6 7 8 9 10 11 12; do
    said --mark
    xdotool key Tab
    if said --until ".pdf" 3 >/dev/null; then
        found=yes
        break
    fi
done
if [ $found = yes ]; then
    echo "ok: Tab reaches the file's name"
    step "Home and Ctrl+Right in the file's name are read, a word at its start" "/" Home ctrl+Right
else
    echo "FAILED: Tab never reached the file's name"
    failures=$((failures + 1))
fi
step "Esc closes the print dialog, back to the cards" "の カード:" Escape
kill $pid 2>/dev/null
echo "$failures checks failed"
[ $failures -eq 0 ]
