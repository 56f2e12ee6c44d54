#!/usr/bin/env python3
"""Makes the expected texts of the MIME reader's tests from the messages of
Python's email test suite (Debian's libpython3.11-testsuite, PSF licence).

For each message, Python's email package parses it, the same part-choice rule as
our reader picks the part (first plain-text part with visible text, else the
first HTML part; no Content-Type means text/plain; four levels deep at most),
and Python decodes that part's transfer encoding and charset. Messages whose
chosen part is HTML, or that Python cannot read as our reader does, are left out.
The inputs are copied beside their expected texts, so the tests need no Python.

    python3 tools/esperados_mime.py [folder of msg_*.txt]
"""
import email
import pathlib
import shutil
import sys

origem = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else '/usr/lib/python3.11/test/test_email/data')
destino = pathlib.Path(__file__).resolve().parent.parent / 'libs/correio/tests/dados/texto/mime'
PROFUNDIDADE_MAX = 4

# Messages where Python and our reader part ways on purpose (see the tests).
DIFERENTES = {
    # An RFC 2231 boundary (boundary*=charset''value): Python decodes it; our
    # boundary rule reads only boundary=, so the message is one raw entity.
    'msg_33.txt',
}


def tipo(parte):
    valor = parte.get('content-type')
    return 'text/plain' if valor is None else str(valor).strip().lower()


def texto_simples(parte):
    if parte.is_multipart():
        return None
    dados = parte.get_payload(decode=True) or b''
    charset = parte.get_content_charset() or 'utf-8'
    try:
        return dados.decode(charset, errors='replace')
    except LookupError:
        return dados.decode('cp1252', errors='replace')


def escolher(parte, profundidade):
    """The text of the chosen part, or None when the choice falls on HTML or on
    something Python does not split as our reader does."""
    if parte.get_boundary() is not None and tipo(parte).startswith('multipart/') and profundidade < PROFUNDIDADE_MAX:
        if not parte.is_multipart():
            return None
        for filha in parte.get_payload():
            t = tipo(filha)
            if t.startswith('text/plain') or t.startswith('multipart/'):
                texto = escolher(filha, profundidade + 1)
                if texto is None:
                    return None
                if texto.strip():
                    return texto
            elif t.startswith('text/html'):
                return None
        return ''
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


main()
