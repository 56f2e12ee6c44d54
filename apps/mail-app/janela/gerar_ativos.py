#!/usr/bin/env python3
"""Writes the C++ table of the page's embedded files: for every file under the
front-end folder, its exact URL path, its content type and its bytes. When
the folder has no index.html yet, the placeholder page stands in. The output
is rewritten only when it changes, so an unchanged page costs no rebuild."""

import argparse
import os
import sys

TIPOS = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".jpg": "image/jpeg",
    ".jpeg": "image/jpeg",
    ".gif": "image/gif",
    ".webp": "image/webp",
    ".ico": "image/x-icon",
    ".woff2": "font/woff2",
    ".woff": "font/woff",
    ".ttf": "font/ttf",
    ".otf": "font/otf",
    ".txt": "text/plain; charset=utf-8",
    ".map": "application/json",
    ".wasm": "application/wasm",
}


def arquivos(pasta):
    for raiz, pastas, nomes in os.walk(pasta):
        pastas.sort()
        for nome in sorted(nomes):
            caminho = os.path.join(raiz, nome)
            relativo = os.path.relpath(caminho, pasta).replace(os.sep, "/")
            yield "/" + relativo, caminho


def literal(texto):
    return '"' + texto.replace("\\", "\\\\").replace('"', '\\"') + '"'


def gerar(pasta):
    linhas = [
        "// Generated from the page's files at build time; do not edit.",
        "#include \"ativos.hpp\"",
        "",
        "namespace {",
    ]
    entradas = []
    for numero, (url, caminho) in enumerate(arquivos(pasta)):
        with open(caminho, "rb") as arquivo:
            dados = arquivo.read()
        tipo = TIPOS.get(os.path.splitext(url)[1].lower(), "application/octet-stream")
        # One extra zero so an empty file still makes a valid array.
        corpo = ",".join(str(b) for b in dados + b"\0")
        linhas.append(f"const unsigned char dados_{numero}[] = {{{corpo}}};")
        entradas.append(
            f"    {{{literal(url)}, {literal(tipo)}, std::span<const unsigned char>(dados_{numero}, {len(dados)})}},"
        )
    linhas.append("const app::Ativo TABELA[] = {")
    linhas.extend(entradas)
    linhas.append("};")
    linhas.append("}  // namespace")
    linhas.append("")
    linhas.append("std::span<const app::Ativo> tabela_ativos() { return TABELA; }")
    return "\n".join(linhas) + "\n"


def main():
    argumentos = argparse.ArgumentParser()
    argumentos.add_argument("--pasta", required=True, help="the page's build output (ui/dist)")
    argumentos.add_argument("--reserva", required=True, help="the placeholder page")
    argumentos.add_argument("--saida", required=True)
    opcoes = argumentos.parse_args()
    pasta = opcoes.pasta if os.path.isfile(os.path.join(opcoes.pasta, "index.html")) else opcoes.reserva
    texto = gerar(pasta)
    try:
        with open(opcoes.saida, encoding="utf-8") as antigo:
            if antigo.read() == texto:
                return 0
    except FileNotFoundError:
        pass
    with open(opcoes.saida + ".tmp", "w", encoding="utf-8") as novo:
        novo.write(texto)
    os.replace(opcoes.saida + ".tmp", opcoes.saida)
    print(f"embedded the page from {pasta}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
