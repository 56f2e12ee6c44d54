#!/bin/sh
# Times the diagnosis job (quorix-cli diagnosticar: open, read every message,
# verdict and folder tree) next to sha256sum of the same file, in the same run,
# from the page cache both times, with the peak memory of the diagnosis. The
# diagnosis should take at most 1.5 times as long as sha256sum, with memory bounded
# by the largest message, not by the file. The peak resident size counts the
# mapped pages of the file, which the kernel can drop at any time; the peak of
# anonymous memory (sampled from /proc) is what the program itself holds.
# Usage: bench/diagnostico.sh <build dir> [mailbox...]
# Without files it takes every PST/OST of the corpus and, when bench/mbox.sh
# has made it, the large MBOX in /tmp. Use a build without sanitizers.
# The large PST: build-<you>/bin/bench_gerar_pst 1536 writes /tmp/quorix_bench_grande.pst;
# bench_gerar_pst 200 /tmp/medio.pst makes the middle size. On a loaded machine
# the elapsed times swing widely: repeat, and compare the smallest.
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
. "$(dirname "$0")/comum.sh"
printf '%-48s %12s %10s %10s %6s %10s %10s %8s\n' arquivo bytes sha256_s diag_s razao pico_KB anonimo_KB eventos
for arquivo in "$@"; do
    tamanho=$(stat -c %s "$arquivo")
    cat "$arquivo" > /dev/null  # both runs start from the page cache
    inicio=$(date +%s.%N)
    sha256sum "$arquivo" > /dev/null
    fim=$(date +%s.%N)
    printf '{"cmd":"diagnosticar","args":{"caminho":"%s"}}\n' "$arquivo" > "$temp/entrada"
    read -r decorrido pico anonimo <<EOF2
$(medir "$temp/saida" sh -c 'exec "$0" < "$1"' "$cli" "$temp/entrada")
EOF2
    if ! grep -q '"cmd":"diagnosticar","ok"' "$temp/saida"; then
        echo "$arquivo: the diagnosis failed: $(tail -c 300 "$temp/saida")" >&2
        continue
    fi
    eventos=$(grep -c '"event":"progresso"' "$temp/saida" || true)
    echo "$(basename "$arquivo") $tamanho $inicio $fim $decorrido $pico $anonimo $eventos" | awk '{
        sha = $4 - $3; razao = (sha > 0) ? $5 / sha : 0;
        printf "%-48s %12.0f %10.3f %10.3f %6.2f %10d %10d %8d\n", substr($1, 1, 48), $2, sha, $5, razao, $6, $7, $8 }'
done
