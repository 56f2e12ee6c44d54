// How to split a new PST: one file, one per year, or parts below a size.
import { t } from '../idioma';
import type { Divisao } from '../regras';

const OPCOES: Divisao[] = ['nao', 'ano', 'tamanho'];

interface Props {
  divisao: Divisao;
  tamanho: string;
  aoDivisao: (d: Divisao) => void;
  aoTamanho: (texto: string) => void;
}

export function CartaoDividir({ divisao, tamanho, aoDivisao, aoTamanho }: Props) {
  return (
    <div class="cartao cartao-dividir">
      <div class="dividir-titulo">{t('dividir-titulo')}</div>
      <div class="mudo">{t('dividir-dica')}</div>
      <div class="dividir-linha">
        <div class="pilulas" role="radiogroup" aria-label={t('dividir')}>
          {OPCOES.map((d) => (
            <button
              key={d}
              type="button"
              role="radio"
              aria-checked={d === divisao}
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
              value={tamanho}
              onInput={(e) => aoTamanho((e.currentTarget as HTMLInputElement).value)}
            />
            {' GB'}
          </label>
        )}
      </div>
    </div>
  );
}
