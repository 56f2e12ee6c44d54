// How to split a new PST: one file, one per year, or parts below a size.
import { t } from '../idioma';
import { teclasDoGrupo } from '../radios';
import { tamanhoValido, type Divisao } from '../regras';

const OPCOES: Divisao[] = ['nao', 'ano', 'tamanho'];

interface Props {
  divisao: Divisao;
  tamanho: string;
  aoDivisao: (d: Divisao) => void;
  aoTamanho: (texto: string) => void;
}

export function CartaoDividir({ divisao, tamanho, aoDivisao, aoTamanho }: Props) {
  // The save button is greyed while the size is too small; this says why.
  const valido = tamanhoValido(tamanho);
  return (
    <div class="cartao cartao-dividir">
      <div class="dividir-titulo">{t('dividir-titulo')}</div>
      <div class="mudo">{t('dividir-dica')}</div>
      <div class="dividir-linha">
        <div class="pilulas" role="radiogroup" aria-label={t('dividir')} onKeyDown={teclasDoGrupo(OPCOES, divisao, aoDivisao)}>
          {OPCOES.map((d) => (
            <button
              key={d}
              type="button"
              role="radio"
              aria-checked={d === divisao}
              tabIndex={d === divisao ? 0 : -1}
              class={`pilula${d === divisao ? ' pilula-marcada' : ''}`}
              onClick={() => aoDivisao(d)}
            >
              {t(`dividir-${d}`)}
            </button>
          ))}
        </div>
        {divisao === 'tamanho' && (
          <label class="dividir-tamanho">
            <input
              type="text"
              inputMode="decimal"
              aria-label={t('dividir-gb')}
              aria-invalid={!valido || undefined}
              aria-describedby={valido ? undefined : 'dividir-minimo'}
              value={tamanho}
              onInput={(e) => aoTamanho((e.currentTarget as HTMLInputElement).value)}
            />
            {' GB'}
          </label>
        )}
        {divisao === 'tamanho' && !valido && <span id="dividir-minimo" class="dividir-minimo cor-perigo">{t('dividir-minimo')}</span>}
      </div>
    </div>
  );
}
