#!/usr/bin/env python3
"""The include-layer check on small made-up trees, and the breaches it must
name (and the includes it must let stand).

The first tree has two modules of one library, `baixo` below `alto`. The second
is laid out as this repository is: engine modules under libs/, the app above
them, and the programs around them (the window, the tools, the benchmarks, the
fuzz targets), each with its DEPENDE and its listed exceptions."""

import os
import subprocess
import sys
import tempfile

CHECAGEM = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'camadas.py')

MODULOS = {
    'arquivos': {
        'include/lib/baixo/b.hpp': '#include <vector>\n#include "lib/geral.hpp"\n',
        'include/lib/alto/a.hpp': '#include "lib/baixo/b.hpp"\n',
        'include/lib/geral.hpp': '',
        'src/baixo/b.cpp': '#include "lib/baixo/b.hpp"\n#include "interno.hpp"\n#include "lib/alto/a.hpp"\n',
        'src/baixo/interno.hpp': '',
        'src/alto/a.cpp': '#include "lib/alto/a.hpp"\n#include "baixo/interno.hpp"\n',
        'tests/comum/apoio.hpp': '#include "lib/alto/a.hpp"\n',
        'tests/baixo/b_test.cpp': '#include "comum/apoio.hpp"\n#include "alto/ajuda.hpp"\n',
        'tests/alto/ajuda.hpp': '',
        'tests/alto/a_test.cpp': '#include "baixo/interno.hpp"\n#include "comum/apoio.hpp"\n',
    },
    'camadas': [
        'modulo|baixo|{raiz}|src/baixo|tests/baixo|Externo::Lib',
        'modulo|alto|{raiz}|src/alto|tests/alto|grupo_baixo',
        'grupo|grupo_baixo|baixo',
    ],
    'esperadas': [
        'src/alto/a.cpp:2: includes src/baixo/interno.hpp: alto (privado) includes a private header of baixo',
        'src/baixo/b.cpp:3: includes include/lib/alto/a.hpp: baixo (privado) includes alto, which it does not depend on',
        'tests/alto/a_test.cpp:1: includes src/baixo/interno.hpp: alto (teste) includes a private header of baixo',
        'tests/baixo/b_test.cpp:2: includes tests/alto/ajuda.hpp: baixo (teste) includes a test helper of alto',
    ],
}

NDB_PRIVADO = 'libs/correio/src/pst/ndb/entradas.hpp'

