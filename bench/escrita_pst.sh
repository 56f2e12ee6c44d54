#!/bin/sh
# Times the PST writer: a whole PST copied into a new PST by quorix-copiar-pst
# (our reader, then the writer), side by side in the same run with readpst
# converting the same file to MBOX and with sha256sum of it, all from the page
# cache, with the peak memory of both programs. Aim: the copy no slower than
# readpst, and within 3 times sha256sum; memory bounded by the largest message.
# The new PST is then read back by pffinfo and lspst, whose counts must match.
# Usage: bench/escrita_pst.sh <build dir> [pst...]
# Without files it takes the large synthetic PST, making it when missing
# (build-<you>/bin/bench_gerar_pst 1536 writes /tmp/quorix_bench_grande.pst).
# QUORIX_BENCH_MIB=4600 makes a larger one instead, for an output past 4 GiB
# (needs about 10 GB free in /tmp). Use a build without sanitizers.
set -eu
dir=$(dirname "$0")
. "$dir/comum.sh"
build=$1
shift
if [ $# -eq 0 ]; then
    grande=/tmp/quorix_bench_grande.pst
    mib=${QUORIX_BENCH_MIB:-1536}
    if [ "$mib" != 1536 ]; then grande=/tmp/quorix_bench_grande_$mib.pst; fi
    if [ ! -s "$grande" ]; then "$build/bin/bench_gerar_pst" "$mib" "$grande"; fi
    set -- "$grande"
fi
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT

segundos() {
    awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$1"
}
pico() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }

printf '%-36s %12s %9s %9s %9s %7s %7s %10s %10s %8s\n' arquivo bytes sha256_s readpst_s copia_s /readpst /sha256 readpst_KB copia_KB itens
for arquivo in "$@"; do
    tamanho=$(stat -c %s "$arquivo")
    cat "$arquivo" > /dev/null
    inicio=$(date +%s.%N)
    sha256sum "$arquivo" > /dev/null
    fim=$(date +%s.%N)

    mkdir -p "$temp/mbox"
    cat "$arquivo" > /dev/null
    /usr/bin/time -v -o "$temp/tempo_readpst" readpst -q -o "$temp/mbox" "$arquivo" > /dev/null 2>&1 || true
    rm -rf "$temp/mbox"

    rm -f "$temp/copia.pst"
    cat "$arquivo" > /dev/null
    if ! /usr/bin/time -v -o "$temp/tempo_copia" "$build/bin/quorix-copiar-pst" "$arquivo" "$temp/copia.pst" > "$temp/saida"; then
        echo "$arquivo: the copy failed" >&2
        continue
    fi
    salvas=$(awk '{ for (i = 1; i < NF; i++) if ($i == "mensagens") print $(i + 1) }' "$temp/saida")
    lidas=$(lspst "$temp/copia.pst" 2> /dev/null | grep -vc '^Folder' || true)
    if ! pffinfo "$temp/copia.pst" > "$temp/pffinfo" 2>&1; then echo "$arquivo: pffinfo refused the copy" >&2; fi
    if [ "$lidas" != "$salvas" ]; then echo "$arquivo: lspst found $lidas items, the copy wrote $salvas" >&2; fi

    echo "$(basename "$arquivo") $tamanho $inicio $fim $(segundos "$temp/tempo_readpst") $(segundos "$temp/tempo_copia") \
$(pico "$temp/tempo_readpst") $(pico "$temp/tempo_copia") $salvas $(stat -c %s "$temp/copia.pst")" | awk '{
        sha = $4 - $3;
        printf "%-36s %12.0f %9.3f %9.3f %9.3f %7.2f %7.2f %10d %10d %8d\n", substr($1, 1, 36), $2, sha, $5, $6,
               ($5 > 0) ? $6 / $5 : 0, (sha > 0) ? $6 / sha : 0, $7, $8, $9 }'
    echo "  copy: $(stat -c %s "$temp/copia.pst") bytes; $(grep -m1 'File size' "$temp/pffinfo" | tr -s '\t ' ' ')"
done
