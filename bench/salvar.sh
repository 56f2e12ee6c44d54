#!/bin/sh
# Times the save job next to readpst and sha256sum on the same file, in one
# run, from the page cache each time, with the peak memory of each program:
#   salvar to MBOX      against  readpst -o DIR FILE
#   salvar to PST whole against  the same, and against sha256sum
# The save times are the command's run less a diagnosis alone of the same
# file, since a save needs the mailbox open. Aim: MBOX no slower than readpst,
# PST within 1.5 times readpst; memory bounded by the index, not the file.
# Usage: bench/salvar.sh <build dir> [mailbox...]
# Without files it takes the large synthetic PST (build-<you>/bin/bench_gerar_pst
# 1536 writes /tmp/quorix_bench_grande.pst) and the OSTs of the corpus. Use a
# build without sanitizers. Outputs go to a scratch folder, removed at the end.
set -eu
build=$1
shift
if [ $# -eq 0 ]; then
    corpus=$(dirname "$0")/../../shared/corpus
    if [ -s /tmp/quorix_bench_grande.pst ]; then set -- /tmp/quorix_bench_grande.pst; fi
    set -- "$@" "$corpus"/pst/*.ost
fi
. "$(dirname "$0")/comum.sh"
cli="$build/bin/quorix-cli"
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT

# Runs a command under /usr/bin/time; prints "seconds peak_KB".
cronometrar() {
    /usr/bin/time -f '%e %M' -o "$temp/tempo" "$@" > "$temp/saida" 2> /dev/null || true
    cat "$temp/tempo"
}

# quorix-cli with a diagnosis and, when given, one save; prints "seconds peak_KB".
quorix() {
    printf '{"cmd":"diagnosticar","args":{"caminho":"%s"}}\n' "$1" > "$temp/entrada"
    if [ -n "$2" ]; then printf '{"cmd":"salvar","args":{"destino":"%s"}}\n' "$2" >> "$temp/entrada"; fi
    /usr/bin/time -f '%e %M' -o "$temp/tempo" "$cli" < "$temp/entrada" > "$temp/saida" 2> /dev/null || true
    if [ -n "$2" ] && ! grep -q '"cmd":"salvar","ok"' "$temp/saida"; then
        echo "salvar $2 failed: $(tail -c 300 "$temp/saida")" >&2
    fi
    cat "$temp/tempo"
}

printf '%-40s %12s %9s %9s %9s %9s %9s %6s %6s %9s %9s %9s\n' arquivo bytes sha256_s readpst_s diag_s mbox_s pst_s \
    mbox/rp pst/rp rp_KB mbox_KB pst_KB
for original in "$@"; do
    # The save writes next to the original: work on a link to it in the scratch folder.
    arquivo="$temp/$(basename "$original")"
    ln "$original" "$arquivo" 2> /dev/null || cp "$original" "$arquivo"
    tamanho=$(stat -c %s "$arquivo")
    sha=$(medir_sha256 "$arquivo" | awk '{ print $2 }')
    mkdir -p "$temp/readpst"
    cat "$arquivo" > /dev/null
    set -- $(cronometrar readpst -q -o "$temp/readpst" "$arquivo")
    readpst_s=$1 readpst_kb=$2
    rm -rf "$temp/readpst" "$temp/Reparados"
    set -- $(quorix "$arquivo" "")
    diag_s=$1
    set -- $(quorix "$arquivo" mbox)
    mbox_s=$1 mbox_kb=$2
    rm -rf "$temp/Reparados"
    set -- $(quorix "$arquivo" pst)
    pst_s=$1 pst_kb=$2
    rm -rf "$temp/Reparados"
    rm -f "$arquivo"
    echo "$(basename "$original") $tamanho $sha $readpst_s $diag_s $mbox_s $pst_s $readpst_kb $mbox_kb $pst_kb" | awk '{
        mbox = $6 - $5; pst = $7 - $5; if (mbox < 0) mbox = 0; if (pst < 0) pst = 0;
        rm = ($4 > 0) ? mbox / $4 : 0; rp = ($4 > 0) ? pst / $4 : 0;
        printf "%-40s %12.0f %9.3f %9.3f %9.3f %9.3f %9.3f %6.2f %6.2f %9d %9d %9d\n",
               substr($1, 1, 40), $2, $3, $4, $5, mbox, pst, rm, rp, $8, $9, $10 }'
done
