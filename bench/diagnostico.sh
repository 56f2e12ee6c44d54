#!/bin/sh
# Times the diagnosis job (quorix-cli diagnosticar: open, read every message,
# verdict and folder tree) next to sha256sum of the same file, in the same run,
# from the page cache both times, with the peak memory of the diagnosis. The
# diagnosis should take at most twice as long as sha256sum, with memory bounded
# by the largest message, not by the file. The peak resident size counts the
# mapped pages of the file, which the kernel can drop at any time; the peak of
# anonymous memory (sampled from /proc) is what the program itself holds.
# Usage: bench/diagnostico.sh <build dir> [mailbox...]
# Without files it takes every PST/OST of the corpus and, when bench/mbox.sh
# has made it, the large MBOX in /tmp. Use a build without sanitizers.
# The large PST: build-<you>/bin/bench_gerar_pst 1536 writes /tmp/quorix_bench_grande.pst.
set -eu
build=$1
shift
if [ $# -eq 0 ]; then
    corpus=$(dirname "$0")/../../shared/corpus
    set -- "$corpus"/pst/*.pst "$corpus"/pst/*.ost
    if [ -s /tmp/quorix_bench_grande.mbox ]; then set -- "$@" /tmp/quorix_bench_grande.mbox; fi
fi
cli="$build/bin/quorix-cli"
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT
printf '%-48s %12s %10s %10s %6s %10s %10s %8s\n' arquivo bytes sha256_s diag_s razao pico_KB anonimo_KB eventos
for arquivo in "$@"; do
    tamanho=$(stat -c %s "$arquivo")
    cat "$arquivo" > /dev/null  # both runs start from the page cache
    inicio=$(date +%s.%N)
    sha256sum "$arquivo" > /dev/null
    fim=$(date +%s.%N)
    printf '{"cmd":"diagnosticar","args":{"caminho":"%s"}}\n' "$arquivo" > "$temp/entrada"
    /usr/bin/time -v -o "$temp/tempo" "$cli" < "$temp/entrada" > "$temp/saida" &
    anonimo=0
    while kill -0 $! 2> /dev/null; do
        for pid in $(pgrep -P $! 2> /dev/null || true); do
            agora=$(awk '/^RssAnon:/ { print $2 }' /proc/$pid/status 2> /dev/null || echo 0)
            if [ "${agora:-0}" -gt "$anonimo" ]; then anonimo=$agora; fi
        done
        sleep 0.02
    done
    wait $! || true
    if ! grep -q '"cmd":"diagnosticar","ok"' "$temp/saida"; then
        echo "$arquivo: the diagnosis failed: $(tail -c 300 "$temp/saida")" >&2
        continue
    fi
    decorrido=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$temp/tempo")
    pico=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$temp/tempo")
    eventos=$(grep -c '"event":"progresso"' "$temp/saida" || true)
    echo "$(basename "$arquivo") $tamanho $inicio $fim $decorrido $pico $anonimo $eventos" | awk '{
        sha = $4 - $3; razao = (sha > 0) ? $5 / sha : 0;
        printf "%-48s %12.0f %10.3f %10.3f %6.2f %10d %10d %8d\n", substr($1, 1, 48), $2, sha, $5, razao, $6, $7, $8 }'
done
