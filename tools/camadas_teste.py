#!/usr/bin/env python3
"""The include-layer check on a small made-up tree: two modules of one library,
`baixo` below `alto`, and the breaches it must name (and the includes it must let
stand)."""

import os
import subprocess
import sys
import tempfile

CHECAGEM = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'camadas.py')

ARQUIVOS = {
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
}

ESPERADAS = [
    'src/alto/a.cpp:2: includes src/baixo/interno.hpp: alto (privado) includes a private header of baixo',
    'src/baixo/b.cpp:3: includes include/lib/alto/a.hpp: baixo (privado) includes alto, which it does not depend on',
    'tests/alto/a_test.cpp:1: includes src/baixo/interno.hpp: alto (teste) includes a private header of baixo',
    'tests/baixo/b_test.cpp:2: includes tests/alto/ajuda.hpp: baixo (teste) includes a test helper of alto',
]


def main():
    with tempfile.TemporaryDirectory() as raiz:
        for nome, texto in ARQUIVOS.items():
            caminho = os.path.join(raiz, nome)
            os.makedirs(os.path.dirname(caminho), exist_ok=True)
            with open(caminho, 'w', encoding='utf-8') as f:
                f.write(texto)
        camadas = os.path.join(raiz, 'camadas.txt')
        with open(camadas, 'w', encoding='utf-8') as f:
            f.write(f'modulo|baixo|{raiz}|src/baixo|tests/baixo|Externo::Lib\n')
            f.write(f'modulo|alto|{raiz}|src/alto|tests/alto|grupo_baixo\n')
            f.write('grupo|grupo_baixo|baixo\n')
        feito = subprocess.run([sys.executable, CHECAGEM, '--raiz', raiz, camadas],
                               capture_output=True, text=True, check=False)
        achadas = sorted(l for l in feito.stdout.splitlines() if not l.startswith('camadas:'))
        if feito.returncode != 1 or achadas != ESPERADAS:
            print('expected:', *ESPERADAS, 'got (exit %d):' % feito.returncode, feito.stdout, feito.stderr, sep='\n')
            return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
