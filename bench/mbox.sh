#!/bin/sh
# Runs the MBOX scan benchmark next to sha256sum of the same file, in the same
# run, from the page cache both times; the scan must be at least as fast.
# After the scan it times the message list, which decodes each row's header
# values from the file when a page asks for them (all pages of 100 rows), and
# the read of every hundredth message. bench/diagnostico.sh on the same file
# shows the memory the program itself keeps for the index.
# Usage: bench/mbox.sh <build dir> [file.mbox]
# Without a file, a mailbox of about 3 GB is made once in /tmp by repeating
# the corpus mailboxes (never commit it).
set -eu
build=$1
arquivo=${2:-/tmp/quorix_bench_grande.mbox}
if [ ! -s "$arquivo" ]; then
    corpus=$(dirname "$0")/../../shared/corpus/mbox
    umavez=$arquivo.parte
    : > "$umavez"
    for i in $(seq 40); do cat "$corpus"/*.mbox >> "$umavez"; printf '\n' >> "$umavez"; done
    : > "$arquivo"
    for i in $(seq 100); do cat "$umavez" >> "$arquivo"; done
    rm -f "$umavez"
fi
. "$(dirname "$0")/comum.sh"
medir_sha256 "$arquivo"  # both runs start from the page cache
"$build/bin/bench_mbox" "$arquivo"
