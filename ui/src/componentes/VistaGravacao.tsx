// The save as it runs: percentage, tasks, the lesson of the moment.
import { ArrowRight, Check, Clock, GraduationCap, ShieldCheck, X } from 'lucide-preact';
import { t } from '../idioma';
import { estadoTarefa, licao, percentualGravacao, TAREFAS } from '../regras';
import type { Formato, Salvo } from '../registros';
import { BarraProgresso } from './BarraProgresso';
import { Cabecalho } from './Cabecalho';
import { RegistroTecnico } from './RegistroTecnico';
import { Rodape } from './Rodape';

interface Props {
  salvo: Exclude<Salvo, { estado: 'escolhendo' }>;
  formato: Formato;
  aoVer: () => void;
}

export function VistaGravacao({ salvo, formato, aoVer }: Props) {
  const pct = percentualGravacao(salvo);
  const fmt = formato.toUpperCase();
  const titulo = salvo.estado === 'ok' ? t('salvando-pronto') : salvo.estado === 'erro' ? t('salvando-falhou') : t('salvando-como', { formato: fmt });
  const progresso = salvo.estado === 'salvando' ? salvo.progresso : null;
  const l = licao(salvo);
  // Once the save has ended, the lines that speak of it running give way
  // to where it stands.
  const lead =
    salvo.estado === 'ok'
      ? t('rel-pronto-texto', { pasta: t('pasta-reparados') })
      : salvo.estado === 'erro'
        ? t('rel-falhou-texto')
        : progresso
          ? t('salvando-gravadas', { n: progresso.feitos })
          : t('salvando-preparando');
  const nota =
    salvo.estado === 'salvando'
      ? <><Clock size={16} aria-hidden="true" /> {t('salvando-demora')}</>
      : <><ShieldCheck size={16} class="cor-ok" aria-hidden="true" /> {t('salvar-protegido')}</>;
  return (
    <section class="tela tela-gravando">
      <div class="conteudo conteudo-gravando">
        <Cabecalho
          sobrancelha={t('passo-nome', { n: 3, nome: t('tela-salvar') })}
          titulo={titulo}
          lead={lead}
          fim={<span class="grande-pct">{Math.round(pct)}<small>%</small></span>}
        />
        <BarraProgresso percentual={pct} rotulo={titulo} perigo={salvo.estado === 'erro'} />
        <div class="gravando-colunas">
          <div class="cartao tarefas">
            {TAREFAS.map((tarefa, i) => {
              const e = estadoTarefa(i + 1, salvo);
              return (
                <div key={tarefa.etapa} class={`tarefa tarefa-${e}`}>
                  <span class="tarefa-circulo">
                    {e === 'feita' && <Check size={12} strokeWidth={3} aria-hidden="true" />}
                    {e === 'falhou' && <X size={12} strokeWidth={3} aria-hidden="true" />}
                  </span>
                  <span>{t(tarefa.texto)}</span>
                </div>
              );
            })}
          </div>
          <div class="cartao licao">
            <div class="licao-rotulo"><GraduationCap size={14} aria-hidden="true" /> {t('licao-titulo')}</div>
            <h3 class="licao-titulo">{t(l.titulo)}</h3>
            <p class="licao-texto">{l.textoEId ? t(l.texto) : l.texto}</p>
            <RegistroTecnico eventos={salvo.eventos} preencher />
          </div>
        </div>
      </div>
      <Rodape
        nota={nota}
        acao={
          <button type="button" class="botao botao-primario botao-grande" disabled={salvo.estado === 'salvando'} onClick={aoVer}>
            {t('salvando-ver')} <ArrowRight size={18} class="espelhar" aria-hidden="true" />
          </button>
        }
      />
    </section>
  );
}
