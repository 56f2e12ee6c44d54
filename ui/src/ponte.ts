// The one door between the page and the program. Every command, event,
// window button, file dialog and drop notification goes through here, so
// the screens never know whether they talk to the shell or to the sample.
import type {
  Evento, InfoArquivo, Mensagem, Progresso, ResultadoDiagnostico,
  ResultadoSalvar, ResumoMensagem, Sobre, Formato,
} from './registros';
import { criarPonteJanela } from './ponte-janela';

export type AcaoJanela = 'minimizar' | 'maximizar' | 'fechar';

export interface FiltroDialogo { name: string; extensions: string[] }
export interface OpcoesDialogo {
  multiple: false;
  directory: false;
  title: string;
  filters: FiltroDialogo[];
}

export type Arrasto =
  | { tipo: 'enter' | 'over' | 'leave' }
  | { tipo: 'drop'; caminhos: string[] };

export interface Ponte {
  invocar(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  ouvir(evento: string, fn: (carga: unknown) => void): () => void;
  janela(acao: AcaoJanela): Promise<void>;
  abrirDialogo(opcoes: OpcoesDialogo): Promise<unknown>;
  ouvirArrasto(fn: (a: Arrasto) => void): () => void;
}

// The attribute that makes an element a window drag region for the shell.
export const ATRIBUTO_ARRASTO = 'data-quorix-arrasto';

let atual: Promise<Ponte> | null = null;

export function dentroDaJanela(): boolean {
  return typeof window !== 'undefined' && !!(window as unknown as { __quorix?: unknown }).__quorix;
}

// Decided once, at the first call: the shell's bridge when it is there,
// otherwise the sample backend, fetched only then.
function ponte(): Promise<Ponte> {
  if (!atual) {
    atual = dentroDaJanela()
      ? Promise.resolve(criarPonteJanela())
      : import('./amostra').then((m) => m.criarAmostra());
  }
  return atual;
}

// Lets the tests put their own bridge in place.
export function usarPonte(p: Ponte | null): void {
  atual = p ? Promise.resolve(p) : null;
}

export function textoDoErro(e: unknown): string {
  if (typeof e === 'string') return e;
  if (e instanceof Error) return e.message;
  return JSON.stringify(e) ?? String(e);
}

async function invocar<T>(cmd: string, args?: Record<string, unknown>): Promise<T> {
  const p = await ponte();
  try {
    return (await p.invocar(cmd, args)) as T;
  } catch (e) {
    throw textoDoErro(e);
  }
}

function semEsperar(cmd: string, args?: Record<string, unknown>): void {
  invocar(cmd, args).catch(() => undefined);
}

function assinar(montar: (p: Ponte) => () => void): () => void {
  let parar: (() => void) | null = null;
  let parado = false;
  ponte().then((p) => {
    if (!parado) parar = montar(p);
  }).catch(() => undefined);
  return () => {
    parado = true;
    parar?.();
  };
}

export const programa = {
  examinar: (caminho: string) => invocar<InfoArquivo>('examinar', { caminho }),
  diagnosticar: (caminho: string) => invocar<ResultadoDiagnostico>('diagnosticar', { caminho }),
  previa: (pasta: string, inicio: number, quantas: number) =>
    invocar<ResumoMensagem[]>('previa', { pasta, inicio, quantas }),
  ler: (id: number) => invocar<Mensagem>('ler', { id }),
  salvar: (destino: Formato, dividir: string | null) =>
    invocar<ResultadoSalvar>('salvar', { destino, dividir }),
  fechar: () => semEsperar('fechar'),
  // The report tells the user when the system could not open a path.
  abrir: (caminho: string) => invocar<unknown>('abrir', { caminho }),
  mostrar: (caminho: string) => invocar<unknown>('mostrar', { caminho }),
  sobre: () => invocar<Sobre>('sobre'),
  definirIdioma: (codigo: string) => semEsperar('definir_idioma', { codigo }),
  ouvirDiario: (fn: (e: Evento) => void) => assinar((p) => p.ouvir('diario', (c) => fn(c as Evento))),
  ouvirProgresso: (fn: (e: Progresso) => void) => assinar((p) => p.ouvir('progresso', (c) => fn(c as Progresso))),
  ouvirArrasto: (fn: (a: Arrasto) => void) => assinar((p) => p.ouvirArrasto(fn)),
  janela: (acao: AcaoJanela) => {
    ponte().then((p) => p.janela(acao)).catch(() => undefined);
  },
  // A text reply is the chosen path; anything else, or a failure, is no choice.
  escolherArquivo: async (opcoes: OpcoesDialogo): Promise<string | null> => {
    try {
      const r = await (await ponte()).abrirDialogo(opcoes);
      return typeof r === 'string' && r !== '' ? r : null;
    } catch {
      return null;
    }
  },
};
