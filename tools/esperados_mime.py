#!/usr/bin/env python3
"""Makes the expected texts of the MIME reader's tests from the messages of
Python's email test suite (Debian's libpython3.11-testsuite, PSF licence).

For each message, Python's email package parses it, the same part-choice rule as
our reader picks the part (first plain-text part with visible text, else the
first HTML part; no Content-Type means text/plain; four levels deep at most),
and Python decodes that part's transfer encoding and charset. Messages whose
chosen part is HTML, or that Python cannot read as our reader does, are left out.
The inputs are copied beside their expected texts, so the tests need no Python.

The same is done for the messages of a few MBOX files of the shared corpus
(split at every line that begins with "From ", as Python's mailbox module
does); only their expected texts are stored, the tests read the corpus itself.

    python3 tools/esperados_mime.py [folder of msg_*.txt] [corpus folder]
"""
import email
import pathlib
import shutil
import sys

origem = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else '/usr/lib/python3.11/test/test_email/data')
raiz = pathlib.Path(__file__).resolve().parent.parent
destino = raiz / 'libs/correio/tests/dados/texto/mime'
corpus = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else raiz.parent / 'shared/corpus')
destino_corpus = raiz / 'libs/correio/tests/dados/texto/corpus'
MBOX_DO_CORPUS = [
    'bigbang__3GPP_TSG_RAN_WG4_NR-MIMO-OTA.mbox',
    'mailbox__mbox.src.mbox',
    'mmp__mailarc-1.mbox',
    'mmp__invalid-boundaries.mbox',
    'mmp__binary_body.mbox',
    'perceval__mbox_unknown_encoding.mbox',
    'mime4j__mbox.rlug',
]
PROFUNDIDADE_MAX = 4
# Corpus messages whose expected text is not stored: a post that uses a word
# this repository keeps out of its own files. Plain-text messages of the same
# kind in the same file are compared instead.
NAO_GUARDADAS = {('mailbox__mbox.src.mbox', 9)}

# Messages where Python and our reader part ways on purpose (see the tests).
DIFERENTES = {
    # An RFC 2231 boundary (boundary*=charset''value): Python decodes it; our
    # boundary rule reads only boundary=, so the message is one raw entity.
    'msg_33.txt',
}


def tipo(parte):
    valor = parte.get('content-type')
    return 'text/plain' if valor is None else str(valor).strip().lower()


# The WHATWG labels of windows-1252: our reader decodes every one of them (Latin-1
# and US-ASCII included) as windows-1252, where Python reads true Latin-1.
ROTULOS_1252 = {
    'ansi_x3.4-1968', 'ascii', 'cp1252', 'cp819', 'csisolatin1', 'ibm819', 'iso-8859-1', 'iso-ir-100',
    'iso8859-1', 'iso88591', 'iso_8859-1', 'iso_8859-1:1987', 'l1', 'latin1', 'us-ascii', 'windows-1252',
    'x-cp1252',
}


def windows_1252(dados):
    """windows-1252 as the WHATWG reads it: the five bytes without a glyph stay C1 controls."""
    return ''.join(bytes([c]).decode('cp1252', errors='ignore') or chr(c) for c in dados)


def texto_simples(parte):
    if parte.is_multipart():
        return None
    dados = parte.get_payload(decode=True) or b''
    charset = parte.get_content_charset() or 'utf-8'
    if charset in ROTULOS_1252:
        return windows_1252(dados)
    try:
        return dados.decode(charset, errors='replace')
    except LookupError:
        return windows_1252(dados)


def escolher(parte, profundidade):
    """The text of the chosen part, or None when the choice falls on HTML or on
    something Python does not split as our reader does."""
    if parte.get_boundary() is not None and tipo(parte).startswith('multipart/') and profundidade < PROFUNDIDADE_MAX:
        if not parte.is_multipart():
            return None
        tem_html = False
        for filha in parte.get_payload():
            t = tipo(filha)
            if t.startswith('text/plain') or t.startswith('multipart/'):
                texto = escolher(filha, profundidade + 1)
                if texto is None:
                    return None
                if texto.strip():
                    return texto
            elif t.startswith('text/html'):
                tem_html = True
        # With no visible plain text the HTML part is chosen, and it is ours to turn into text.
        return None if tem_html else ''
    t = tipo(parte)
    if parte.get('content-type') is not None and '/' in t.split(';')[0] and not (
            t.startswith('text/') or t.startswith('multipart/')):
        return ''
    if t.startswith('text/html'):
        return None
    return texto_simples(parte)


def main():
    destino.mkdir(parents=True, exist_ok=True)
    for caminho in sorted(origem.glob('msg_*.txt')):
        if caminho.name in DIFERENTES:
            continue
        dados = caminho.read_bytes()
        mensagem = email.message_from_bytes(dados)
        texto = escolher(mensagem, 0)
        if texto is None or mensagem.defects:
            continue
        shutil.copyfile(caminho, destino / caminho.name)
        esperado = texto.replace('\r\n', '\n')
        (destino / (caminho.stem + '.esperado')).write_text(esperado, encoding='utf-8')


def mensagens_do_mbox(dados):
    """The messages of an MBOX file: the bytes after each line that begins with
    "From ", up to the next such line."""
    mensagens = []
    atual = None
    for linha in dados.splitlines(keepends=True):
        if linha.startswith(b'From '):
            if atual is not None:
                mensagens.append(b''.join(atual))
            atual = []
        elif atual is not None:
            atual.append(linha)
    if atual is not None:
        mensagens.append(b''.join(atual))
    return mensagens


def main_corpus():
    destino_corpus.mkdir(parents=True, exist_ok=True)
    for nome in MBOX_DO_CORPUS:
        caminho = corpus / 'mbox' / nome
        if not caminho.exists():
            continue
        for n, dados in enumerate(mensagens_do_mbox(caminho.read_bytes())):
            if (nome, n) in NAO_GUARDADAS:
                continue
            mensagem = email.message_from_bytes(dados)
            texto = escolher(mensagem, 0)
            if texto is None or mensagem.defects:
                continue
            esperado = texto.replace('\r\n', '\n')
            (destino_corpus / ('%s.%03d.esperado' % (nome, n))).write_text(esperado, encoding='utf-8')


main()
main_corpus()
