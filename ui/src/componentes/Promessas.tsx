// The three promises shown before a file is chosen.
import { Eye, ShieldCheck, WifiOff } from 'lucide-preact';
import { t } from '../idioma';

const PROMESSAS = [
  { Icone: ShieldCheck, id: 'promessa-intacto' },
  { Icone: Eye, id: 'promessa-previa' },
  { Icone: WifiOff, id: 'promessa-local' },
];

export function Promessas() {
  return (
    <div class="promessas">
      {PROMESSAS.map(({ Icone, id }) => (
        <div key={id} class="promessa">
          <Icone size={20} class="promessa-icone" aria-hidden="true" />
          <div>
            <div class="promessa-titulo">{t(id)}</div>
            <div class="promessa-texto">{t(`${id}-texto`)}</div>
          </div>
        </div>
      ))}
    </div>
  );
}