PROGRAMAS = {
    'arquivos': {
        'libs/correio/include/correio/pst/ndb/ndb.hpp': '',
        NDB_PRIVADO: '',
        'libs/correio/src/pst/ndb/ndb.cpp': ('#include "correio/pst/ndb/ndb.hpp"\n#include "entradas.hpp"\n'
                                             '#include "../../../../../bench/comum.hpp"\n'),
        'libs/correio/fuzz/ndb.cpp': ('#include "correio/pst/ndb/ndb.hpp"\n#include "../src/pst/ndb/entradas.hpp"\n'
                                      '#include "comum/apoio.hpp"\n'),
        'libs/correio/tests/comum/apoio.hpp': '#include "correio/pst/ndb/ndb.hpp"\n',
        'tools/fuzz/repetir.cpp': '#include <vector>\n',
        'apps/mail-app/include/app/janela.hpp': '#include "correio/pst/ndb/ndb.hpp"\n',
        'apps/mail-app/src/janela.cpp': '#include <app/janela.hpp>\n',
        # The window sees the engine's public headers through the app, never a
        # private one, however the path is spelled.
        'apps/mail-app/janela/janela.hpp': '#include <app/janela.hpp>\n',
        'apps/mail-app/janela/fila.cpp': ('#include "janela.hpp"\n#include <correio/pst/ndb/ndb.hpp>\n'
                                          '#include "../../../' + NDB_PRIVADO + '"\n'),
        'tools/quorix-cli/main.cpp': '#include <app/janela.hpp>\n#include "../../apps/mail-app/janela/janela.hpp"\n',
        'tools/quorix-modelo/main.cpp': '#include "correio/pst/ndb/ndb.hpp"\n#include <app/janela.hpp>\n',
        'bench/comum.hpp': '',
        'bench/gerar.cpp': '#include "comum.hpp"\n#include "pst/ndb/entradas.hpp"\n',
        'bench/ler.cpp': '#include "comum.hpp"\n#include "pst/ndb/entradas.hpp"\n',
        'bench/velho.cpp': '#include "correio/pst/ndb/ndb.hpp"\n',
        'extras/solto.cpp': '',
        # Not part of the tree: a build folder and the page's packages.
        'build/teste/CMakeCache.txt': '',
        'build/teste/gerado.cpp': '#include "../../' + NDB_PRIVADO + '"\n',
        'ui/node_modules/pacote/x.h': '#include "../../../' + NDB_PRIVADO + '"\n',
    },
    'camadas': [
        'modulo|correio_ndb|{raiz}/libs/correio|src/pst/ndb||',
        'grupo|correio|correio_ndb',
        'modulo|mail_app|{raiz}/apps/mail-app|src||correio',
        'programa|janela|{raiz}/apps/mail-app/janela|.|mail_app|',
        'programa|quorix-cli|{raiz}/tools|quorix-cli|mail_app|',
        'programa|quorix-modelo|{raiz}/tools|quorix-modelo|correio_ndb|',
        'programa|bench|{raiz}/bench|.|correio|gerar.cpp:correio_ndb,velho.cpp:correio_ndb',
        'programa|fuzz|{raiz}/libs/correio|fuzz,{raiz}/tools/fuzz|correio|',
    ],
    'esperadas': [
        'apps/mail-app/janela/fila.cpp:3: includes ' + NDB_PRIVADO +
        ': janela (programa) includes a private header of correio_ndb, and no exception lists it',
        'bench/ler.cpp:2: includes ' + NDB_PRIVADO +
        ': bench (programa) includes a private header of correio_ndb, and no exception lists it',
        'bench/velho.cpp: listed as reaching the private headers of correio_ndb, but includes none',
        'extras/solto.cpp: in no module or program, so no layer is checked for it',
        'libs/correio/fuzz/ndb.cpp:2: includes ' + NDB_PRIVADO +
        ': fuzz (programa) includes a private header of correio_ndb, and no exception lists it',
        'libs/correio/fuzz/ndb.cpp:3: includes libs/correio/tests/comum/apoio.hpp: the product includes a test helper',
        'libs/correio/src/pst/ndb/ndb.cpp:3: includes bench/comum.hpp: '
        'correio_ndb (privado) includes a file of the program bench',
        'tools/quorix-cli/main.cpp:2: includes apps/mail-app/janela/janela.hpp: '
        'quorix-cli (programa) includes a file of the program janela',
        'tools/quorix-modelo/main.cpp:2: includes apps/mail-app/include/app/janela.hpp: '
        'quorix-modelo (programa) includes mail_app, which it does not depend on',
    ],
}


def conferir(nome, caso):
    with tempfile.TemporaryDirectory() as raiz:
        for arquivo, texto in caso['arquivos'].items():
            caminho = os.path.join(raiz, arquivo)
            os.makedirs(os.path.dirname(caminho), exist_ok=True)
            with open(caminho, 'w', encoding='utf-8') as f:
                f.write(texto)
        camadas = os.path.join(raiz, 'camadas.txt')
        with open(camadas, 'w', encoding='utf-8') as f:
            for linha in caso['camadas']:
                f.write(linha.format(raiz=raiz) + '\n')
        feito = subprocess.run([sys.executable, CHECAGEM, '--raiz', raiz, camadas],
                               capture_output=True, text=True, check=False)
        achadas = sorted(l for l in feito.stdout.splitlines() if not l.startswith('camadas:'))
        esperadas = sorted(caso['esperadas'])
        if feito.returncode != 1 or achadas != esperadas:
            print(f'{nome}: expected:', *esperadas, 'got (exit %d):' % feito.returncode, feito.stdout, feito.stderr,
                  sep='\n')
            return False
    return True


def main():
    certos = [conferir(nome, caso) for nome, caso in (('modulos', MODULOS), ('programas', PROGRAMAS))]
    return 0 if all(certos) else 1


if __name__ == '__main__':
    sys.exit(main())
