#!/usr/bin/env python3
"""Runs the end-to-end scenarios against the real window.

Each scenario is a function named cenario_* in a file of cenarios/; it gets a
fresh program (a new driver, a new session, a new website-data folder) as a
`Sessao` and fails by raising. A scenario may declare, as attributes of the
function, `ambiente` (extra environment of the program, or a function that
gives it, called just before the program starts) and `argumentos` (extra
program arguments). Prints one line per scenario and a closing
"N passed, M failed"; exits 1 on any failure."""

import argparse
import glob
import importlib.util
import os
import sys
import tempfile
import time
import traceback

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, AQUI)

from webdriver import Sessao  # noqa: E402


def carregar(arquivo):
    nome = "cenarios_" + os.path.splitext(os.path.basename(arquivo))[0]
    especificacao = importlib.util.spec_from_file_location(nome, arquivo)
    modulo = importlib.util.module_from_spec(especificacao)
    especificacao.loader.exec_module(modulo)
    return [(f"{os.path.basename(arquivo)}::{n}", getattr(modulo, n)) for n in dir(modulo) if n.startswith("cenario_")]


def main():
    argumentos = argparse.ArgumentParser()
    argumentos.add_argument("--programa", required=True)
    argumentos.add_argument("--fonte-arrasto", default="")
    argumentos.add_argument("-k", dest="filtro", default="", help="run only scenarios whose name holds this")
    argumentos.add_argument("arquivos", nargs="*", help="scenario files (default: cenarios/*.py)")
    opcoes = argumentos.parse_args()

    arquivos = opcoes.arquivos or sorted(glob.glob(os.path.join(AQUI, "cenarios", "*.py")))
    cenarios = []
    for arquivo in arquivos:
        if not os.path.exists(arquivo):
            arquivo = os.path.join(AQUI, arquivo)
        cenarios += carregar(arquivo)
    cenarios = [(n, f) for n, f in cenarios if opcoes.filtro in n]

    pasta_log = tempfile.mkdtemp(prefix="quorix-e2e-")
    passaram = falharam = 0
    for nome, funcao in cenarios:
        inicio = time.monotonic()
        sessao = None
        try:
            ambiente = getattr(funcao, "ambiente", None)
            sessao = Sessao(
                os.path.abspath(opcoes.programa),
                pasta_log,
                getattr(funcao, "argumentos", ()),
                ambiente() if callable(ambiente) else ambiente,
            )
            sessao.fonte_arrasto = os.path.abspath(opcoes.fonte_arrasto) if opcoes.fonte_arrasto else ""
            funcao(sessao)
            passaram += 1
            print(f"PASS {nome} ({time.monotonic() - inicio:.1f}s)", flush=True)
        except Exception:  # noqa: BLE001 - every failure is reported the same way
            falharam += 1
            print(f"FAIL {nome} ({time.monotonic() - inicio:.1f}s)", flush=True)
            print(traceback.format_exc(), flush=True)
            if sessao is not None:
                print("--- driver log ---\n" + sessao.driver.ler_log(), flush=True)
        finally:
            if sessao is not None:
                sessao.fechar()
    print(f"{passaram} passed, {falharam} failed")
    return 1 if falharam or not cenarios else 0


if __name__ == "__main__":
    sys.exit(main())
