#!/usr/bin/env python3
"""Checks that every include stays inside the layers the build declares.

A module may include its own headers (public and private) and the public
headers of the modules it depends on, directly or through others; its tests may
also include its private headers, the test helpers of its own layer and the
layers below, and the shared test helpers in tests/comum. Everything else is a breach: the include of a
module above it, of a module beside it, or of another module's private header.
All the modules of a library share one include root, so the compiler cannot
tell these apart; this check can, from the folders and DEPENDE lists that
quorix_modulo records.

The programs around the modules (the window, the tools, the benchmarks, the
fuzz targets) are recorded by quorix_camadas_programa with their folders and
DEPENDE: a file there may include its own program's files and the public
headers of what the program depends on; a module's private header only where
the program lists that file and that module as a deliberate exception. Every
C++ file of the tree must belong to a module or a program, so a new folder
cannot slip past the check; build trees, hidden folders and node_modules are
not part of the tree.

Usage: camadas.py --raiz SOURCE_DIR BUILD_DIR/camadas.txt
Prints one line per breach (file:line, what it includes, which layers) and
exits 1 when there is any.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
EXTENSOES = ('.cpp', '.hpp', '.h', '.cc')


class Modulo:
    def __init__(self, nome, base, fontes, testes, depende):
        self.nome = nome
        self.base = base
        self.fontes = [os.path.join(base, f) for f in fontes if f]
        self.testes = os.path.join(base, testes) if testes else None
        self.depende = [d for d in depende if d]


class Programa:
    """Sources outside the modules (folders scanned recursively), what they
    depend on, and the files allowed to reach a module's private headers."""

    def __init__(self, nome, base, pastas, depende, privados):
        self.nome = nome
        self.pastas = [os.path.normpath(os.path.join(base, p)) for p in pastas if p]
        self.depende = [d for d in depende if d]
        # (file, module): the file may include that module's private headers.
        self.privados = set()
        for p in privados:
            if p:
                arquivo, _, modulo = p.rpartition(':')
                self.privados.add((os.path.normpath(os.path.join(base, arquivo)), modulo))


def ler_camadas(caminho):
    modulos, grupos, programas = {}, {}, {}
    with open(caminho, encoding='utf-8') as f:
        for linha in f:
            partes = linha.rstrip('\n').split('|')
            if partes[0] == 'modulo':
                _, nome, base, fontes, testes, depende = partes
                modulos[nome] = Modulo(nome, base, fontes.split(','), testes, depende.split(','))
            elif partes[0] == 'grupo':
                grupos[partes[1]] = partes[2].split(',')
            elif partes[0] == 'programa':
                _, nome, base, pastas, depende, privados = partes
                programas[nome] = Programa(nome, base, pastas.split(','), depende.split(','), privados.split(','))
    return modulos, grupos, programas


def fechamento(modulos, grupos, programas):
    """Every module each module or program may see: itself and its
    dependencies, transitively."""
    visiveis = {}

    def visitar(nome, caminho):
        if nome in visiveis:
            return visiveis[nome]
        if nome in caminho:
            sys.exit(f'camadas: dependency cycle through {nome}')
        alcance = {nome}
        if nome in modulos:
            diretos = modulos[nome].depende
        elif nome in programas:
            diretos = programas[nome].depende
        else:
            diretos = grupos.get(nome, [])
        for d in diretos:
            if d in modulos or d in grupos:
                alcance |= visitar(d, caminho | {nome})
        visiveis[nome] = alcance
        return alcance

    for nome in list(modulos) + list(grupos) + list(programas):
        visitar(nome, frozenset())
    return {n: v - set(grupos) for n, v in visiveis.items() if n in modulos or n in programas}


class Dono:
    """Which module, and which side of it, a file of the tree belongs to."""

    def __init__(self, modulos, programas):
        self.modulos = modulos
        self.por_pasta = {}
        for m in modulos.values():
            for p in m.fontes:
                self.por_pasta[os.path.normpath(p)] = m.nome
        self.bases = {os.path.normpath(m.base) for m in modulos.values()}
        # Longest folder first, so a program inside another's folder wins.
        self.programas = sorted(((p, prog.nome) for prog in programas.values() for p in prog.pastas),
                                key=lambda par: -len(par[0]))

    def da_fonte(self, arquivo):
        """Owner of a file under some src/ folder of a module (folders are not recursive)."""
        return self.por_pasta.get(os.path.dirname(arquivo))

    def do_publico(self, arquivo):
        """Owner of a public header base/include/<lib>/<rel>/x.hpp: the module
        whose sources are in base/src/<rel>, or the one with a source file of
        the header's name; None for a header of the whole library (no source)."""
        for base in self.bases:
            inc = os.path.join(base, 'include') + os.sep
            if not arquivo.startswith(inc):
                continue
            rel = os.path.relpath(arquivo, inc).split(os.sep)[1:]  # drop <lib>
            pasta = os.path.join(base, 'src', *rel[:-1])
            if len(rel) > 1 or pasta in self.por_pasta:
                return self.por_pasta.get(pasta, '?')
            tronco = os.path.splitext(rel[-1])[0]
            if os.path.join(base, 'src', tronco) in self.por_pasta:
                return self.por_pasta[os.path.join(base, 'src', tronco)]
            for p, nome in self.por_pasta.items():
                if p.startswith(base) and os.path.exists(os.path.join(p, tronco + '.cpp')):
                    return nome
            return None
        return '?'

    def classificar(self, arquivo):
        """(owner, kind): kind is 'publico', 'privado' or 'teste' of a module,
        'comum' for a header of the whole library, 'teste_comum' for the shared
        test helpers, 'programa' for a file of a program, None elsewhere."""
        nome = self.da_fonte(arquivo)
        if nome:
            return nome, 'privado'
        dono = self.do_publico(arquivo)
        if dono != '?':
            return dono, ('publico' if dono else 'comum')
        for m in self.modulos.values():
            if m.testes and arquivo.startswith(os.path.normpath(m.testes) + os.sep):
                return m.nome, 'teste'
        for base in self.bases:
            if arquivo.startswith(os.path.join(base, 'tests', 'comum') + os.sep):
                return None, 'teste_comum'
        for pasta, nome in self.programas:
            if arquivo.startswith(pasta + os.sep):
                return nome, 'programa'
        return None, None


