// The top of a screen: eyebrow line, heading, lead paragraph. The heading
// takes the focus when the screen or its verdict changes (see App), so it can
// be focused by script but is no tab stop.
import type { ComponentChildren } from 'preact';

interface Props {
  sobrancelha: string;
  titulo: ComponentChildren;
  lead?: ComponentChildren;
  fim?: ComponentChildren;
}

export function Cabecalho({ sobrancelha, titulo, lead, fim }: Props) {
  return (
    <div class="cabecalho">
      <div class="sobrancelha">{sobrancelha}</div>
      <div class="cabecalho-linha">
        <h1 class="titulo" tabIndex={-1}>{titulo}</h1>
        {fim}
      </div>
      {lead && <p class="lead">{lead}</p>}
    </div>
  );
}
