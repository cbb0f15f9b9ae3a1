#!/bin/sh
# Stands in for sendmail in tests: keeps each message in a file of the folder given.
# TEST_MAIL_DELAY_SECONDS in the environment makes it as slow as a slow mail program:
# it waits that long before it takes the message.
dir=$1
if [ -n "$TEST_MAIL_DELAY_SECONDS" ]; then
    sleep "$TEST_MAIL_DELAY_SECONDS"
fi
cat > "$dir/mail-$(date +%s%N)-$$.eml"
