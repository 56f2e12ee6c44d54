// The preview: folder tree, paged message list and reader. Its state is
// its own and starts over with every diagnosis result.
import { Eye } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import { t } from '../idioma';
import { programa } from '../ponte';
import { pastaInicial, POR_PAGINA } from '../regras';
import type { Mensagem, Pasta, ResumoMensagem } from '../registros';
import { useVez } from '../vez';
import { ArvorePastas } from './ArvorePastas';
import { Leitor, type Leitura } from './Leitor';
import { ListaMensagens } from './ListaMensagens';

export function PainelPrevia({ pastas }: { pastas: Pasta[] }) {
  const [pasta, setPasta] = useState<Pasta | null>(() => pastaInicial(pastas));
  const [linhas, setLinhas] = useState<ResumoMensagem[]>([]);
  const [carregando, setCarregando] = useState(false);
  const [aberta, setAberta] = useState<number | null>(null);
  const [leitura, setLeitura] = useState<Leitura>(null);
  // Which folder the list belongs to, and which message the reader: a
  // reply meant for an earlier one is dropped.
  const daPasta = useVez();
  const daLeitura = useVez();

  useEffect(() => {
    const minha = daPasta.nova();
    daLeitura.encerrar();
    setLinhas([]);
    setAberta(null);
    setLeitura(null);
    if (!pasta) return;
    setCarregando(true);
    programa.previa(pasta.id, 0, POR_PAGINA).then(
      minha((r: ResumoMensagem[]) => {
        setLinhas(r);
        setCarregando(false);
      }),
      minha(() => setCarregando(false)),
    );
  }, [pasta]);

  const mais = () => {
    if (!pasta) return;
    const minha = daPasta.atual();
    setCarregando(true);
    programa.previa(pasta.id, linhas.length, POR_PAGINA).then(
      minha((r: ResumoMensagem[]) => {
        setLinhas((l) => [...l, ...r]);
        setCarregando(false);
      }),
      minha(() => setCarregando(false)),
    );
  };

  const abrir = (id: number) => {
    const minha = daLeitura.nova();
    setAberta(id);
    setLeitura({ estado: 'carregando' });
    programa.ler(id).then(
      minha((m: Mensagem) => setLeitura({ estado: 'ok', m })),
      minha(() => setLeitura({ estado: 'falhou' })),
    );
  };

  return (
    <div class="cartao painel-previa">
      <div class="previa-cabecalho">
        <Eye size={16} class="cor-marca" aria-hidden="true" />
        <strong>{t('previa-titulo')}</strong>
        <span class="mudo">{t('previa-dica')}</span>
      </div>
      <div class="previa-colunas">
        <ArvorePastas pastas={pastas} atual={pasta} aoEscolher={setPasta} />
        <ListaMensagens
          pasta={pasta}
          linhas={linhas}
          carregando={carregando}
          aberta={aberta}
          aoAbrir={abrir}
          aoMais={mais}
        />
        <Leitor leitura={leitura} />
      </div>
    </div>
  );
}
