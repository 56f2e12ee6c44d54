// One metric card: a label, a large number, a quiet line.
import type { ComponentChildren } from 'preact';

interface Props {
  rotulo: string;
  valor: ComponentChildren;
  dica: string;
  icone?: ComponentChildren;
  classeValor?: string;
}

export function Metrica({ rotulo, valor, dica, icone, classeValor = '' }: Props) {
  return (
    <div class="cartao metrica">
      <div class="metrica-rotulo">{icone}{rotulo}</div>
      <div class={`metrica-valor ${classeValor}`}>{valor}</div>
      <div class="metrica-dica">{dica}</div>
    </div>
  );
}
