#!/usr/bin/env python3
"""Makes the MBOX scanner's fixtures with Python's own mailbox module as judge.

Writes into libs/correio/tests/dados/mbox/:
  python_lf.mbox, python_crlf.mbox  every message of Python's email test corpus
                                    (msg_*.txt of libpython3.11-testsuite), added
                                    by mailbox.mbox with LF and with CR LF line ends;
  esperados.txt                     "<file> <count> <offset>..." per line: len(mailbox.mbox(file))
                                    and the offset of each message's "From " line, for
                                    those two and for every corpus MBOX, or
                                    "<file> falha" where Python cannot read it.

Run once by hand; the test suite reads only the results.
"""
import glob
import mailbox
import os
import sys
import tempfile

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DADOS = os.path.join(RAIZ, "libs", "correio", "tests", "dados", "mbox")
CORPUS = os.path.join(os.path.dirname(RAIZ), "shared", "corpus", "mbox")
MENSAGENS = "/usr/lib/python3.11/test/test_email/data/msg_*.txt"


def gerar(destino, fim_de_linha):
    """Adds every message of the email test corpus to a new mbox at `destino`."""
    if os.path.exists(destino):
        os.remove(destino)
    mailbox.linesep = fim_de_linha
    caixa = mailbox.mbox(destino, create=True)
    caixa.lock()
    for caminho in sorted(glob.glob(MENSAGENS)):
        with open(caminho, "rb") as arquivo:
            caixa.add(arquivo.read())
    caixa.flush()
    caixa.unlock()
    caixa.close()
    mailbox.linesep = os.linesep.encode("ascii")


def contar(caminho):
    # Python reads the file in place; copy it so that nothing touches the corpus.
    with tempfile.TemporaryDirectory() as pasta:
        copia = os.path.join(pasta, os.path.basename(caminho))
        with open(caminho, "rb") as origem, open(copia, "wb") as destino:
            destino.write(origem.read())
        try:
            caixa = mailbox.mbox(copia, create=False)
            inicios = sorted(inicio for inicio, _ in (caixa._lookup(chave) for chave in caixa.iterkeys()))
            return " ".join([str(len(caixa))] + [str(i) for i in inicios])
        except Exception:  # noqa: BLE001 - any failure is what we record
            return "falha"


def main():
    os.makedirs(DADOS, exist_ok=True)
    gerar(os.path.join(DADOS, "python_lf.mbox"), b"\n")
    gerar(os.path.join(DADOS, "python_crlf.mbox"), b"\r\n")
    linhas = []
    for nome in ("python_lf.mbox", "python_crlf.mbox"):
        linhas.append(f"{nome} {contar(os.path.join(DADOS, nome))}")
    for caminho in sorted(glob.glob(os.path.join(CORPUS, "*"))):
        if os.path.basename(caminho) == "README.md":
            continue
        linhas.append(f"corpus/{os.path.basename(caminho)} {contar(caminho)}")
    with open(os.path.join(DADOS, "esperados.txt"), "w", encoding="ascii") as saida:
        saida.write("\n".join(linhas) + "\n")
    print("\n".join(linhas))
    return 0


if __name__ == "__main__":
    sys.exit(main())
