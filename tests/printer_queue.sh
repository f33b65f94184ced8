#!/bin/sh
# The print dialog on a real CUPS printer queue: a private cupsd of its own, with
# every file it reads or writes in a temporary folder and a Unix socket there as
# its only way in, and one queue whose jobs land as files in that folder, each with
# the copies and options the job asked the printer for. The test program runs the
# given test functions with CUPS_SERVER pointing at the socket, so that Qt sees
# this queue alone, and reads the landed jobs back.
# Usage: printer_queue.sh TEST_PROGRAM TEST_FUNCTION...
# Ends with the test program's status, and with 77 (skipped) where cupsd, the CUPS
# client tools or poppler-utils are missing or the scheduler cannot start. The
# system's own cupsd, its configuration and its spool are never touched.
set -u
PATH=$PATH:/usr/sbin
# The scheduler runs no backend that others than its owner may change, nor one in
# such a folder, whatever the umask of the build.
umask 022
for tool in cupsd lpadmin lpstat lp pdfinfo pdftotext; do
    command -v "$tool" >/dev/null || {
        echo "skipped: $tool is missing (cups-daemon, cups-client, poppler-utils)"
        exit 77
    }
done
# The backends are run through the scheduler's own helper, wherever the release
# puts it.
exec_helper=""
for folder in /usr/lib/cups /usr/libexec/cups; do
    [ -x "$folder/daemon/cups-exec" ] && exec_helper=$folder/daemon/cups-exec && break
done
[ -n "$exec_helper" ] || { echo "skipped: no cups-exec beside cupsd"; exit 77; }

dir=$(mktemp -d) || exit 1
scheduler=""
# Everything goes at the end, the queue first, whether the test passed or not.
stop() {
    if [ -n "$scheduler" ]; then
        lpadmin -x cards >/dev/null 2>&1
        kill "$scheduler" 2>/dev/null
        wait "$scheduler" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap stop EXIT
trap 'exit 1' HUP INT TERM
log_tail() { grep -v '^D' "$dir/log/error_log" 2>/dev/null | tail -n 20; }

mkdir -p "$dir/root" "$dir/spool/tmp" "$dir/state" "$dir/cache" "$dir/log" "$dir/bin/backend" \
    "$dir/bin/daemon" "$dir/jobs"
ln -s "$exec_helper" "$dir/bin/daemon/cups-exec"
# The scheduler runs a backend that only its owner may run as root, and any
# other as its own user; as another user, it runs everything as that user.
cat >"$dir/bin/backend/landing" <<'EOF'
#!/bin/sh
# A printer that keeps what it is sent: landing:FOLDER writes job-N.pdf there, the
# document as the scheduler passed it on, with job-N.copies and job-N.options, the
# copies and options the job asked the printer for. The PDF appears whole, last.
[ $# -eq 0 ] && { echo 'direct landing "Unknown" "Jobs kept as files"'; exit 0; }
folder=${DEVICE_URI#landing:}
printf '%s\n' "$4" >"$folder/job-$1.copies" && printf '%s\n' "$5" >"$folder/job-$1.options" || exit 1
if [ $# -ge 6 ]; then cat -- "$6"; else cat; fi >"$folder/job-$1.part" && mv "$folder/job-$1.part" "$folder/job-$1.pdf"
EOF
chmod 0700 "$dir/bin/backend/landing"

{
    echo "ServerRoot $dir/root"
    echo "ServerBin $dir/bin"
    echo "RequestRoot $dir/spool"
    echo "TempDir $dir/spool/tmp"
    echo "StateDir $dir/state"
    echo "CacheDir $dir/cache"
    echo "AccessLog $dir/log/access_log"
    echo "ErrorLog $dir/log/error_log"
    echo "PageLog $dir/log/page_log"
    echo "Printcap $dir/state/printcap"
    echo "SystemGroup $(id -gn)"
    # root's scheduler runs filters as lp; anyone else's as that user.
    if [ "$(id -u)" -ne 0 ]; then
        echo "User $(id -un)"
        echo "Group $(id -gn)"
    fi
} >"$dir/root/cups-files.conf"
cat >"$dir/root/cupsd.conf" <<EOF
Listen $dir/socket
LogLevel debug
Browsing No
WebInterface No
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF

# With no way to the system's D-Bus, the scheduler announces its queue to no one
# (colord, desktop notifications).
DBUS_SYSTEM_BUS_ADDRESS="unix:path=$dir/no-system-bus" \
    cupsd -f -c "$dir/root/cupsd.conf" -s "$dir/root/cups-files.conf" </dev/null >"$dir/log/output" 2>&1 &
scheduler=$!
export CUPS_SERVER="$dir/socket"
# Polls a command for up to 30 seconds, for a machine under load.
soon() {
    i=0
    until "$@" >/dev/null 2>&1; do
        i=$((i + 1))
        [ $i -lt 300 ] || return 1
        kill -0 "$scheduler" 2>/dev/null || return 1
        sleep 0.1
    done
}
# The CUPS tools' words are read in English, whatever the language here.
running() { LC_ALL=C lpstat -r | grep -q 'scheduler is running'; }
if ! soon running; then
    echo "skipped: the private cupsd did not start"
    cat "$dir/log/output"
    log_tail
    exit 77
fi
ready() { LC_ALL=C lpstat -p cards | grep -q 'idle' && LC_ALL=C lpstat -a cards | grep -q 'accepting'; }
if ! lpadmin -p cards -v "landing:$dir/jobs" -E || ! soon ready; then
    echo "FAILED: the private queue did not become ready"
    lpstat -t
    log_tail
    exit 1
fi

# A plain job first: where it cannot land, the machine keeps the scheduler from
# its backend (AppArmor's profile for cupsd, where loaded, lets it run none
# outside /usr/lib/cups), and the program has nothing to do with it.
printf '%%PDF-1.4\n' >"$dir/probe.pdf"
landed() { [ -e "$dir/jobs/job-$1.pdf" ]; }
probe=$(LC_ALL=C lp -d cards "$dir/probe.pdf" | sed -n 's/.*cards-\([0-9]*\).*/\1/p')
if [ -z "$probe" ] || ! soon landed "$probe"; then
    echo "skipped: a plain job did not reach the private queue's backend"
    lpstat -t -W all
    log_tail
    exit 77
fi

program=$1
shift
SUUJIMIKKE_TEST_PRINTER=cards SUUJIMIKKE_TEST_PRINTER_JOBS="$dir/jobs" "$program" "$@"
status=$?
if [ $status -ne 0 ]; then
    echo "The queue and its jobs as the scheduler saw them:"
    lpstat -t -W all
    lpstat -W all -o
    log_tail
fi
exit $status
