#!/bin/sh
# Stands in for sendmail in tests: keeps each message in a file of the folder given.
# TEST_MAIL_DELAY_SECONDS in the environment makes it as slow as a slow mail program:
# it waits that long before it takes the message. While the file "<folder>.gate"
# exists it does not return after taking a message (for at most ten minutes), as a
# mail program that hangs once it has the message.
dir=$1
if [ -n "$TEST_MAIL_DELAY_SECONDS" ]; then
    sleep "$TEST_MAIL_DELAY_SECONDS"
fi
# Written under another name and renamed, so that a message is seen whole or not at all.
name="$dir/mail-$(date +%s%N)-$$"
cat > "$name.part"
mv "$name.part" "$name.eml"
n=0
while [ -e "$dir.gate" ] && [ "$n" -lt 12000 ]; do
    sleep 0.05
    n=$((n + 1))
done
