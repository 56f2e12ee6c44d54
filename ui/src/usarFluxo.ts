// The page's requests to the program and what it hears from it, turned into
// steps of the flow (fluxo.ts). A reply meant for an earlier choice, or for
// the file before starting again, is dropped instead of landing on the new one.
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { estadoInicial, reduzir, type Acao, type EstadoPagina } from './fluxo';
import { aplicarIdioma, idiomaInicial } from './idioma';
import { programa, textoDoErro } from './ponte';
import type { Formato, InfoArquivo, ResultadoDiagnostico, ResultadoSalvar } from './registros';
import { criarVez } from './vez';

export interface Pedidos {
  escolher(caminho: string | null | undefined): void;
  tirar(): void;
  diagnosticar(): void;
  recomecar(): void;
  irParaSalvar(): void;
  voltar(): void;
  salvar(destino: Formato, dividir: string | null): void;
  verRelatorio(): void;
  trocarIdioma(codigo: string): void;
  trocarModo(tecnico: boolean): void;
  // Starts hearing the program and the window, once, at load; gives back
  // the function that stops.
  ouvir(): () => void;
}

export function criarPedidos(despachar: (a: Acao) => void, ler: () => EstadoPagina): Pedidos {
  const escolha = criarVez();
  const caixa = criarVez();
  const escolher = (caminho: string | null | undefined) => {
    if (!caminho) return;
    const minha = escolha.nova();
    despachar({ tipo: 'escolhendo' });
    programa.examinar(caminho).then(
      minha((item: InfoArquivo) => despachar({ tipo: 'escolhido', item })),
      minha((e: unknown) => despachar({ tipo: 'escolha-falhou', erro: textoDoErro(e) })),
    );
  };
  return {
    escolher,
    tirar: () => despachar({ tipo: 'tirar' }),
    diagnosticar: () => {
      const item = ler().item;
      if (!item) return;
      const minha = caixa.nova();
      despachar({ tipo: 'diagnosticar' });
      programa.diagnosticar(item.caminho).then(
        minha((d: ResultadoDiagnostico) => despachar({ tipo: 'diagnosticado', d })),
        minha((e: unknown) => despachar({ tipo: 'diagnostico-falhou', erro: textoDoErro(e) })),
      );
    },
    recomecar: () => {
      programa.fechar();
      caixa.encerrar();
      despachar({ tipo: 'recomecar' });
    },
    irParaSalvar: () => despachar({ tipo: 'ir-salvar' }),
    voltar: () => despachar({ tipo: 'voltar' }),
    salvar: (destino, dividir) => {
      const minha = caixa.atual();
      despachar({ tipo: 'salvar' });
      programa.salvar(destino, dividir).then(
        minha((feito: ResultadoSalvar) => despachar({ tipo: 'salvo', feito })),
        minha((e: unknown) => despachar({ tipo: 'salvar-falhou', erro: textoDoErro(e) })),
      );
    },
    verRelatorio: () => despachar({ tipo: 'ver-relatorio' }),
    trocarIdioma: (codigo) => {
      aplicarIdioma(codigo, true);
      despachar({ tipo: 'idioma', codigo });
      programa.definirIdioma(codigo);
    },
    trocarModo: (tecnico) => despachar({ tipo: 'modo', tecnico }),
    ouvir: () => {
      programa.definirIdioma(ler().idioma);
      programa.sobre().then((sobre) => despachar({ tipo: 'sobre', sobre }), () => undefined);
      const pararProgresso = programa.ouvirProgresso((p) => despachar({ tipo: 'progresso', p }));
      const pararDiario = programa.ouvirDiario((e) => despachar({ tipo: 'diario', e }));
      const pararArrasto = programa.ouvirArrasto((a) => {
        // Files dropped on any screen but the first are not taken.
        if (ler().tela !== 'caixa') return;
        despachar({ tipo: 'arrasto', sobre: a.tipo === 'enter' || a.tipo === 'over' });
        if (a.tipo === 'drop') escolher(a.caminhos[0]);
      });
      const aoEscolher = (ev: Event) => escolher((ev as CustomEvent<string>).detail);
      window.addEventListener('quorix-escolher', aoEscolher);
      return () => {
        pararProgresso();
        pararDiario();
        pararArrasto();
        window.removeEventListener('quorix-escolher', aoEscolher);
      };
    },
  };
}

// The flow of the page's root: its state, and the requests that move it.
export function usarFluxo(): [EstadoPagina, Pedidos] {
  const loja = useRef<EstadoPagina | null>(null);
  const [estado, setEstado] = useState<EstadoPagina>(() => {
    const codigo = idiomaInicial();
    aplicarIdioma(codigo, false);
    return (loja.current = estadoInicial(codigo));
  });
  // The state changes at once, so a request made right after a step sees it.
  const pedidos = useMemo(
    () =>
      criarPedidos(
        (a) => {
          loja.current = reduzir(loja.current!, a);
          setEstado(loja.current);
        },
        () => loja.current!,
      ),
    [],
  );
  useEffect(() => pedidos.ouvir(), [pedidos]);
  return [estado, pedidos];
}
