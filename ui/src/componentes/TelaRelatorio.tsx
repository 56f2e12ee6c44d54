// Screen 4: what was saved, where, and whether the original is untouched.
import { CircleCheck, FileText, FolderOpen, OctagonAlert, RefreshCw, ShieldCheck, TriangleAlert } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { formatarNumero, localeNumerico, t } from '../idioma';
import { programa } from '../ponte';
import { temPst, ultimoComponente } from '../regras';
import type { InfoArquivo, Salvo } from '../registros';
import { CaixaAviso } from './CaixaAviso';
import { CaixaDica } from './CaixaDica';
import { CaixaErro } from './CaixaErro';
import { Logo } from './Logo';
import { Metrica } from './Metrica';
import { Rodape } from './Rodape';

interface Props {
  item: InfoArquivo;
  salvo: Salvo;
  versao: string;
  aoRecomecar: () => void;
}

export function TelaRelatorio({ item, salvo, versao, aoRecomecar }: Props) {
  const [agora] = useState(() => new Date());
  // The path that the system could not open or show, for the notice.
  const [naoAbriu, setNaoAbriu] = useState<string | null>(null);
  const abrirCom = (pedido: (caminho: string) => Promise<unknown>, caminho: string) => {
    setNaoAbriu(null);
    pedido(caminho).catch(() => setNaoAbriu(caminho));
  };
  const feito = salvo.estado === 'ok' ? salvo.feito : null;
  const pasta = t('pasta-reparados');
  const quando = new Intl.DateTimeFormat(localeNumerico(), { dateStyle: 'short', timeStyle: 'short' }).format(agora);
  return (
    <section class="tela tela-relatorio">
      <div class="conteudo">
        <div class={`faixa${feito ? '' : ' faixa-falhou'}`}>
          <span class="faixa-circulo">{feito ? <CircleCheck size={26} aria-hidden="true" /> : <OctagonAlert size={26} aria-hidden="true" />}</span>
          <div>
            <h1 class="faixa-titulo" tabIndex={-1}>{t(feito ? 'rel-pronto' : 'rel-falhou')}</h1>
            <div class="faixa-texto">{feito ? t('rel-pronto-texto', { pasta }) : t('rel-falhou-texto')}</div>
          </div>
          {feito && <Logo altura={84} classe="faixa-logo" />}
        </div>
        {salvo.estado === 'erro' && <CaixaErro texto={salvo.erro} />}
        <div role="status" class="aviso-abrir">
          {naoAbriu !== null && <CaixaAviso texto={t('rel-nao-abriu', { caminho: naoAbriu })} />}
        </div>
        {feito && (
          <>
            <div class="metricas metricas-3">
              <Metrica rotulo={t('rel-salvas')} icone={<CircleCheck size={15} class="cor-ok" aria-hidden="true" />} valor={formatarNumero(feito.salvas)} dica={t('rel-salvas-h')} />
              <Metrica rotulo={t('rel-incompletas')} icone={<TriangleAlert size={15} class="cor-aviso" aria-hidden="true" />} valor={formatarNumero(feito.danificadas)} dica={t('rel-incompletas-h')} />
              <Metrica
                rotulo={t('rel-original')}
                icone={<ShieldCheck size={15} class="cor-ok" aria-hidden="true" />}
                valor={t(feito.original_intacto ? 'rel-intacto' : 'rel-atencao')}
                classeValor={feito.original_intacto ? '' : 'cor-perigo'}
                dica={t('rel-sha')}
              />
            </div>
            <div class="cartao relatorio">
              <div class="relatorio-cabecalho">
                <FileText size={16} aria-hidden="true" />
                <strong>{t('rel-relatorio')}</strong>
                <span class="chip chip-neutro">{quando}</span>
              </div>
              <div class="relatorio-listas">
                <ul class="saidas">
                  {feito.destinos.map((d, i) => (
                    <li key={i} class="saida">
                      <span class="saida-nome" dir="auto" title={d}>{ultimoComponente(d)}</span>
                      <span class="saida-ok"><CircleCheck size={13} aria-hidden="true" /> {t('rel-salvo')}</span>
                      <button type="button" class="link" onClick={() => abrirCom(programa.mostrar, d)}>{t('rel-mostrar')}</button>
                    </li>
                  ))}
                </ul>
                <dl class="detalhes">
                  <dt>{t('rel-original')}</dt>
                  <dd dir="auto" title={item.caminho}>{item.nome}</dd>
                  {/* A report that could not be written whole is not offered. */}
                  {feito.relatorio && (
                    <>
                      <dt>{t('rel-relatorio')}</dt>
                      <dd><button type="button" class="link" onClick={() => abrirCom(programa.abrir, feito.relatorio)}>{t('rel-abrir')}</button></dd>
                    </>
                  )}
                  <dt>{t('rel-verificacao')}</dt>
                  <dd>{t(feito.original_intacto ? 'rel-verificacao-ok' : 'rel-verificacao-ver')}</dd>
                  <dt>{t('rel-versao')}</dt>
                  <dd>Quorix Mail Repair{versao && ` ${versao}`}</dd>
                </dl>
              </div>
            </div>
            {temPst(feito.destinos) && <CaixaDica texto={t('rel-outlook', { pasta })} />}
          </>
        )}
      </div>
      <Rodape
        inicio={
          <button type="button" class="botao botao-fantasma" onClick={aoRecomecar}>
            <RefreshCw size={16} aria-hidden="true" /> {t('rel-outra')}
          </button>
        }
        nota={null}
        acao={
          feito && feito.destinos.length > 0 && (
            <button type="button" class="botao botao-primario botao-grande" onClick={() => abrirCom(programa.mostrar, feito.destinos[0])}>
              <FolderOpen size={18} aria-hidden="true" /> {t('rel-abrir-pasta', { pasta })}
            </button>
          )
        }
      />
    </section>
  );
}
