#!/bin/sh
# Times the MBOX export of a PST next to readpst (pst-utils) on the same file,
# in the same run, from the page cache both times, with the peak memory of
# each (/usr/bin/time -v). The export should be at least as fast as readpst,
# with memory bounded by the largest message, not by the file.
# Usage: bench/exportar.sh <build dir> [mailbox...]
# Without files it takes the large synthetic PST (made once in /tmp with
# bench_gerar_pst 1536 when missing; never commit it) and the corpus OST.
# Use a build without sanitizers (Release for the numbers worth quoting).
set -eu
build=$1
shift
if [ $# -eq 0 ]; then
    grande=/tmp/quorix_bench_grande.pst
    if [ ! -s "$grande" ]; then "$build/bin/bench_gerar_pst" 1536 "$grande"; fi
    set -- "$grande" "$(dirname "$0")/../../shared/corpus/pst/pstextractor__pstextractortestpdf@outlook.com.ost"
fi
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT

. "$(dirname "$0")/comum.sh"

printf '%-40s %11s %9s %9s %9s %9s %9s %9s %6s\n' arquivo bytes readpst_s pico_KB anon_KB exportar_s pico_KB anon_KB razao
for arquivo in "$@"; do
    tamanho=$(stat -c %s "$arquivo")
    cat "$arquivo" > /dev/null  # both runs start from the page cache
    rm -rf "$temp/readpst" "$temp/nosso"
    mkdir "$temp/readpst" "$temp/nosso"
    deles=$(medir "$temp/readpst.txt" readpst -o "$temp/readpst" "$arquivo")
    nosso=$(medir "$temp/nosso.txt" "$build/bin/bench_exportar" "$arquivo" "$temp/nosso" mbox)
    echo "$(basename "$arquivo") $tamanho $deles $nosso" | awk '{
        razao = ($3 > 0) ? $6 / $3 : 0;
        printf "%-40s %11.0f %9.2f %9d %9d %9.2f %9d %9d %6.2f\n", substr($1, 1, 40), $2, $3, $4, $5, $6, $7, $8, razao }'
    tail -n 1 "$temp/nosso.txt"
done
