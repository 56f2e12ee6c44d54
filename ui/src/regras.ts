// The page's rules, apart from drawing: percentages, stages, the split
// argument and its check, the initial folder, the folder count.
import type { Evento, Exame, Formato, Pasta, Progresso, Salvo } from './registros';

export const POR_PAGINA = 200;

export function percentual(p: Progresso | null): number {
  return p ? (p.feitos / Math.max(1, p.total)) * 100 : 0;
}

// Tasks of the saving view, in order, with their journal stage.
export const TAREFAS = [
  { etapa: 'início', texto: 'tarefa-inicio', licao: 'licao-inicio' },
  { etapa: 'gravação', texto: 'tarefa-gravacao', licao: 'licao-gravacao' },
  { etapa: 'fim', texto: 'tarefa-fim', licao: 'licao-fim' },
] as const;

// The highest task (1..3) whose stage some entry carries; 0 when none.
export function etapaAlcancada(eventos: readonly Evento[]): number {
  let alto = 0;
  for (const e of eventos) {
    const i = TAREFAS.findIndex((t) => t.etapa === e.etapa);
    if (i + 1 > alto) alto = i + 1;
  }
  return alto;
}

export function eventosDe(s: Salvo): readonly Evento[] {
  return s.estado === 'escolhendo' ? [] : s.eventos;
}

export function percentualGravacao(s: Salvo): number {
  if (s.estado === 'ok') return 100;
  if (s.estado === 'salvando' && s.progresso) return Math.min(98, percentual(s.progresso));
  return etapaAlcancada(eventosDe(s)) > 0 ? 4 : 0;
}

export type EstadoTarefa = 'feita' | 'andando' | 'falhou' | 'afazer';

// The task a failed save stopped at. The original is checked again after
// every save, failed or not, so entries of the last stage do not mean the
// messages were written: a failure past the start is the writing's.
export function tarefaQueFalhou(eventos: readonly Evento[]): number {
  return Math.min(Math.max(etapaAlcancada(eventos), 1), 2);
}

// `n` counts from 1. A task is done only when the save went past it.
export function estadoTarefa(n: number, s: Salvo): EstadoTarefa {
  if (s.estado === 'ok') return 'feita';
  if (s.estado === 'erro') {
    const falhou = tarefaQueFalhou(s.eventos);
    return n < falhou ? 'feita' : n === falhou ? 'falhou' : 'afazer';
  }
  const alcancada = etapaAlcancada(eventosDe(s));
  if (n < alcancada) return 'feita';
  if (n === alcancada && s.estado === 'salvando') return 'andando';
  return 'afazer';
}

// Heading id and paragraph of the lesson card (the paragraph is either a
// text to show as it is or an id to look up).
export function licao(s: Salvo): { titulo: string; texto: string; textoEId: boolean } {
  if (s.estado === 'erro') return { titulo: 'salvando-falhou', texto: s.erro, textoEId: false };
  const eventos = eventosDe(s);
  for (let i = eventos.length - 1; i >= 0; i--) {
    const e = eventos[i];
    if (e.mensagem) {
      const tarefa = TAREFAS.find((t) => t.etapa === e.etapa);
      return { titulo: tarefa ? tarefa.licao : 'licao-trabalhando', texto: e.mensagem, textoEId: false };
    }
  }
  return { titulo: 'licao-preparando', texto: 'licao-abrindo', textoEId: true };
}

export type Divisao = 'nao' | 'ano' | 'tamanho';

export function valorDividir(formato: Formato, divisao: Divisao, tamanho: string): string | null {
  if (formato !== 'pst' || divisao === 'nao') return null;
  return divisao === 'ano' ? 'ano' : tamanho;
}

// The page's plain text-to-number reading: blanks around are fine, an
// empty text is 0, anything else that is not a number fails.
export function tamanhoValido(texto: string): boolean {
  const n = Number(texto.replace(',', '.'));
  return Number.isFinite(n) && n >= 0.1;
}

export function podeSalvar(formato: Formato, divisao: Divisao, tamanho: string): boolean {
  return formato !== 'pst' || divisao !== 'tamanho' || tamanhoValido(tamanho);
}

// Whether the diagnosis found mail to save. The verdict decides, so a file
// called empty never offers a save, whatever count came with it (what was
// found may still be looked at in the preview).
export function temCorreio(exame: Exame): boolean {
  return exame.estado !== 'sem_conteudo' && exame.mensagens > 0;
}

export function pastaInicial(pastas: readonly Pasta[]): Pasta | null {
  const achar = (lista: readonly Pasta[]): Pasta | null => {
    for (const p of lista) {
      if (p.mensagens > 0) return p;
      const f = achar(p.filhas);
      if (f) return f;
    }
    return null;
  };
  return achar(pastas) ?? pastas[0] ?? null;
}

export function pastasComMensagens(pastas: readonly Pasta[]): number {
  return pastas.reduce((n, p) => n + (p.mensagens > 0 ? 1 : 0) + pastasComMensagens(p.filhas), 0);
}

const ROTULO_ETAPA: Record<string, string> = {
  'início': 'etapa-inicio',
  leitura: 'etapa-leitura',
  'gravação': 'etapa-gravacao',
  fim: 'etapa-fim',
};

// Catalogue id of a stage, or null when the stage is shown as it came.
export function idDaEtapa(etapa: string): string | null {
  return ROTULO_ETAPA[etapa] ?? null;
}

export function ultimoComponente(caminho: string): string {
  const partes = caminho.split(/[\\/]/);
  return partes[partes.length - 1] ?? caminho;
}

export function temPst(destinos: readonly string[]): boolean {
  return destinos.some((d) => d.toLowerCase().endsWith('.pst'));
}

export function rotuloTipo(tipo: string, extensao: string): string {
  if (tipo === 'mbox') return 'caixa-tipo-mbox';
  return extensao === 'ost' ? 'caixa-tipo-ost' : 'caixa-tipo-pst';
}
