// The root of the page: it holds the page-level state, talks to the
// program and hands each screen what it needs.
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { programa, textoDoErro } from '../ponte';
import { aplicarIdioma, idiomaInicial } from '../idioma';
import { aplicarTema, estaEscuro, guardarTema, ouvirSistema, sistemaEscuro, temaGuardado, type Preferencia } from '../tema';
import { eventosDe } from '../regras';
import { useVez } from '../vez';
import type { Diag, Formato, InfoArquivo, ResultadoDiagnostico, ResultadoSalvar, Salvo, Sobre, Tela } from '../registros';
import { BarraTitulo } from './BarraTitulo';
import { Trilho } from './Trilho';
import { TelaCaixa } from './TelaCaixa';
import { TelaDiagnostico } from './TelaDiagnostico';
import { TelaSalvar } from './TelaSalvar';
import { TelaRelatorio } from './TelaRelatorio';

const ESCOLHENDO: Salvo = { estado: 'escolhendo' };

export function App() {
  const [idioma, setIdioma] = useState(() => {
    const c = idiomaInicial();
    aplicarIdioma(c, false);
    return c;
  });
  const [tela, setTela] = useState<Tela>('caixa');
  const [item, setItem] = useState<InfoArquivo | null>(null);
  const [erroEscolha, setErroEscolha] = useState<string | null>(null);
  const [diag, setDiag] = useState<Diag | null>(null);
  const [salvo, setSalvo] = useState<Salvo>(ESCOLHENDO);
  const [tecnico, setTecnico] = useState(false);
  const [preferencia, setPreferencia] = useState<Preferencia>(temaGuardado);
  const [sistema, setSistema] = useState(sistemaEscuro);
  const [arrastando, setArrastando] = useState(false);
  const [sobre, setSobre] = useState<Sobre | null>(null);

  // A reply meant for an earlier choice, or for the file before starting
  // again, is dropped instead of landing on the new one.
  const escolha = useVez();
  const caixa = useVez();
  const telaAtual = useRef(tela);
  telaAtual.current = tela;

  const escuro = estaEscuro(preferencia, sistema);
  useLayoutEffect(() => aplicarTema(escuro), [escuro]);
  useEffect(() => ouvirSistema(setSistema), []);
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

  const escolher = (caminho: string | null | undefined) => {
    if (!caminho) return;
    const minha = escolha.nova();
    setErroEscolha(null);
    programa.examinar(caminho).then(
      minha(setItem),
      minha((e: unknown) => {
        setItem(null);
        setErroEscolha(textoDoErro(e));
      }),
    );
  };
  const escolherRef = useRef(escolher);
  escolherRef.current = escolher;

  useEffect(() => {
    programa.definirIdioma(idioma);
    programa.sobre().then(setSobre, () => undefined);
    const pararProgresso = programa.ouvirProgresso((p) => {
      // An MBOX is scanned (bytes), a PST checked message by message.
      if (p.fase === 'diagnostico' || p.fase === 'varredura') {
        setDiag((d) => (d?.estado === 'lendo' ? { estado: 'lendo', progresso: p } : d));
      } else {
        setSalvo((s) => (s.estado === 'salvando' ? { ...s, progresso: p } : s));
      }
    });
    const pararDiario = programa.ouvirDiario((e) => {
      setSalvo((s) => (s.estado === 'salvando' ? { ...s, eventos: [...s.eventos, e] } : s));
    });
    const pararArrasto = programa.ouvirArrasto((a) => {
      if (telaAtual.current !== 'caixa') return;
      if (a.tipo === 'drop') {
        setArrastando(false);
        escolherRef.current(a.caminhos[0]);
      } else {
        setArrastando(a.tipo !== 'leave');
      }
    });
    const aoEscolher = (ev: Event) => escolherRef.current((ev as CustomEvent<string>).detail);
    window.addEventListener('quorix-escolher', aoEscolher);
    return () => {
      pararProgresso();
      pararDiario();
      pararArrasto();
      window.removeEventListener('quorix-escolher', aoEscolher);
    };
  }, []);

  const trocarIdioma = (codigo: string) => {
    aplicarIdioma(codigo, true);
    setIdioma(codigo);
    programa.definirIdioma(codigo);
  };

  const trocarTema = () => {
    const nova = escuro ? 'claro' : 'escuro';
    setPreferencia(nova);
    guardarTema(nova);
  };

  const diagnosticar = () => {
    if (!item) return;
    const minha = caixa.nova();
    setArrastando(false);
    setTela('diagnostico');
    setDiag({ estado: 'lendo', progresso: null });
    programa.diagnosticar(item.caminho).then(
      minha((d: ResultadoDiagnostico) => setDiag({ estado: 'ok', d })),
      minha((e: unknown) => setDiag({ estado: 'erro', erro: textoDoErro(e) })),
    );
  };

  const recomecar = () => {
    programa.fechar();
    caixa.encerrar();
    setItem(null);
    setDiag(null);
    setSalvo(ESCOLHENDO);
    setTela('caixa');
  };

  const irParaSalvar = () => {
    setSalvo(ESCOLHENDO);
    setTela('salvar');
  };

  const salvar = (destino: Formato, dividir: string | null) => {
    const minha = caixa.atual();
    setSalvo({ estado: 'salvando', eventos: [], progresso: null });
    programa.salvar(destino, dividir).then(
      minha((feito: ResultadoSalvar) => setSalvo((s) => ({ estado: 'ok', feito, eventos: eventosDe(s).slice() }))),
      minha((e: unknown) => setSalvo((s) => ({ estado: 'erro', erro: textoDoErro(e), eventos: eventosDe(s).slice() }))),
    );
  };

  let desenho = null;
  if (tela === 'caixa') {
    desenho = (
      <TelaCaixa
        item={item}
        erro={erroEscolha}
        arrastando={arrastando}
        aoEscolher={escolher}
        aoTirar={() => setItem(null)}
        aoExaminar={diagnosticar}
      />
    );
  } else if (tela === 'diagnostico' && item) {
    desenho = <TelaDiagnostico item={item} diag={diag} aoTrocar={recomecar} aoSeguir={irParaSalvar} />;
  } else if (tela === 'salvar' && diag?.estado === 'ok') {
    desenho = (
      <TelaSalvar
        exame={diag.d.exame}
        salvo={salvo}
        aoVoltar={() => setTela('diagnostico')}
        aoSalvar={salvar}
        aoVer={() => setTela('relatorio')}
      />
    );
  } else if (tela === 'relatorio' && item) {
    desenho = <TelaRelatorio item={item} salvo={salvo} versao={sobre?.versao ?? ''} aoRecomecar={recomecar} />;
  }

  return (
    <div class="app" data-idioma={idioma}>
      <BarraTitulo idioma={idioma} escuro={escuro} aoIdioma={trocarIdioma} aoTema={trocarTema} />
      <div class="corpo">
        <Trilho
          tela={tela}
          item={item}
          diag={diag}
          salvo={salvo}
          tecnico={tecnico}
          versao={sobre?.versao ?? ''}
          aoModo={setTecnico}
        />
        <main class="palco" key={tela} ref={palco}>
          {desenho}
        </main>
      </div>
    </div>
  );
}
