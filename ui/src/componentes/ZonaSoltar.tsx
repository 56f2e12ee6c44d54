// The drop zone, fed by the window's drop notifications, and the button
// that opens the file dialog.
import { FolderOpen, Upload } from 'lucide-preact';
import { t } from '../idioma';
import { programa } from '../ponte';

interface Props {
  compacta: boolean;
  arrastando: boolean;
  aoEscolher: (caminho: string | null) => void;
}

export async function abrirDialogo(): Promise<string | null> {
  return programa.escolherArquivo({
    multiple: false,
    directory: false,
    title: t('dialogo-titulo'),
    filters: [
      { name: t('dialogo-caixas'), extensions: ['pst', 'ost', 'mbox', 'mbx', 'mbs'] },
      { name: t('dialogo-todos'), extensions: ['*'] },
    ],
  });
}

export function ZonaSoltar({ compacta, arrastando, aoEscolher }: Props) {
  return (
    <div class={`zona${compacta ? ' zona-compacta' : ''}${arrastando ? ' zona-arrastando' : ''}`}>
      <Upload size={compacta ? 22 : 34} class="zona-icone" aria-hidden="true" />
      <div class="zona-texto">
        <div class="zona-titulo">{t(compacta ? 'caixa-arraste-outra' : 'caixa-arraste')}</div>
        <div class="zona-formatos">{t('caixa-formatos')}</div>
      </div>
      <button type="button" class="botao botao-contorno" onClick={() => abrirDialogo().then(aoEscolher)}>
        <FolderOpen size={16} aria-hidden="true" /> {t('caixa-escolher')}
      </button>
    </div>
  );
}
