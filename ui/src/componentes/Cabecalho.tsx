// The top of a screen: eyebrow line, heading, lead paragraph.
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
        <h1 class="titulo">{titulo}</h1>
        {fim}
      </div>
      {lead && <p class="lead">{lead}</p>}
    </div>
  );
}
