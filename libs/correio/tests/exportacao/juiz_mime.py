#!/usr/bin/env python3
"""Judges exported EML and MBOX files with Python's own email and mailbox
packages: every message parses, carries no defects beyond the justified ones,
keeps every header line within 998 bytes and says what the source says.

Usage: juiz_mime.py MANIFEST.json  (written by the C++ export tests)
Prints one line per fault; exit status 1 when there is any.
"""
import email
import email.policy
import hashlib
import json
import mailbox
import sys

# Header defects that the export writes on purpose. The file name of an
# attachment is given twice, as RFC 2047 words inside quotes for clients that
# know no RFC 2231 and in the RFC 2231 form; Python flags the first form.
#
# A person the store names without any address is written as "Name" <>, so
# the name is kept; one whose address type says SMTP but whose address has no
# domain is written as the store holds it. Python flags both: the empty address
# between angle brackets ("null addr..."), the local part with no domain. The
# defects are matched by a part of Python's own text.
DEFEITOS_ACEITOS = (
    "encoded word inside quoted string",
    "missing trailing whitespace after encoded-word",
    "duplicate parameter name",
    "null addr",
    "local part with no domain",
)
GERADOS = {"date", "from", "to", "cc", "bcc", "subject", "message-id", "in-reply-to",
           "references", "x-priority", "mime-version"}

faltas = []


def falta(onde, texto):
    faltas.append(f"{onde}: {texto}")


def normalizar(texto):
    if texto is None:
        return None
    texto = "".join(" " if (ord(c) < 0x20 or 0x7F <= ord(c) <= 0x9F) else c for c in texto)
    return " ".join(texto.split())


def gerado(nome, mantidos):
    nome = nome.lower()
    return nome.startswith("content-") or (nome in GERADOS and nome not in mantidos)


def verificar_defeitos(onde, msg, mantidos):
    for parte in msg.walk():
        for d in parte.defects:
            falta(onde, f"defeito da parte {parte.get_content_type()}: {d!r}")
        for nome, valor in parte.items():
            if not gerado(nome, mantidos):
                continue
            for d in getattr(valor, "defects", ()):
                if not any(a in str(d) for a in DEFEITOS_ACEITOS):
                    falta(onde, f"defeito no campo {nome}: {d!r}")


def verificar_linhas(onde, bruto, fim):
    for n, linha in enumerate(bruto.split(fim)):
        if len(linha) > 998:
            falta(onde, f"linha {n + 1} com {len(linha)} bytes")
    if fim == b"\r\n" and bruto.replace(b"\r\n", b"").count(b"\n") + bruto.replace(b"\r\n", b"").count(b"\r"):
        falta(onde, "CR ou LF solto")


def folhas(msg):
    """The parts of one message level, not descending into attached messages."""
    if msg.is_multipart() and msg.get_content_maintype() == "multipart":
        for filha in msg.get_payload():
            yield from folhas(filha)
    else:
        yield msg


def enderecos(msg, nome):
    campo = msg[nome]
    if campo is None:
        return []
    return [e.addr_spec for e in campo.addresses if e.addr_spec not in ("", "<>")]


def verificar_mensagem(onde, bruto, esperado):
    verificar_linhas(onde, bruto, b"\r\n")
    msg = email.message_from_bytes(bruto, policy=email.policy.default)
    verificar_defeitos(onde, msg, set(esperado.get("mantidos", [])))
    mantidos = set(esperado.get("mantidos_topo", []))

    if "subject" in mantidos:
        transporte = email.message_from_string(esperado["transporte"] + "\n\n", policy=email.policy.default)
        esperado_assunto = normalizar(transporte["subject"])
    else:
        esperado_assunto = normalizar(esperado.get("assunto"))
    if esperado_assunto == "":
        esperado_assunto = None
    obtido = normalizar(msg["subject"]) if msg["subject"] is not None else None
    if obtido == "":
        obtido = None
    if obtido != esperado_assunto:
        falta(onde, f"assunto {obtido!r} != {esperado_assunto!r}")

    if "from" not in mantidos and esperado.get("remetente"):
        obtidos = enderecos(msg, "from")
        if obtidos != [esperado["remetente"]]:
            falta(onde, f"remetente {obtidos!r} != {esperado['remetente']!r}")
    for campo in ("to", "cc"):
        if campo in mantidos or campo not in esperado:
            continue
        obtidos = enderecos(msg, campo)
        if obtidos != esperado[campo]:
            falta(onde, f"{campo} {obtidos!r} != {esperado[campo]!r}")

    anexos, embutidas = [], 0
    for parte in folhas(msg):
        if parte.get_content_disposition() is None:
            continue
        if parte.get_content_type() == "message/rfc822":
            embutidas += 1
            interna = parte.get_payload()[0]
            if interna.get("MIME-Version") is None:
                falta(onde, "mensagem anexada sem cabeçalho")
        else:
            anexos.append(hashlib.sha256(parte.get_payload(decode=True) or b"").hexdigest())
    # Attachments the HTML refers to move into multipart/related: compare as sets.
    if "anexos" in esperado and sorted(anexos) != sorted(esperado["anexos"]):
        falta(onde, f"anexos {anexos!r} != {esperado['anexos']!r}")
    if "embutidas" in esperado and embutidas != esperado["embutidas"]:
        falta(onde, f"{embutidas} mensagens anexadas, esperadas {esperado['embutidas']}")

    fronteiras = [p.get_boundary() for p in msg.walk() if p.get_content_maintype() == "multipart"]
    if len(set(fronteiras)) != len(fronteiras):
        falta(onde, f"fronteiras repetidas {fronteiras!r}")
    prefixo = esperado.get("prefixo")
    if prefixo and any(not f.startswith(prefixo) for f in fronteiras):
        falta(onde, f"fronteira fora do prefixo {fronteiras!r}")
    if "fronteiras" in esperado and fronteiras != esperado["fronteiras"]:
        falta(onde, f"fronteiras {fronteiras!r} != {esperado['fronteiras']!r}")


def verificar_mbox(item):
    onde = item["arquivo"]
    with open(onde, "rb") as f:
        verificar_linhas(onde, f.read(), b"\n")
    caixa = mailbox.mbox(onde, create=False)
    chaves = caixa.keys()
    if len(chaves) != item["mensagens"]:
        falta(onde, f"{len(chaves)} mensagens, esperadas {item['mensagens']}")
    for i, chave in enumerate(chaves):
        bruto = caixa.get_bytes(chave)
        msg = email.message_from_bytes(bruto, policy=email.policy.default)
        verificar_defeitos(f"{onde}#{i + 1}", msg, set(item.get("mantidos", [])))


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        manifesto = json.load(f)
    for item in manifesto.get("eml", []):
        with open(item["arquivo"], "rb") as f:
            verificar_mensagem(item["arquivo"], f.read(), item)
    for item in manifesto.get("mbox", []):
        verificar_mbox(item)
    for linha in faltas[:200]:
        print(linha)
    print(f"{len(manifesto.get('eml', []))} EML, {len(manifesto.get('mbox', []))} MBOX, {len(faltas)} faltas")
    return 1 if faltas else 0


if __name__ == "__main__":
    sys.exit(main())
