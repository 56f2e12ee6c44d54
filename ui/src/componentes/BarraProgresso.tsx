// The progress bar; `rotulo` names it for screen readers, `perigo` paints
// it in the danger colour.
interface Props {
  percentual: number;
  rotulo: string;
  perigo?: boolean;
}

export function BarraProgresso({ percentual, rotulo, perigo = false }: Props) {
  return (
    <div
      class={`barra${perigo ? ' barra-perigo' : ''}`}
      role="progressbar"
      aria-label={rotulo}
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={Math.round(percentual)}
    >
      <div class="barra-enchimento" style={{ width: `${percentual}%` }} />
    </div>
  );
}
