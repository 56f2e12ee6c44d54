#!/bin/sh
# Runs the node-database benchmark on one file next to sha256sum of the same
# file, in the same run, so that the speeds can be compared directly.
# Usage: bench/ndb.sh <build dir> [file.pst]
# Without a file, bench_gerar_pst writes a PST of $TAMANHO_MB MB (default
# 2048) in /tmp (never commit it): every block in it is valid and both B-trees
# are whole, the worst case for the repair scan, which must check the CRC of
# every block it finds.
set -eu
build=$1
arquivo=${2:-}
if [ -z "$arquivo" ]; then
    arquivo=/tmp/quorix_bench_ndb.pst
    "$build/bin/bench_gerar_pst" "${TAMANHO_MB:-2048}" "$arquivo"
fi
. "$(dirname "$0")/comum.sh"
medir_sha256 "$arquivo"  # both runs start from the page cache
"$build/bin/bench_ndb" "$arquivo"
