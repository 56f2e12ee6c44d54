#!/bin/sh
# Runs the node-database benchmark on one file next to sha256sum of the same
# file, in the same run, so that the speeds can be compared directly.
# Usage: bench/ndb.sh <build dir> [file.pst]
# Without a file, a Unicode PST of $TAMANHO_MB MB (default 2048) full of valid
# blocks, with both B-trees, is made in /tmp (never commit it): the worst case
# for the repair scan, which must check the CRC of every block it finds.
set -eu
build=$1
arquivo=${2:-}
if [ -z "$arquivo" ]; then
    arquivo=/tmp/quorix_bench_ndb.pst
    python3 - "$arquivo" "${TAMANHO_MB:-2048}" <<'PY'
import os, struct, sys, zlib
caminho, mb = sys.argv[1], int(sys.argv[2])

def crc(b):  # CRC-32 without the initial and final inversions
    return (~zlib.crc32(b, 0xFFFFFFFF)) & 0xFFFFFFFF

def sig(ib, bid):
    x = (ib ^ bid) & 0xFFFFFFFF
    return (x ^ (x >> 16)) & 0xFFFF

CB = 8176  # block of 8192 bytes on disk
saida = open(caminho, "wb")
saida.write(bytes(0x4400))
pos = 0x4400
bbt, nbt = [], []
semente = os.urandom(CB)
n = (mb << 20) // 8192
for i in range(n):
    bid = 0x100 + 4 * i
    dados = semente[i % 97:] + semente[:i % 97]
    trailer = struct.pack("<HHIQ", CB, sig(pos, bid), crc(dados), bid)
    saida.write(dados + trailer)
    bbt.append(struct.pack("<QQHHI", bid, pos, CB, 1, 0))
    nbt.append(struct.pack("<QQQII", 0x24 + 32 * i, bid, 0, 0x122, 0))
    pos += 8192

def arvore(entradas, ptype, tamanho):
    global pos
    nivel = 0
    while True:
        por = 488 // tamanho
        acima = []
        for k in range(0, max(len(entradas), 1), por):
            grupo = entradas[k:k + por]
            corpo = b"".join(grupo).ljust(488, b"\0") + bytes([len(grupo), por, tamanho, nivel]) + bytes(4)
            bid = 0x10000000 + pos // 512
            pagina = corpo + struct.pack("<BBH", ptype, ptype, 0) + struct.pack("<I", crc(corpo)) + struct.pack("<Q", bid)
            saida.write(pagina)
            acima.append(grupo[0][:8] + struct.pack("<QQ", bid, pos) if grupo else bytes(8) + struct.pack("<QQ", bid, pos))
            pos += 512
        if len(acima) == 1:
            return pos - 512
        entradas, tamanho, nivel = acima, 24, nivel + 1

raiz_bbt = arvore(bbt, 0x80, 24)
raiz_nbt = arvore(nbt, 0x81, 32)
saida.close()
with open(caminho, "r+b") as f:
    cab = bytearray(f.read(564))
    cab[0:4] = b"!BDN"
    cab[8:12] = struct.pack("<HH", 0x4D53, 23)
    cab[184:192] = struct.pack("<Q", pos)
    cab[216:248] = struct.pack("<QQQQ", 0x10000, raiz_nbt, 0x10004, raiz_bbt)
    cab[513] = 1
    cab[4:8] = struct.pack("<I", crc(bytes(cab[8:479])))
    cab[524:528] = struct.pack("<I", crc(bytes(cab[8:524])))
    f.seek(0)
    f.write(cab)
PY
fi
. "$(dirname "$0")/comum.sh"
medir_sha256 "$arquivo"  # both runs start from the page cache
"$build/bin/bench_ndb" "$arquivo"
