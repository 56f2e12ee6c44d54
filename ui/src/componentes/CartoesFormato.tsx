// The three output formats as a radio group; PST is out of reach for an
// MBOX source.
import { t } from '../idioma';
import { teclasDoGrupo } from '../radios';
import type { Formato, TipoCaixa } from '../registros';

const FORMATOS: Formato[] = ['pst', 'mbox', 'eml'];

interface Props {
  tipo: TipoCaixa;
  formato: Formato;
  aoEscolher: (f: Formato) => void;
}

export function CartoesFormato({ tipo, formato, aoEscolher }: Props) {
  const livre = (f: Formato) => !(f === 'pst' && tipo === 'mbox');
  return (
    <div class="formatos" role="radiogroup" aria-label={t('salvar-formato')} onKeyDown={teclasDoGrupo(FORMATOS, formato, aoEscolher, livre)}>
      {FORMATOS.map((f) => {
        const bloqueado = !livre(f);
        const marcado = f === formato;
        return (
          <div
            key={f}
            role="radio"
            tabIndex={marcado ? 0 : -1}
            aria-checked={marcado}
            aria-disabled={bloqueado || undefined}
            class={`cartao formato${marcado ? ' formato-marcado' : ''}${bloqueado ? ' formato-bloqueado' : ''}`}
            onClick={() => !bloqueado && aoEscolher(f)}
            onKeyDown={(e) => {
              if (!bloqueado && (e.key === 'Enter' || e.key === ' ')) {
                e.preventDefault();
                aoEscolher(f);
              }
            }}
          >
            <div class="formato-tile">{f.toUpperCase()}</div>
            <div class="formato-texto">
              <div class="formato-titulo">
                {t(`fmt-${f}`)}
                {f === 'pst' && tipo === 'pst' && <span class="chip chip-marca">{t('salvar-recomendado')}</span>}
              </div>
              <div class="formato-desc">{t(bloqueado ? 'salvar-mbox-pst' : `fmt-${f}-texto`)}</div>
            </div>
            <span class="radio" aria-hidden="true" />
          </div>
        );
      })}
    </div>
  );
}
