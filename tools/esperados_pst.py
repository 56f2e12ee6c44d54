#!/usr/bin/env python3
"""Expected results of the PST reader tests, taken once from two independent
readers (Debian pff-tools' pffexport and pst-utils' readpst), so that the test
suite does not need those tools.

For each PST/OST of the corpus it writes libs/correio/tests/dados/pst/<name>.json:
  pastas:    every folder pffexport exports, as its path of names below the
             root, with the number of items it exported there;
  itens:     every item: folder path, subject, sorted recipient display names,
             sorted SHA-256 of the attachment files, number of attached messages;
  readpst:   readpst's per-folder item counts (done + skipped), by folder name,
             kept as a second opinion: readpst counts in its own way (a
             folder's subfolders and calendar exceptions among its items), so
             the tests compare with pffexport and use readpst only where
             pffexport skips items (see corpus_test.cpp).
A folder pffexport could not name (FolderNNNNN) has the name null. For a file
both readers refuse, its intact twin (GEMEOS) gives the expected results.

Usage: tools/esperados_pst.py [corpus dir] [output dir]
"""
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = sys.argv[1] if len(sys.argv) > 1 else "/work/shared/corpus/pst"
SAIDA = sys.argv[2] if len(sys.argv) > 2 else os.path.join(RAIZ, "libs/correio/tests/dados/pst")
ITEM = re.compile(r"^(Message|Appointment|Contact|Task|Note|Meeting|Activity|DistributionList|Item|Document|Conflict|Rss|Email)\d{5}$")
PASTA_SEM_NOME = re.compile(r"^Folder\d{5}$")
# Damaged files both readers refuse: the intact twin gives their expected results.
GEMEOS = {"aspose-net__CSharp-Data-Outlook.pst": "aspose-net__Outlook_1.pst"}


def campo(texto, nome):
    for linha in texto.splitlines():
        if linha.startswith(nome + ":"):
            return linha.split(":", 1)[1].lstrip("\t").rstrip("\r")
    return None


def ler_texto(caminho):
    with open(caminho, "rb") as f:
        return f.read().decode("utf-8", "replace")


def item(pasta_item):
    assunto = None
    destinatarios = []
    anexos = []
    embutidas = 0
    for nome in sorted(os.listdir(pasta_item)):
        caminho = os.path.join(pasta_item, nome)
        if nome == "Recipients.txt":
            for linha in ler_texto(caminho).splitlines():
                if linha.startswith("Display name:"):
                    destinatarios.append(linha.split(":", 1)[1].lstrip("\t").rstrip("\r"))
        elif nome.endswith(".txt") and assunto is None and os.path.isfile(caminho):
            texto = ler_texto(caminho)
            if texto.startswith("Message:"):
                assunto = campo(texto, "Subject")
        elif nome == "Attachments" and os.path.isdir(caminho):
            for a in sorted(os.listdir(caminho)):
                ca = os.path.join(caminho, a)
                if os.path.isfile(ca):
                    with open(ca, "rb") as f:
                        anexos.append(hashlib.sha256(f.read()).hexdigest())
                else:
                    embutidas += 1
    return {"assunto": assunto, "destinatarios": sorted(destinatarios), "anexos": sorted(anexos),
            "embutidas": embutidas}


def exportar(arquivo, tmp):
    alvo = os.path.join(tmp, "pff")
    subprocess.run(["pffexport", "-q", "-m", "all", "-f", "all", "-t", alvo, arquivo],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    raiz = alvo + ".export"
    if not os.path.isdir(raiz):
        return None
    pastas, itens = [], []

    def andar(dir_, caminho):
        contagem = 0
        for nome in sorted(os.listdir(dir_)):
            c = os.path.join(dir_, nome)
            if not os.path.isdir(c):
                continue
            if ITEM.match(nome):
                contagem += 1
                itens.append(dict(pasta=caminho, **item(c)))
            else:
                andar(c, caminho + [None if PASTA_SEM_NOME.match(nome) else nome])
        if caminho:
            pastas.append({"caminho": caminho, "itens": contagem})

    andar(raiz, [])
    return pastas, itens


def contagens_readpst(arquivo, tmp):
    saida = os.path.join(tmp, "readpst")
    os.makedirs(saida, exist_ok=True)
    r = subprocess.run(["readpst", "-D", "-r", "-j", "0", "-o", saida, arquivo],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
    contagens = {}
    for linha in r.stdout.decode("utf-8", "replace").splitlines():
        m = re.match(r'^\s*"(.*)" - (\d+) items done, (\d+) items skipped\.', linha)
        if m:
            contagens.setdefault(m.group(1), []).append(int(m.group(2)) + int(m.group(3)))
    return contagens


def main():
    os.makedirs(SAIDA, exist_ok=True)
    for nome in sorted(os.listdir(CORPUS)):
        if not nome.lower().endswith((".pst", ".ost")):
            continue
        fonte = os.path.join(CORPUS, GEMEOS.get(nome, nome))
        with tempfile.TemporaryDirectory() as tmp:
            exportado = exportar(fonte, tmp)
            readpst = contagens_readpst(fonte, tmp)
        registro = {"arquivo": nome, "fonte": os.path.basename(fonte)}
        if exportado is None:
            registro["pffexport_recusou"] = True
        else:
            registro["pastas"], registro["itens"] = exportado
        registro["readpst"] = readpst
        with open(os.path.join(SAIDA, os.path.splitext(nome)[0] + ".json"), "w", encoding="utf-8") as f:
            json.dump(registro, f, ensure_ascii=False, indent=1, sort_keys=True)
            f.write("\n")
        print(nome, "ok" if exportado else "recusado")


if __name__ == "__main__":
    main()
