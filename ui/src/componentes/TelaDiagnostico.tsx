// Screen 2: the diagnosis, its verdict and the preview of the mail.
import { ArrowLeft, ArrowRight, ShieldCheck } from 'lucide-preact';
import { t } from '../idioma';
import { temCorreio } from '../regras';
import type { Diag, InfoArquivo } from '../registros';
import { Cabecalho } from './Cabecalho';
import { CaixaErro } from './CaixaErro';
import { PainelPrevia } from './PainelPrevia';
import { PainelProgresso } from './PainelProgresso';
import { PainelResultado, VEREDITOS } from './PainelResultado';
import { Rodape } from './Rodape';

interface Props {
  item: InfoArquivo;
  diag: Diag | null;
  aoTrocar: () => void;
  aoSeguir: () => void;
}

export function TelaDiagnostico({ item, diag, aoTrocar, aoSeguir }: Props) {
  const d = diag?.estado === 'ok' ? diag.d : null;
  const titulo = d ? t(VEREDITOS[d.exame.estado].titulo) : diag?.estado === 'erro' ? t('diag-nao-leu') : t('diag-examinando');
  const pronto = !!d && temCorreio(d.exame);
  return (
    <section class="tela tela-diagnostico">
      <div class="conteudo conteudo-largo">
        <Cabecalho sobrancelha={t('passo-nome', { n: 2, nome: t('tela-diagnostico') })} titulo={titulo} lead={t('diag-lead')} />
        {(!diag || diag.estado === 'lendo') && <PainelProgresso progresso={diag?.estado === 'lendo' ? diag.progresso : null} />}
        {diag?.estado === 'erro' && <CaixaErro texto={diag.erro} />}
        {d && <PainelResultado d={d} item={item} />}
        {d && d.exame.mensagens > 0 && <PainelPrevia pastas={d.exame.pastas} />}
      </div>
      <Rodape
        inicio={
          <button type="button" class="botao botao-fantasma" onClick={aoTrocar}>
            <ArrowLeft size={16} class="espelhar" aria-hidden="true" /> {t('diag-trocar')}
          </button>
        }
        nota={<><ShieldCheck size={16} class="cor-ok" aria-hidden="true" /> {t('diag-nada-gravado')}</>}
        acao={
          <button type="button" class="botao botao-primario botao-grande" disabled={!pronto} onClick={aoSeguir}>
            {t(d?.exame.estado === 'integro' ? 'diag-salvar-converter' : 'diag-escolher')} <ArrowRight size={18} class="espelhar" aria-hidden="true" />
          </button>
        }
      />
    </section>
  );
}
