#!/bin/sh
# Test opener: writes its argument count and arguments, one a line, to $TD_RECORD_FILE.
printf '%s\n' "$#" "$@" > "$TD_RECORD_FILE.tmp" && mv "$TD_RECORD_FILE.tmp" "$TD_RECORD_FILE"
