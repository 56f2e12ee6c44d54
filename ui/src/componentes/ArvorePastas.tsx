// The folder tree of the preview; every folder always shown.
import { Folder, FolderOpen } from 'lucide-preact';
import { formatarNumero, t } from '../idioma';
import type { Pasta } from '../registros';

interface Props {
  pastas: Pasta[];
  atual: Pasta | null;
  aoEscolher: (p: Pasta) => void;
}

function linhas(pastas: Pasta[], nivel: number, props: Props): preact.JSX.Element[] {
  return pastas.flatMap((p) => {
    const e = p === props.atual;
    const Icone = e ? FolderOpen : Folder;
    return [
      <button
        key={`${nivel}-${p.id}`}
        type="button"
        class={`pasta${e ? ' pasta-atual' : ''}`}
        style={{ paddingInlineStart: `${10 + 14 * nivel}px` }}
        aria-current={e ? 'true' : undefined}
        onClick={() => props.aoEscolher(p)}
      >
        <Icone size={15} aria-hidden="true" />
        <span class="pasta-nome" dir="auto">{p.nome || t('previa-sem-nome')}</span>
        {p.mensagens > 0 && <span class="pasta-conta">{formatarNumero(p.mensagens)}</span>}
      </button>,
      ...linhas(p.filhas, nivel + 1, props),
    ];
  });
}

export function ArvorePastas(props: Props) {
  return (
    <nav class="arvore" aria-label={t('previa-pastas')}>
      {linhas(props.pastas, 0, props)}
    </nav>
  );
}
