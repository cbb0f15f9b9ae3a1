#!/bin/sh
# Stands in for sendmail in tests: keeps each message in a file of the folder given.
dir=$1
cat > "$dir/mail-$(date +%s%N)-$$.eml"
