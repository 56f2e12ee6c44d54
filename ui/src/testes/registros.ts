// Small records for the tests, filled with what a test does not care about.
import type { Exame, InfoArquivo, Pasta, ResultadoDiagnostico, ResultadoSalvar, ResumoMensagem } from '../registros';

export const pasta = (id: string, mensagens: number, filhas: Pasta[] = [], nome = id): Pasta => ({
  id, nome, mensagens, total: mensagens + filhas.reduce((n, f) => n + f.total, 0), filhas,
});

export const info = (o: Partial<InfoArquivo> = {}): InfoArquivo => ({
  caminho: '/caixas/ana.pst', nome: 'ana.pst', tamanho: 2048, tamanho_legivel: '2,0 KB', tipo: 'pst', extensao: 'pst', ...o,
});

export const diagnostico = (o: Partial<Exame> = {}): ResultadoDiagnostico => ({
  exame: {
    tipo: 'pst', descricao: 'PST Unicode', tamanho: 2048, estado: 'integro', resumo: '', achados: [],
    pastas: [pasta('entrada', 3)], mensagens: 3, danificadas: 0, ilegiveis: 0, ...o,
  },
  eventos: [],
});

export const resumos = (inicio: number, n: number, o: Partial<ResumoMensagem> = {}): ResumoMensagem[] =>
  Array.from({ length: n }, (_, i) => ({
    id: inicio + i, assunto: `Assunto ${inicio + i}`, de: 'beatriz@exemplo.com', data: '2024-05-17 10:42:00',
    anexos: false, danificada: false, ...o,
  }));

export const resultadoSalvar = (o: Partial<ResultadoSalvar> = {}): ResultadoSalvar => ({
  destinos: ['/caixas/Reparados/ana.pst'], pasta: '/caixas/Reparados', relatorio: '/caixas/Reparados/relatorio.txt',
  salvas: 3, danificadas: 0, ilegiveis: 0, original_intacto: true, eventos: [], ...o,
});
