// The side rail: the four steps, the status of the current one, the
// original-file badge, the mode switch and the version.
import { Check, LifeBuoy, Lock, Mail, Wrench } from 'lucide-preact';
import { t } from '../idioma';
import { TELAS, type Diag, type InfoArquivo, type Salvo, type Tela } from '../registros';

const CHIP_VEREDITO: Record<string, string> = {
  integro: 'estado-integro-chip',
  reparavel: 'estado-reparavel-chip',
  parcial: 'estado-parcial-chip',
  sem_conteudo: 'estado-sem-conteudo-chip',
};

function statusDe(tela: Tela, item: InfoArquivo | null, diag: Diag | null, salvo: Salvo): string {
  switch (tela) {
    case 'caixa':
      return item?.nome ?? '';
    case 'diagnostico':
      if (!diag) return '';
      if (diag.estado === 'lendo') return t('trilho-lendo');
      if (diag.estado === 'erro') return t('trilho-nao-leu');
      return t(CHIP_VEREDITO[diag.d.exame.estado]);
    case 'salvar':
      return t({ escolhendo: 'trilho-escolha', salvando: 'trilho-andamento', ok: 'trilho-concluido', erro: 'trilho-falhou' }[salvo.estado]);
    default:
      return '';
  }
}

interface Props {
  tela: Tela;
  item: InfoArquivo | null;
  diag: Diag | null;
  salvo: Salvo;
  tecnico: boolean;
  versao: string;
  aoModo: (tecnico: boolean) => void;
}

export function Trilho({ tela, item, diag, salvo, tecnico, versao, aoModo }: Props) {
  const atual = TELAS.indexOf(tela);
  const status = statusDe(tela, item, diag, salvo);
  return (
    <aside class="trilho">
      <div class="trilho-titulo">{t('trilho-titulo')}</div>
      <ol class="passos">
        {TELAS.map((nome, i) => {
          const estado = i < atual ? 'feito' : i === atual ? 'atual' : 'afazer';
          return (
            <li key={nome} class={`passo passo-${estado}`} aria-current={i === atual ? 'step' : undefined}>
              <span class="passo-ponto">{i < atual ? <Check size={12} strokeWidth={3} aria-hidden="true" /> : i + 1}</span>
              <span class="passo-texto">
                <span class="passo-rotulo">{t(`tela-${nome}`)}</span>
                {i === atual && status && <span class="passo-status" dir="auto">{status}</span>}
              </span>
            </li>
          );
        })}
      </ol>
      {item && (
        <div class="original" title={t('trilho-original-dica')}>
          <Mail size={16} class="original-icone" aria-hidden="true" />
          <div class="original-texto">
            <div class="original-rotulo">
              {t('trilho-original')} <Lock size={10} aria-hidden="true" />
            </div>
            <div class="original-nome"><bdi>{item.nome}</bdi> · {item.tamanho_legivel}</div>
            <div class="original-nunca">{t('trilho-nunca-alterado')}</div>
          </div>
        </div>
      )}
      <div class="trilho-pe">
        <div class="modo" role="group" aria-label={t('modo')}>
          <button type="button" aria-pressed={!tecnico} class={!tecnico ? 'ativo' : ''} onClick={() => aoModo(false)}>
            <LifeBuoy size={14} aria-hidden="true" /> {t('modo-guiado')}
          </button>
          <button type="button" aria-pressed={tecnico} class={tecnico ? 'ativo' : ''} onClick={() => aoModo(true)}>
            <Wrench size={14} aria-hidden="true" /> {t('modo-tecnico')}
          </button>
        </div>
        <div class="sobre">
          <div class="sobre-produto">Quorix Mail Repair</div>
          <div class="sobre-versao">{versao ? t('sobre-versao', { versao }) : ''}</div>
        </div>
      </div>
    </aside>
  );
}
