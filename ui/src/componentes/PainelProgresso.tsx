// The diagnosis while it runs.
import { LoaderCircle } from 'lucide-preact';
import { t } from '../idioma';
import { percentual } from '../regras';
import type { Progresso } from '../registros';
import { BarraProgresso } from './BarraProgresso';

export function PainelProgresso({ progresso }: { progresso: Progresso | null }) {
  const pct = percentual(progresso);
  return (
    <div class="cartao painel-progresso">
      <div class="progresso-linha">
        <LoaderCircle size={18} class="girando cor-marca" aria-hidden="true" />
        <span class="progresso-texto">
          {progresso?.fase === 'varredura'
            ? t('diag-varrendo')
            : progresso
              ? t('diag-conferindo', { feitos: progresso.feitos, total: progresso.total })
              : t('diag-indices')}
        </span>
        <span class="progresso-pct">{Math.round(pct)}%</span>
      </div>
      <BarraProgresso percentual={pct} rotulo={t('diag-examinando')} />
      <div class="mudo">{t('diag-demora')}</div>
    </div>
  );
}
