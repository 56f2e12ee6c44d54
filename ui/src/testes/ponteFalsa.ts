// A bridge whose replies and events the test controls: every call waits
// until the test answers it.
import { act } from '@testing-library/preact';
import type { Arrasto, Ponte } from '../ponte';

export interface Chamada {
  cmd: string;
  args: Record<string, unknown>;
  responder: (valor: unknown) => Promise<void>;
  falhar: (erro: string) => Promise<void>;
}

// Lets promise callbacks run, with the renders and effects they cause.
export const assentar = () =>
  act(async () => {
    for (let i = 0; i < 5; i++) await new Promise((r) => setTimeout(r, 0));
  });

export class PonteFalsa implements Ponte {
  chamadas: Chamada[] = [];
  janelas: string[] = [];
  dialogo: unknown = null;
  private ouvintes = new Map<string, Set<(c: unknown) => void>>();
  private arrasto = new Set<(a: Arrasto) => void>();
  // Commands answered at once, without the test's help.
  automaticas: Record<string, unknown> = { sobre: { versao: '0.1.1' }, definir_idioma: 'pt-BR', fechar: null, abrir: null, mostrar: null };

  invocar(cmd: string, args?: Record<string, unknown>): Promise<unknown> {
    return new Promise((resolve, reject) => {
      const chamada: Chamada = {
        cmd,
        args: args ?? {},
        responder: async (v) => { resolve(v); await assentar(); },
        falhar: async (e) => { reject(e); await assentar(); },
      };
      this.chamadas.push(chamada);
      if (cmd in this.automaticas) resolve(this.automaticas[cmd]);
    });
  }

  ouvir(evento: string, fn: (c: unknown) => void): () => void {
    if (!this.ouvintes.has(evento)) this.ouvintes.set(evento, new Set());
    this.ouvintes.get(evento)!.add(fn);
    return () => this.ouvintes.get(evento)!.delete(fn);
  }

  async janela(acao: string): Promise<void> {
    this.janelas.push(acao);
  }

  async abrirDialogo(): Promise<unknown> {
    return this.dialogo;
  }

  ouvirArrasto(fn: (a: Arrasto) => void): () => void {
    this.arrasto.add(fn);
    return () => this.arrasto.delete(fn);
  }

  async emitir(evento: string, carga: unknown): Promise<void> {
    this.ouvintes.get(evento)?.forEach((f) => f(carga));
    await assentar();
  }

  async arrastar(a: Arrasto): Promise<void> {
    this.arrasto.forEach((f) => f(a));
    await assentar();
  }

  // The calls of one command, oldest first.
  de(cmd: string): Chamada[] {
    return this.chamadas.filter((c) => c.cmd === cmd);
  }

  ultima(cmd: string): Chamada {
    const l = this.de(cmd);
    if (!l.length) throw new Error(`no call of ${cmd}; calls: ${this.chamadas.map((c) => c.cmd).join(', ')}`);
    return l[l.length - 1];
  }
}
