// A made-up backend for working on the page's look in a plain browser.
// It is fetched only when the page runs outside the program's window.
import { traduzirEm, normalizarIdioma } from './idioma';
import type { Arrasto, Ponte } from './ponte';
import type {
  Evento, InfoArquivo, Mensagem, Pasta, ResultadoDiagnostico, ResultadoSalvar, ResumoMensagem,
} from './registros';

type Ouvinte = (carga: unknown) => void;

const esperar = (ms: number) => new Promise((r) => setTimeout(r, ms));

export function criarAmostra(): Ponte {
  let idioma = 'pt-BR';
  const tr = (id: string) => traduzirEm(idioma, id);
  const ouvintes = new Map<string, Set<Ouvinte>>();
  const emitir = (nome: string, carga: unknown) => ouvintes.get(nome)?.forEach((f) => f(carga));
  const total = 1234;

  const pastas = (): Pasta[] => [
    {
      id: 'raiz', nome: tr('amostra-raiz'), mensagens: 0, total,
      filhas: [
        { id: 'entrada', nome: tr('amostra-entrada'), mensagens: 450, total: 1014, filhas: [
          { id: 'projetos', nome: tr('amostra-projetos'), mensagens: 564, total: 564, filhas: [] },
        ] },
        { id: 'enviados', nome: tr('amostra-enviados'), mensagens: 220, total: 220, filhas: [] },
        { id: 'arquivo', nome: tr('amostra-arquivo'), mensagens: 0, total: 0, filhas: [] },
      ],
    },
  ];

  const resumo = (id: number): ResumoMensagem => ({
    id,
    assunto: tr(`amostra-assunto-${(id % 4) + 1}`),
    de: tr(`amostra-pessoa-${(id % 3) + 1}`),
    data: `2024-05-${String((id % 28) + 1).padStart(2, '0')} 10:42:00`,
    anexos: id % 3 === 0,
    danificada: id % 17 === 5,
  });

  const evento = (etapa: string, id: string, nivel: Evento['nivel'] = 'info'): Evento => ({
    hora: new Date().toISOString().slice(0, 19).replace('T', ' '), nivel, etapa, mensagem: tr(id),
  });

  const comandos: Record<string, (a: Record<string, unknown>) => Promise<unknown>> = {
    async examinar(a) {
      const caminho = String(a.caminho);
      const nome = caminho.split(/[\\/]/).pop() ?? '';
      const ponto = nome.lastIndexOf('.');
      const extensao = ponto > 0 ? nome.slice(ponto + 1).toLowerCase() : '';
      const info: InfoArquivo = {
        caminho, nome, tamanho: 2_576_980_378, tamanho_legivel: tr('amostra-tamanho'),
        tipo: extensao === 'mbox' || extensao === 'mbx' ? 'mbox' : 'pst', extensao,
      };
      return info;
    },
    async diagnosticar() {
      for (let feitos = 0; feitos <= total; feitos += 247) {
        emitir('progresso', { fase: 'diagnostico', feitos, total });
        await esperar(180);
      }
      const r: ResultadoDiagnostico = {
        exame: {
          tipo: 'pst', descricao: tr('amostra-descricao'), tamanho: 2_576_980_378, estado: 'parcial', resumo: '',
          achados: [tr('amostra-achado')], pastas: pastas(), mensagens: total, danificadas: 3, ilegiveis: 1,
        },
        eventos: [evento('leitura', 'amostra-descricao'), evento('leitura', 'amostra-achado', 'aviso')],
      };
      return r;
    },
    async previa(a) {
      await esperar(250);
      const pasta = pastas()[0].filhas.concat(pastas()[0].filhas[0].filhas).find((p) => p.id === a.pasta);
      const inicio = Number(a.inicio);
      const n = Math.max(0, Math.min(Number(a.quantas), (pasta?.mensagens ?? 0) - inicio));
      return Array.from({ length: n }, (_, i) => resumo(inicio + i));
    },
    async ler(a) {
      await esperar(150);
      const r = resumo(Number(a.id));
      const m: Mensagem = {
        assunto: r.assunto, de: r.de, para: tr('amostra-raiz'), data: r.data, texto: tr('amostra-corpo'),
        anexos: r.anexos ? [tr('amostra-anexo-1'), tr('amostra-anexo-2')] : [], danificada: r.danificada,
      };
      return m;
    },
    async salvar(a) {
      const passos: [string, string][] = [['início', 'amostra-diario-inicio'], ['gravação', 'amostra-diario-gravacao']];
      for (const [etapa, id] of passos) {
        emitir('diario', evento(etapa, id));
        await esperar(500);
      }
      for (let feitos = 0; feitos <= total; feitos += 150) {
        emitir('progresso', { fase: 'salvar', feitos, total });
        await esperar(200);
      }
      emitir('diario', evento('fim', 'amostra-diario-fim', 'ok'));
      const pasta = `C:\\Users\\ana\\Documentos\\${tr('pasta-reparados')}`;
      const r: ResultadoSalvar = {
        destinos: a.destino === 'pst' ? [`${pasta}\\ana.pst`] : [`${pasta}\\ana`],
        pasta, relatorio: `${pasta}\\relatorio.txt`, salvas: total - 1, danificadas: 3, ilegiveis: 1,
        original_intacto: true, eventos: [],
      };
      return r;
    },
    async fechar() { return null; },
    async abrir() { return null; },
    async mostrar() { return null; },
    async sobre() { return { versao: '0.1.1' }; },
    async definir_idioma(a) {
      idioma = normalizarIdioma(String(a.codigo));
      return idioma;
    },
  };

  return {
    invocar(cmd, args) {
      const f = comandos[cmd];
      return f ? f(args ?? {}) : Promise.reject(`Command ${cmd} not found`);
    },
    ouvir(nome, fn) {
      if (!ouvintes.has(nome)) ouvintes.set(nome, new Set());
      ouvintes.get(nome)!.add(fn);
      return () => ouvintes.get(nome)?.delete(fn);
    },
    async janela() {},
    async abrirDialogo() {
      return tr('amostra-caminho');
    },
    // The browser gives no paths, only names: the name stands for the path.
    ouvirArrasto(fn: (a: Arrasto) => void) {
      const sobre = (e: DragEvent) => { e.preventDefault(); fn({ tipo: 'over' }); };
      const sai = () => fn({ tipo: 'leave' });
      const solta = (e: DragEvent) => {
        e.preventDefault();
        fn({ tipo: 'drop', caminhos: Array.from(e.dataTransfer?.files ?? []).map((f) => f.name) });
      };
      window.addEventListener('dragover', sobre);
      window.addEventListener('dragleave', sai);
      window.addEventListener('drop', solta);
      return () => {
        window.removeEventListener('dragover', sobre);
        window.removeEventListener('dragleave', sai);
        window.removeEventListener('drop', solta);
      };
    },
  };
}
