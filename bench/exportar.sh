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

# Seconds, peak resident KB (/usr/bin/time -v) and peak anonymous KB (sampled
# from /proc) of one command. The resident peak counts the mapped pages of the
# mailbox, which the kernel may drop at any time; the anonymous peak is what
# the program itself holds.
medir() {
    saida=$1
    shift
    /usr/bin/time -v -o "$temp/tempo" "$@" > "$saida" 2>&1 &
    anonimo=0
    while kill -0 $! 2> /dev/null; do
        for pid in $(pgrep -P $! 2> /dev/null || true); do
            agora=$(awk '/^RssAnon:/ { print $2 }' /proc/$pid/status 2> /dev/null || echo 0)
            if [ "${agora:-0}" -gt "$anonimo" ]; then anonimo=$agora; fi
        done
        sleep 0.05
    done
    wait $! || echo "failed: $* ($(tail -c 300 "$saida"))" >&2
    awk -F': ' -v anonimo="$anonimo" '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; t = s }
                /Maximum resident set size/ { m = $2 } END { print t, m, anonimo }' "$temp/tempo"
}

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
