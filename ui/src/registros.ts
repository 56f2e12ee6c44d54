// The records the program sends to the page, as JSON.

export type TipoCaixa = 'pst' | 'mbox';
export type Situacao = 'integro' | 'reparavel' | 'parcial' | 'sem_conteudo';
export type Nivel = 'info' | 'ok' | 'aviso' | 'erro';
export type Formato = 'pst' | 'mbox' | 'eml';

export interface InfoArquivo {
  caminho: string;
  nome: string;
  tamanho: number;
  tamanho_legivel: string;
  tipo: TipoCaixa;
  extensao: string;
}

export interface Evento {
  hora: string;
  nivel: Nivel;
  etapa: string;
  mensagem: string;
  tecnico?: string;
}

export interface Progresso {
  fase: string;
  feitos: number;
  total: number;
}

export interface Pasta {
  id: string;
  nome: string;
  mensagens: number;
  total: number;
  filhas: Pasta[];
}

export interface Exame {
  tipo: TipoCaixa;
  descricao: string;
  tamanho: number;
  estado: Situacao;
  resumo: string;
  achados: string[];
  pastas: Pasta[];
  mensagens: number;
  danificadas: number;
  ilegiveis: number;
}

export interface ResultadoDiagnostico {
  exame: Exame;
  eventos: Evento[];
}

export interface ResumoMensagem {
  id: number;
  assunto: string;
  de: string;
  data: string;
  anexos: boolean;
  danificada: boolean;
}

export interface Mensagem {
  assunto: string;
  de: string;
  para: string;
  data: string;
  texto: string;
  anexos: string[];
  danificada: boolean;
}

export interface ResultadoSalvar {
  destinos: string[];
  pasta: string;
  relatorio: string;
  salvas: number;
  danificadas: number;
  ilegiveis: number;
  original_intacto: boolean;
  eventos: Evento[];
}

export interface Sobre {
  versao: string;
}

// Page-level state of the diagnosis and of the save.
export type Diag =
  | { estado: 'lendo'; progresso: Progresso | null }
  | { estado: 'ok'; d: ResultadoDiagnostico }
  | { estado: 'erro'; erro: string };

export type Salvo =
  | { estado: 'escolhendo' }
  | { estado: 'salvando'; eventos: Evento[]; progresso: Progresso | null }
  | { estado: 'ok'; feito: ResultadoSalvar; eventos: Evento[] }
  | { estado: 'erro'; erro: string; eventos: Evento[] };

export type Tela = 'caixa' | 'diagnostico' | 'salvar' | 'relatorio';
export const TELAS: readonly Tela[] = ['caixa', 'diagnostico', 'salvar', 'relatorio'];
