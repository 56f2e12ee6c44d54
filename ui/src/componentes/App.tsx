// The root of the page: the title bar, the rail and the screen of the
// moment, drawn from the page's flow (usarFluxo), which holds the state and
// talks to the program.
import { useEffect, useRef } from 'preact/hooks';
import { usarTema } from '../tema';
import { usarFluxo } from '../usarFluxo';
import { BarraTitulo } from './BarraTitulo';
import { Trilho } from './Trilho';
import { TelaCaixa } from './TelaCaixa';
import { TelaDiagnostico } from './TelaDiagnostico';
import { TelaSalvar } from './TelaSalvar';
import { TelaRelatorio } from './TelaRelatorio';

export function App() {
  const [estado, pedidos] = usarFluxo();
  const [escuro, trocarTema] = usarTema();
  const { idioma, tela, item, diag, salvo, tecnico, sobre } = estado;

  useEffect(() => {
    document.body.classList.toggle('tech', tecnico);
  }, [tecnico]);

  // A new screen, a verdict or the end of a save puts the focus on the
  // heading, so a screen reader says where the user now is. Not at load:
  // the page has only just opened.
  const palco = useRef<HTMLElement>(null);
  const momento = `${tela}|${diag?.estado ?? ''}|${salvo.estado}`;
  const carregando = useRef(true);
  useEffect(() => {
    if (carregando.current) {
      carregando.current = false;
      return;
    }
    palco.current?.querySelector<HTMLElement>('h1')?.focus();
  }, [momento]);

  let desenho = null;
  if (tela === 'caixa') {
    desenho = (
      <TelaCaixa
        item={item}
        erro={estado.erroEscolha}
        arrastando={estado.arrastando}
        aoEscolher={pedidos.escolher}
        aoTirar={pedidos.tirar}
        aoExaminar={pedidos.diagnosticar}
      />
    );
  } else if (tela === 'diagnostico' && item) {
    desenho = <TelaDiagnostico item={item} diag={diag} aoTrocar={pedidos.recomecar} aoSeguir={pedidos.irParaSalvar} />;
  } else if (tela === 'salvar' && diag?.estado === 'ok') {
    desenho = (
      <TelaSalvar
        exame={diag.d.exame}
        salvo={salvo}
        aoVoltar={pedidos.voltar}
        aoSalvar={pedidos.salvar}
        aoVer={pedidos.verRelatorio}
      />
    );
  } else if (tela === 'relatorio' && item) {
    desenho = <TelaRelatorio item={item} salvo={salvo} versao={sobre?.versao ?? ''} aoRecomecar={pedidos.recomecar} />;
  }

  return (
    <div class="app" data-idioma={idioma}>
      <BarraTitulo idioma={idioma} escuro={escuro} aoIdioma={pedidos.trocarIdioma} aoTema={trocarTema} />
      <div class="corpo">
        <Trilho
          tela={tela}
          item={item}
          diag={diag}
          salvo={salvo}
          tecnico={tecnico}
          versao={sobre?.versao ?? ''}
          aoModo={pedidos.trocarModo}
        />
        <main class="palco" key={tela} ref={palco}>
          {desenho}
        </main>
      </div>
    </div>
  );
}
