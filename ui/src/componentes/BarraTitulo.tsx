// The page's own title bar: logo, wordmark, the read-only chip, language,
// theme and the three window buttons.
import { Languages, Moon, ShieldCheck, Sun } from 'lucide-preact';
import { ATRIBUTO_ARRASTO, programa } from '../ponte';
import { IDIOMAS, t } from '../idioma';
import { Logo } from './Logo';

const arrasto = { [ATRIBUTO_ARRASTO]: 'true' };

interface Props {
  idioma: string;
  escuro: boolean;
  aoIdioma: (codigo: string) => void;
  aoTema: () => void;
}

export function BarraTitulo({ idioma, escuro, aoIdioma, aoTema }: Props) {
  return (
    <header class="barra-titulo" {...arrasto}>
      <div class="tb-marca" {...arrasto}>
        <Logo classe="tb-logo" />
        <span class="tb-palavra" dir="ltr">
          Quorix <span class="tb-palavra-resto">Mail Repair</span>
        </span>
      </div>
      <span class="tb-separador" aria-hidden="true" />
      <span class="chip chip-ok tb-chip">
        <ShieldCheck size={13} aria-hidden="true" />
        {t('tb-original')}
      </span>
      <div class="tb-acoes" {...arrasto}>
        <label class="tb-idioma" title={t('tb-idioma')}>
          <Languages size={15} aria-hidden="true" />
          <select
            aria-label={t('tb-idioma')}
            value={idioma}
            onChange={(e) => aoIdioma((e.currentTarget as HTMLSelectElement).value)}
          >
            {IDIOMAS.map((i) => (
              <option key={i.codigo} value={i.codigo} lang={i.codigo}>{i.nome}</option>
            ))}
          </select>
        </label>
        <button type="button" class="tb-botao" title={t('tb-tema')} aria-label={t('tb-tema')} onClick={aoTema}>
          {escuro ? <Sun size={16} aria-hidden="true" /> : <Moon size={16} aria-hidden="true" />}
        </button>
      </div>
      <div class="tb-janela">
        <button type="button" class="tb-janela-botao" aria-label={t('tb-minimizar')} title={t('tb-minimizar')} onClick={() => programa.janela('minimizar')}>
          <svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true"><path d="M0 5.5h10" stroke="currentColor" /></svg>
        </button>
        <button type="button" class="tb-janela-botao" aria-label={t('tb-maximizar')} title={t('tb-maximizar')} onClick={() => programa.janela('maximizar')}>
          <svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true"><rect x="0.5" y="0.5" width="9" height="9" fill="none" stroke="currentColor" /></svg>
        </button>
        <button type="button" class="tb-janela-botao tb-fechar" aria-label={t('tb-fechar')} title={t('tb-fechar')} onClick={() => programa.janela('fechar')}>
          <svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true"><path d="M0 0l10 10M10 0L0 10" stroke="currentColor" /></svg>
        </button>
      </div>
    </header>
  );
}