def raizes(modulos):
    """The include roots the build gives the modules and their tests."""
    vistas = []
    for m in modulos.values():
        for sub in ('include', 'src', 'tests'):
            r = os.path.normpath(os.path.join(m.base, sub))
            if os.path.isdir(r) and r not in vistas:
                vistas.append(r)
    return vistas


def resolver(inclusao, aspas, arquivo, vistas):
    candidatas = ([os.path.dirname(arquivo)] if aspas else []) + vistas
    for r in candidatas:
        c = os.path.normpath(os.path.join(r, inclusao))
        if os.path.isfile(c):
            return c
    return None


def fontes_da_arvore(raiz):
    """Every C++ file under the root, outside build trees, hidden folders and
    node_modules."""
    for topo, pastas, nomes in os.walk(raiz):
        if topo != raiz and 'CMakeCache.txt' in nomes:
            pastas[:] = []
            continue
        pastas[:] = sorted(p for p in pastas if not p.startswith('.') and p != 'node_modules')
        for n in sorted(nomes):
            if n.endswith(EXTENSOES):
                yield os.path.normpath(os.path.join(topo, n))


def main():
    args = argparse.ArgumentParser()
    args.add_argument('--raiz', required=True)
    args.add_argument('camadas')
    a = args.parse_args()
    modulos, grupos, programas = ler_camadas(a.camadas)
    visiveis = fechamento(modulos, grupos, programas)
    dono = Dono(modulos, programas)
    vistas = raizes(modulos)
    quebras = []
    usadas = set()
    for arquivo in fontes_da_arvore(os.path.normpath(a.raiz)):
        rel = os.path.relpath(arquivo, a.raiz)
        quem, lado = dono.classificar(arquivo)
        if lado is None:
            quebras.append(f'{rel}: in no module or program, so no layer is checked for it')
            continue
        excecoes = programas[quem].privados if lado == 'programa' else set()
        with open(arquivo, encoding='utf-8', errors='replace') as f:
            for num, linha in enumerate(f, 1):
                m = INCLUDE.match(linha)
                if not m:
                    continue
                alvo = resolver(m.group(2), m.group(1) == '"', arquivo, vistas)
                if alvo is None:
                    continue  # the system's or a library's header
                alvo_quem, alvo_lado = dono.classificar(alvo)
                if alvo_lado == 'privado' and (arquivo, alvo_quem) in excecoes:
                    usadas.add((arquivo, alvo_quem))
                    continue
                motivo = juizo(quem, lado, alvo_quem, alvo_lado, visiveis)
                if motivo:
                    quebras.append(f'{rel}:{num}: includes {os.path.relpath(alvo, a.raiz)}: {motivo}')
    for prog in programas.values():
        for arquivo, modulo in sorted(prog.privados - usadas):
            quebras.append(f'{os.path.relpath(arquivo, a.raiz)}: listed as reaching the private headers of '
                           f'{modulo}, but includes none')
    for q in quebras:
        print(q)
    if quebras:
        print(f'camadas: {len(quebras)} breach(es) of the layers')
        return 1
    print(f'camadas: {len(modulos)} modules and {len(programas)} programs, every include within its layers')
    return 0


def juizo(quem, lado, alvo_quem, alvo_lado, visiveis):
    """Why an include from (quem, lado) of (alvo_quem, alvo_lado) breaks the
    layers, or None when it may stand."""
    if alvo_lado is None or alvo_lado == 'comum':
        return None  # outside the modules, or a header of the whole library
    if alvo_lado == 'programa':
        return None if alvo_quem == quem else f'{quem} ({lado}) includes a file of the program {alvo_quem}'
    if alvo_lado == 'teste_comum':
        return None if lado in ('teste', 'teste_comum') else 'the product includes a test helper'
    if lado == 'comum':
        return f'a header of the whole library includes {alvo_quem} ({alvo_lado})'
    if lado == 'teste_comum':
        return None if alvo_lado == 'publico' else f'a shared test helper includes a {alvo_lado} header of {alvo_quem}'
    if alvo_quem == quem:
        if alvo_lado == 'teste' and lado != 'teste':
            return f'{quem} includes its own test helper'
        if alvo_lado == 'privado' and lado == 'publico':
            return f'a public header of {quem} includes a private one'
        return None
    if alvo_lado == 'teste':
        # A test may build its fixtures with the helpers of a layer below it.
        if lado == 'teste' and alvo_quem in visiveis[quem]:
            return None
        return f'{quem} ({lado}) includes a test helper of {alvo_quem}'
    if alvo_lado == 'privado':
        # A program's deliberate reaches were let through before this.
        excecao = ', and no exception lists it' if lado == 'programa' else ''
        return f'{quem} ({lado}) includes a private header of {alvo_quem}{excecao}'
    if alvo_quem not in visiveis[quem]:
        return f'{quem} ({lado}) includes {alvo_quem}, which it does not depend on'
    return None


if __name__ == '__main__':
    sys.exit(main())
