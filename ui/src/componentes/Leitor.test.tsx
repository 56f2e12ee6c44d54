// The reader: a long body comes in blocks over several moments, every field
// stands isolated from its neighbours.
import { describe, expect, it } from 'vitest';
import { render, waitFor } from '@testing-library/preact';
import type { Mensagem } from '../registros';
import { BLOCO_MAX } from '../textoCorreio';
import { Leitor } from './Leitor';

const mensagem = (o: Partial<Mensagem> = {}): Mensagem => ({
  assunto: 'Assunto', de: 'a@exemplo.com', para: 'b@exemplo.com', data: '2024-05-17 10:42:00', texto: 'corpo', anexos: [], danificada: false, ...o,
});

describe('reader', () => {
  it('draws a long body a screenful first and the rest in later moments, whole in the end', async () => {
    const texto = Array.from({ length: 40000 }, (_, i) => `linha ${i} do corpo longo`).join('\n');
    const { container } = render(<Leitor leitura={{ estado: 'ok', m: mensagem({ texto }) }} />);
    const corpo = container.querySelector('.leitor-corpo')!;
    const primeiros = corpo.querySelectorAll('.leitor-bloco').length;
    expect(primeiros).toBeGreaterThan(0);
    expect(primeiros * BLOCO_MAX).toBeLessThan(texto.length / 10);
    expect(corpo.getAttribute('aria-busy')).toBe('true');
    await waitFor(() => expect(corpo.getAttribute('aria-busy')).toBe('false'), { timeout: 5000 });
    expect(corpo.textContent).toBe(texto);
  });

  it('starts a new body over, never with the blocks of the one before', async () => {
    const longo = 'x'.repeat(BLOCO_MAX * 200);
    const { container, rerender } = render(<Leitor leitura={{ estado: 'ok', m: mensagem({ texto: longo }) }} />);
    const corpo = () => container.querySelector('.leitor-corpo')!;
    await waitFor(() => expect(corpo().getAttribute('aria-busy')).toBe('false'), { timeout: 5000 });
    rerender(<Leitor leitura={{ estado: 'ok', m: mensagem({ texto: 'y'.repeat(BLOCO_MAX * 200) }) }} />);
    expect(corpo().querySelectorAll('.leitor-bloco').length).toBeLessThan(10);
    expect(corpo().textContent!.startsWith('y')).toBe(true);
  });

  it('isolates every field and shows direction overrides for what they are', () => {
    const { container } = render(
      <Leitor
        leitura={{
          estado: 'ok',
          m: mensagem({
            assunto: 'Fatura \u202efdp.exe', de: 'Invoice \u202eFDP.exe', para: '\u0645\u0631\u064a\u0645 <m@x>',
            anexos: ['enron (\u0645\u064f\u0635\u0644\u064e\u062d).pst', 'x\u202eFDP.scr'],
          }),
        }}
      />,
    );
    const campos = [...container.querySelectorAll('.leitor-campos dd')];
    expect(campos.map((d) => d.getAttribute('dir'))).toEqual(['auto', 'auto', 'auto']);
    expect(campos[0].textContent).toBe('Invoice \ufffdFDP.exe');
    expect(container.querySelector('.leitor-assunto')!.textContent).toBe('Fatura \ufffdfdp.exe');
    const anexos = [...container.querySelectorAll('.leitor-anexos .chip-nome')];
    expect(anexos.map((a) => [a.getAttribute('dir'), a.textContent])).toEqual([
      ['auto', 'enron (\u0645\u064f\u0635\u0644\u064e\u062d).pst'],
      ['auto', 'x\ufffdFDP.scr'],
    ]);
    // A cut name keeps its whole text in the tooltip.
    expect(container.querySelectorAll('.leitor-anexos [title]')[0].getAttribute('title')).toBe(anexos[0].textContent);
  });
});
