// The bridge of the program's window: the frozen `window.__quorix` that the
// window injects before any page script runs.
import type { AcaoJanela, Arrasto, OpcoesDialogo, Ponte } from './ponte';

interface Quorix {
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(nome: string, fn: (carga: unknown) => void): () => void;
}

const COMANDO_JANELA: Record<AcaoJanela, string> = {
  minimizar: 'plugin:window|minimize',
  maximizar: 'plugin:window|toggle_maximize',
  fechar: 'plugin:window|close',
};

interface CargaArrasto { tipo?: string; caminhos?: unknown }

function traduzirArrasto(c: CargaArrasto): Arrasto | null {
  switch (c?.tipo) {
    case 'entrar': return { tipo: 'enter' };
    case 'mover': return { tipo: 'over' };
    case 'sair': return { tipo: 'leave' };
    case 'soltar': {
      const caminhos = Array.isArray(c.caminhos) ? c.caminhos.filter((x): x is string => typeof x === 'string') : [];
      return { tipo: 'drop', caminhos };
    }
    default: return null;
  }
}

export function criarPonteJanela(): Ponte {
  const q = (window as unknown as { __quorix: Quorix }).__quorix;
  return {
    invocar: (cmd, args) => q.invoke(cmd, args ?? {}),
    ouvir: (evento, fn) => q.listen(evento, fn),
    janela: async (acao) => {
      await q.invoke(COMANDO_JANELA[acao], {});
    },
    abrirDialogo: (opcoes: OpcoesDialogo) => q.invoke('plugin:dialog|open', { options: opcoes }),
    ouvirArrasto: (fn) => q.listen('arrasto', (c) => {
      const a = traduzirArrasto(c as CargaArrasto);
      if (a) fn(a);
    }),
  };
}
