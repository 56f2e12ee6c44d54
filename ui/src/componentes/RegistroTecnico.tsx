// The technical log: one line per journal entry, coloured by its level.
import { useEffect, useRef } from 'preact/hooks';
import { t } from '../idioma';
import { idDaEtapa } from '../regras';
import type { Evento } from '../registros';

export function RegistroTecnico({ eventos, preencher = false }: { eventos: readonly Evento[]; preencher?: boolean }) {
  const caixa = useRef<HTMLDivElement>(null);
  const linhas = eventos.filter((e) => e.mensagem || e.tecnico);
  useEffect(() => {
    const c = caixa.current;
    if (c) c.scrollTop = c.scrollHeight;
  }, [linhas.length]);
  return (
    <div ref={caixa} class={`registro tech-only${preencher ? ' registro-preencher' : ''}`}>
      {linhas.map((e, i) => {
        const id = idDaEtapa(e.etapa);
        return (
          <div key={i} class={`registro-linha nivel-${e.nivel}`}>
            [{id ? t(id) : e.etapa}] {e.mensagem}
            {e.tecnico !== undefined && ` · ${e.tecnico}`}
          </div>
        );
      })}
    </div>
  );
}
