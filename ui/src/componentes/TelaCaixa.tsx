// Screen 1: choose the mailbox file.
import { ArrowRight, Info, ShieldCheck } from 'lucide-preact';
import { t } from '../idioma';
import type { InfoArquivo } from '../registros';
import { Cabecalho } from './Cabecalho';
import { CaixaDica } from './CaixaDica';
import { CaixaErro } from './CaixaErro';
import { CartaoArquivo } from './CartaoArquivo';
import { Promessas } from './Promessas';
import { Rodape } from './Rodape';
import { ZonaSoltar } from './ZonaSoltar';

interface Props {
  item: InfoArquivo | null;
  erro: string | null;
  arrastando: boolean;
  aoEscolher: (caminho: string | null) => void;
  aoTirar: () => void;
  aoExaminar: () => void;
}

export function TelaCaixa({ item, erro, arrastando, aoEscolher, aoTirar, aoExaminar }: Props) {
  return (
    <section class="tela tela-caixa">
      <div class="brilho" aria-hidden="true" />
      <div class="conteudo">
        <Cabecalho sobrancelha={t('passo', { n: 1 })} titulo={t('caixa-titulo')} lead={t('caixa-lead')} />
        <ZonaSoltar compacta={!!item} arrastando={arrastando} aoEscolher={aoEscolher} />
        {erro !== null && <CaixaErro texto={erro} />}
        {item ? (
          <CartaoArquivo item={item} aoTirar={aoTirar} />
        ) : (
          <>
            <Promessas />
            <CaixaDica texto={t('caixa-onde')} />
          </>
        )}
      </div>
      <Rodape
        nota={
          item ? (
            <><ShieldCheck size={16} class="cor-ok" aria-hidden="true" /> {t('caixa-pronta')}</>
          ) : (
            <><Info size={16} aria-hidden="true" /> {t('caixa-escolha')}</>
          )
        }
        acao={
          <button type="button" class="botao botao-primario botao-grande" disabled={!item} onClick={aoExaminar}>
            {t('caixa-examinar')} <ArrowRight size={18} class="espelhar" aria-hidden="true" />
          </button>
        }
      />
    </section>
  );
}
