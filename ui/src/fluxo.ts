// The page's flow as one state and the steps that change it: which screen
// shows, the chosen file, the diagnosis, the save, the mode and what the
// program told about itself. Nothing here talks to the program or draws;
// `usarFluxo` asks the program and feeds its answers in as steps.
import type { Diag, Evento, InfoArquivo, Progresso, ResultadoDiagnostico, ResultadoSalvar, Salvo, Sobre, Tela } from './registros';
import { eventosDe } from './regras';

export interface EstadoPagina {
  idioma: string;
  tela: Tela;
  item: InfoArquivo | null;
  erroEscolha: string | null;
  diag: Diag | null;
  salvo: Salvo;
  tecnico: boolean;
  // Files are dragged over the window while the first screen shows.
  arrastando: boolean;
  sobre: Sobre | null;
}

export type Acao =
  | { tipo: 'idioma'; codigo: string }
  | { tipo: 'modo'; tecnico: boolean }
  | { tipo: 'sobre'; sobre: Sobre }
  | { tipo: 'escolhendo' }
  | { tipo: 'escolhido'; item: InfoArquivo }
  | { tipo: 'escolha-falhou'; erro: string }
  | { tipo: 'tirar' }
  | { tipo: 'arrasto'; sobre: boolean }
  | { tipo: 'diagnosticar' }
  | { tipo: 'diagnosticado'; d: ResultadoDiagnostico }
  | { tipo: 'diagnostico-falhou'; erro: string }
  | { tipo: 'progresso'; p: Progresso }
  | { tipo: 'diario'; e: Evento }
  | { tipo: 'recomecar' }
  | { tipo: 'ir-salvar' }
  | { tipo: 'voltar' }
  | { tipo: 'salvar' }
  | { tipo: 'salvo'; feito: ResultadoSalvar }
  | { tipo: 'salvar-falhou'; erro: string }
  | { tipo: 'ver-relatorio' };

export const ESCOLHENDO: Salvo = { estado: 'escolhendo' };

export function estadoInicial(idioma: string): EstadoPagina {
  return {
    idioma,
    tela: 'caixa',
    item: null,
    erroEscolha: null,
    diag: null,
    salvo: ESCOLHENDO,
    tecnico: false,
    arrastando: false,
    sobre: null,
  };
}

// An MBOX is scanned (bytes), a PST checked message by message: both are
// the diagnosis's; every other phase is the save's. Each is taken only
// while its job runs.
function comProgresso(s: EstadoPagina, p: Progresso): EstadoPagina {
  if (p.fase === 'diagnostico' || p.fase === 'varredura') {
    return s.diag?.estado === 'lendo' ? { ...s, diag: { estado: 'lendo', progresso: p } } : s;
  }
  return s.salvo.estado === 'salvando' ? { ...s, salvo: { ...s.salvo, progresso: p } } : s;
}

// The steps of the choice and of the diagnosis (screens 1 and 2).
function escolhaEDiagnostico(s: EstadoPagina, a: Acao): EstadoPagina {
  switch (a.tipo) {
    case 'escolhendo':
      return { ...s, erroEscolha: null };
    case 'escolhido':
      return { ...s, item: a.item };
    case 'escolha-falhou':
      return { ...s, item: null, erroEscolha: a.erro };
    case 'tirar':
      return { ...s, item: null };
    case 'arrasto':
      return s.tela === 'caixa' ? { ...s, arrastando: a.sobre } : s;
    case 'diagnosticar':
      if (!s.item) return s;
      return { ...s, tela: 'diagnostico', arrastando: false, diag: { estado: 'lendo', progresso: null } };
    case 'diagnosticado':
      return s.diag ? { ...s, diag: { estado: 'ok', d: a.d } } : s;
    case 'diagnostico-falhou':
      return s.diag ? { ...s, diag: { estado: 'erro', erro: a.erro } } : s;
    default:
      return s;
  }
}

// The steps of the save and of the report (screens 3 and 4).
function salvarERelatorio(s: EstadoPagina, a: Acao): EstadoPagina {
  switch (a.tipo) {
    case 'ir-salvar':
      return s.diag?.estado === 'ok' ? { ...s, tela: 'salvar', salvo: ESCOLHENDO } : s;
    case 'voltar':
      return s.salvo.estado === 'escolhendo' ? { ...s, tela: 'diagnostico' } : s;
    case 'salvar':
      return { ...s, salvo: { estado: 'salvando', eventos: [], progresso: null } };
    // The journal gathered while it ran stays with the result.
    case 'salvo':
      return { ...s, salvo: { estado: 'ok', feito: a.feito, eventos: eventosDe(s.salvo).slice() } };
    case 'salvar-falhou':
      return { ...s, salvo: { estado: 'erro', erro: a.erro, eventos: eventosDe(s.salvo).slice() } };
    case 'ver-relatorio':
      return s.salvo.estado === 'ok' || s.salvo.estado === 'erro' ? { ...s, tela: 'relatorio' } : s;
    default:
      return s;
  }
}

export function reduzir(s: EstadoPagina, a: Acao): EstadoPagina {
  switch (a.tipo) {
    case 'idioma':
      return { ...s, idioma: a.codigo };
    case 'modo':
      return { ...s, tecnico: a.tecnico };
    case 'sobre':
      return { ...s, sobre: a.sobre };
    case 'progresso':
      return comProgresso(s, a.p);
    case 'diario':
      return s.salvo.estado === 'salvando' ? { ...s, salvo: { ...s.salvo, eventos: [...s.salvo.eventos, a.e] } } : s;
    // Starting again forgets the file, the diagnosis and the save.
    case 'recomecar':
      return { ...s, tela: 'caixa', item: null, diag: null, salvo: ESCOLHENDO };
    default:
      return salvarERelatorio(escolhaEDiagnostico(s, a), a);
  }
}
