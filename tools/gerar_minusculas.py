#!/usr/bin/env python3
"""Builds the lower-case table of the export's safe names from the Unicode
character database of the Python that runs it (str.lower is the full mapping,
with the unconditional special cases such as U+0130).

    python3 tools/gerar_minusculas.py

Writes libs/correio/src/exportacao/minusculas_geradas.hpp. Another Python may
carry another Unicode version, and so another table: the version is named in
the file's first line.
"""
import pathlib
import platform
import sys

raiz = pathlib.Path(__file__).resolve().parent.parent
saida = raiz / 'libs/correio/src/exportacao/minusculas_geradas.hpp'

# Every character outside ASCII with a lower case of its own; surrogates are
# not characters.
pares = []
for ponto in range(0x80, sys.maxunicode + 1):
    if 0xD800 <= ponto <= 0xDFFF:
        continue
    c = chr(ponto)
    if c.lower() != c:
        pares.append((ponto, c.lower()))


def literal(texto):
    return '"' + ''.join('\\x%02x' % b for b in texto.encode('utf-8')) + '"'


linhas = [
    f'// Generated from the Unicode character database (Python {platform.python_version()}): the full lower-case',
    '// mapping of every character outside ASCII that has one. Do not edit.',
    '#pragma once',
    '',
    '#include <array>',
    '#include <string_view>',
    '',
    'namespace correio::exportacao {',
    '',
    'struct Minuscula {',
    '    char32_t ponto;',
    '    std::string_view texto;  // UTF-8',
    '};',
    '',
    f'inline constexpr std::array<Minuscula, {len(pares)}> MINUSCULAS{{{{',
]
linhas += [f'    {{0x{p:X}, {literal(t)}}},' for p, t in pares]
linhas += ['}};', '', '}  // namespace correio::exportacao', '']
saida.write_text('\n'.join(linhas), encoding='utf-8')
