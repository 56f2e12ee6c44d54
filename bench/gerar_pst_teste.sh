#!/bin/sh
# The benchmarks' synthetic PST, made small: our audit finds nothing wrong,
# our diagnosis calls it whole with every message it was written with, and
# pffinfo and readpst (when present) read it, readpst every message.
# Usage: bench/gerar_pst_teste.sh <folder of the built programs>
set -eu
bin=$1
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT
pst=$temp/gerado.pst
"$bin/bench_gerar_pst" 24 "$pst" > "$temp/gerado.txt"
escritas=$(awk '{ for (i = 2; i <= NF; i++) if ($i == "messages") print $(i - 1) }' "$temp/gerado.txt")
test -n "$escritas" || { echo "no message count in: $(cat "$temp/gerado.txt")"; exit 1; }

"$bin/quorix-auditar" "$pst"

printf '{"cmd":"diagnosticar","args":{"caminho":"%s"}}\n' "$pst" | "$bin/quorix-cli" > "$temp/diagnostico.json"
grep -q '"estado":"integro"' "$temp/diagnostico.json" || { echo "not whole: $(head -c 600 "$temp/diagnostico.json")"; exit 1; }
grep -q "\"mensagens\":$escritas,\"danificadas\":0,\"ilegiveis\":0" "$temp/diagnostico.json" ||
    { echo "the diagnosis does not count $escritas whole messages"; exit 1; }

if command -v pffinfo > /dev/null; then pffinfo "$pst" > /dev/null; fi
if command -v readpst > /dev/null; then
    mkdir "$temp/readpst"
    readpst -q -o "$temp/readpst" "$pst"
    lidas=$(cat "$temp/readpst"/*.mbox | grep -c '^From ')
    test "$lidas" = "$escritas" || { echo "readpst read $lidas messages of $escritas"; exit 1; }
fi
echo "$escritas messages: audited, whole, read by the peers"
