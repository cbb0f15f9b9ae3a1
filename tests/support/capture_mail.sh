#!/bin/sh
# Stands in for sendmail in tests: keeps each message in a file of the folder given.
# Each run first writes a file named by its process ID into "<folder>.runs": its line
# of /proc/<pid>/stat, then the descriptors it was given ("ls -l"), so that a test can
# see what it held and wait for it to end.
# TEST_MAIL_DELAY_SECONDS in the environment makes it as slow as a slow mail program:
# it waits that long before it takes the message. While the file "<folder>.gate"
# exists it does not return after taking a message (for at most ten minutes), as a
# mail program that hangs once it has the message. While the file "<folder>.late"
# holds "sleep S" it delivers a message S seconds after taking it, and with "fork S"
# a child that it starts and waits for does so.
dir=$1
mkdir -p "$dir.runs"
record() {
    read -r stat </proc/self/stat
    pid=${stat%% *}
    { echo "$stat"; ls -l "/proc/$pid/fd"; } >"$dir.runs/$pid" 2>&1
}
record
late=
if [ -f "$dir.late" ]; then
    read -r late <"$dir.late"
fi
if [ -n "$TEST_MAIL_DELAY_SECONDS" ]; then
    sleep "$TEST_MAIL_DELAY_SECONDS"
fi
# Written under another name and renamed, so that a message is seen whole or not at all.
name="$dir/mail-$(date +%s%N)-$$"
cat > "$name.part"
case $late in
"sleep "*)
    sleep "${late#sleep }"
    ;;
"fork "*)
    (
        record
        sleep "${late#fork }"
        mv "$name.part" "$name.eml"
    ) &
    wait
    exit 0
    ;;
esac
mv "$name.part" "$name.eml"
n=0
while [ -e "$dir.gate" ] && [ "$n" -lt 12000 ]; do
    sleep 0.05
    n=$((n + 1))
done
