// The progress bar; `perigo` paints it in the danger colour.
export function BarraProgresso({ percentual, perigo = false }: { percentual: number; perigo?: boolean }) {
  return (
    <div class={`barra${perigo ? ' barra-perigo' : ''}`} role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={Math.round(percentual)}>
      <div class="barra-enchimento" style={{ width: `${percentual}%` }} />
    </div>
  );
}
