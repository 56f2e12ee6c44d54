#!/bin/sh
# Times the save job next to readpst, sha256sum and cp on the same file, in one
# run, from the page cache each time, with the peak memory of each program:
#   salvar to MBOX      against  readpst -o DIR FILE
#   salvar to EML       against  readpst -e -o DIR FILE
#   salvar to PST whole against  readpst -o DIR FILE, and against cp of the
#                                file into the scratch folder
# The save times are the whole command's run: opening, the diagnosis a save
# needs and the save, as readpst also opens and reads its index; diag_s is the
# diagnosis alone, for reference. Aim: every save no slower than the readpst
# run doing the same job, PST within 4 times cp; memory bounded by the index,
# not the file.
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

# readpst -e probes every free file name one by one, which grows with the
# square of the messages in a folder: past this many seconds it is stopped,
# and its time and the EML ratio are printed as bounds ("+" and "<").
LIMITE_RP_E=${LIMITE_RP_E:-120}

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

printf '%-40s %12s %8s %8s %8s %8s %8s %8s %8s %8s %6s %6s %6s %6s %9s %9s %9s\n' arquivo bytes sha256_s cp_s \
    rp_s rp_e_s diag_s mbox_s eml_s pst_s mbox/rp eml/re pst/rp pst/cp rp_KB mbox_KB pst_KB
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
    mkdir -p "$temp/readpst"
    set -- $(cronometrar timeout "$LIMITE_RP_E" readpst -q -e -o "$temp/readpst" "$arquivo")
    readpst_e_s=$1
    if awk -v s="$1" -v l="$LIMITE_RP_E" 'BEGIN { exit !(s >= l) }'; then readpst_e_s="$LIMITE_RP_E+"; fi
    rm -rf "$temp/readpst"
    set -- $(cronometrar cp "$arquivo" "$temp/copia")
    cp_s=$1
    rm -f "$temp/copia"
    set -- $(quorix "$arquivo" "")
    diag_s=$1
    set -- $(quorix "$arquivo" mbox)
    mbox_s=$1 mbox_kb=$2
    rm -rf "$temp/Reparados"
    set -- $(quorix "$arquivo" eml)
    eml_s=$1
    rm -rf "$temp/Reparados"
    set -- $(quorix "$arquivo" pst)
    pst_s=$1 pst_kb=$2
    rm -rf "$temp/Reparados"
    rm -f "$arquivo"
    echo "$(basename "$original") $tamanho $sha $cp_s $readpst_s $readpst_e_s $diag_s $mbox_s $eml_s $pst_s" \
        "$readpst_kb $mbox_kb $pst_kb" | awk '
        function razao(a, b) { return b > 0 ? a / b : 0 }
        {
        mbox = $8; eml = $9; pst = $10;
        cortado = ($6 ~ /\+$/); re = $6 + 0;
        printf "%-40s %12.0f %8.3f %8.3f %8.3f %8s %8.3f %8.3f %8.3f %8.3f %6.2f %6s %6.2f %6.2f %9d %9d %9d\n",
               substr($1, 1, 40), $2, $3, $4, $5, $6, $7, mbox, eml, pst, razao(mbox, $5),
               (cortado ? "<" : "") sprintf("%.2f", razao(eml, re)), razao(pst, $5), razao(pst, $4), $11, $12, $13 }'
done
