#!/bin/sh
# Run by orca.sh inside with-orca: keys to the program, and what Orca said after them.
# Every wait is for the words expected, with a deadline (`said --until`), never for a
# quiet moment, which a busy machine reaches before Orca has spoken. One line a
# check; 1 when one fails.
set -u
program=$1
failures=0
"$program" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT

# Keys, then the words Orca must say after them; fails when they never come.
# One key at a time, each once Orca has spoken after the one before (its echo,
# the new focus or choice): keys sent while Orca is still busy with the last
# one were lost, and the steps after it went astray.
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
    else
        echo "FAILED: $what: heard $(printf '%s' "$heard" | tr '\n' '|')"
        failures=$((failures + 1))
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
step "the number found is spoken as digits: 1 + 2 + 16" "19" Tab Tab Tab space
step "a reset says the answers were cleared" "こたえを ぜんぶ けしたよ" shift+Tab space
kill $pid 2>/dev/null
echo "$failures checks failed"
[ $failures -eq 0 ]
