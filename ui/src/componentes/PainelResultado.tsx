// The verdict of the diagnosis: lamps, chip, summary, findings, metrics.
import { CircleCheck, OctagonAlert, TriangleAlert } from 'lucide-preact';
import { formatarNumero, t } from '../idioma';
import { pastasComMensagens } from '../regras';
import type { InfoArquivo, ResultadoDiagnostico, Situacao } from '../registros';
import { CaixaDica } from './CaixaDica';
import { Metrica } from './Metrica';
import { RegistroTecnico } from './RegistroTecnico';
import { Semaforo, type Lampada } from './Semaforo';

export const VEREDITOS: Record<Situacao, { cor: string; lampada: Lampada; chip: string; titulo: string }> = {
  integro: { cor: 'ok', lampada: 'verde', chip: 'estado-integro-chip', titulo: 'estado-integro-titulo' },
  reparavel: { cor: 'ok', lampada: 'verde', chip: 'estado-reparavel-chip', titulo: 'estado-reparavel-titulo' },
  parcial: { cor: 'warn', lampada: 'ambar', chip: 'estado-parcial-chip', titulo: 'estado-parcial-titulo' },
  sem_conteudo: { cor: 'danger', lampada: 'vermelha', chip: 'estado-sem-conteudo-chip', titulo: 'estado-sem-conteudo-titulo' },
};

const ICONE_CHIP = { ok: CircleCheck, warn: TriangleAlert, danger: OctagonAlert } as Record<string, typeof CircleCheck>;

export function resumoDo(ex: ResultadoDiagnostico['exame']): string {
  switch (ex.estado) {
    case 'sem_conteudo': return t('resumo-sem-conteudo');
    case 'integro': return t('resumo-integro', { n: ex.mensagens });
    case 'reparavel': return t('resumo-reparavel', { n: ex.mensagens });
    case 'parcial': return t('resumo-parcial', { n: ex.mensagens, ruins: ex.danificadas + ex.ilegiveis });
  }
}

export function PainelResultado({ d, item }: { d: ResultadoDiagnostico; item: InfoArquivo }) {
  const ex = d.exame;
  const v = VEREDITOS[ex.estado];
  const IconeChip = ICONE_CHIP[v.cor];
  return (
    <div class="cartao painel-resultado">
      <div class="resultado-topo">
        <Semaforo acesa={v.lampada} />
        <div class="resultado-texto">
          <span class={`chip chip-${v.cor}`}><IconeChip size={13} aria-hidden="true" /> {t(v.chip)}</span>
          <h2 class="resultado-resumo">{resumoDo(ex)}</h2>
          <div class="mudo">{ex.descricao} · {item.tamanho_legivel}</div>
        </div>
      </div>
      {ex.achados.length > 0 && (
        <ul class="achados">
          {ex.achados.map((a, i) => <li key={i}>{a}</li>)}
        </ul>
      )}
      <div class="metricas metricas-4">
        <Metrica rotulo={t('diag-pastas')} valor={formatarNumero(pastasComMensagens(ex.pastas))} dica={t('diag-pastas-h')} />
        <Metrica rotulo={t('diag-mensagens')} valor={formatarNumero(ex.mensagens)} dica={t('diag-mensagens-h')} />
        <Metrica rotulo={t('diag-incompletas')} valor={formatarNumero(ex.danificadas)} dica={t('diag-incompletas-h')} />
        <Metrica rotulo={t('diag-ilegiveis')} valor={formatarNumero(ex.ilegiveis)} dica={t('diag-ilegiveis-h')} />
      </div>
      {ex.estado === 'integro' && <CaixaDica icone="info" texto={t('diag-integra-dica')} />}
      <RegistroTecnico eventos={d.eventos} />
    </div>
  );
}
