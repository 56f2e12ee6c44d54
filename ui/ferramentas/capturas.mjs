// Screenshots of the page in headless Chromium, driven through the
// DevTools protocol, for looking at the screens while working on them.
// Usage: node --experimental-websocket ferramentas/capturas.mjs URL OUT_DIR
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [url, saida = 'capturas'] = process.argv.slice(2);
mkdirSync(saida, { recursive: true });
const porta = 9300 + Math.floor(Math.random() * 500);
const perfil = mkdtempSync(join(tmpdir(), 'capturas-'));
const chrome = spawn('chromium', [
  '--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${perfil}`, `--remote-debugging-port=${porta}`,
  'about:blank',
], { stdio: 'ignore' });

const esperar = (ms) => new Promise((r) => setTimeout(r, ms));
let alvo;
for (let i = 0; i < 50 && !alvo; i++) {
  await esperar(200);
  try {
    const lista = await (await fetch(`http://127.0.0.1:${porta}/json`)).json();
    alvo = lista.find((x) => x.type === 'page');
  } catch { /* not up yet */ }
}
const ws = new WebSocket(alvo.webSocketDebuggerUrl);
await new Promise((r) => ws.addEventListener('open', r));
let seq = 0;
const pendentes = new Map();
ws.addEventListener('message', (m) => {
  const d = JSON.parse(m.data);
  if (d.id && pendentes.has(d.id)) { pendentes.get(d.id)(d); pendentes.delete(d.id); }
});
const cdp = (method, params = {}) => new Promise((r) => {
  const id = ++seq;
  pendentes.set(id, r);
  ws.send(JSON.stringify({ id, method, params }));
});
const js = async (expr) => {
  const r = await cdp('Runtime.evaluate', { expression: expr, awaitPromise: true, returnByValue: true });
  if (r.result?.exceptionDetails) throw new Error(`${expr}: ${JSON.stringify(r.result.exceptionDetails)}`);
  return r.result?.result?.value;
};
const foto = async (nome, largura = 1280, altura = 800) => {
  await cdp('Emulation.setDeviceMetricsOverride', { width: largura, height: altura, deviceScaleFactor: 1, mobile: false });
  await esperar(600);
  const r = await cdp('Page.captureScreenshot', { format: 'png' });
  writeFileSync(join(saida, `${nome}.png`), Buffer.from(r.result.data, 'base64'));
  console.log(`${nome}.png`);
};
const clicar = (sel) => js(`(() => { const e = [...document.querySelectorAll(${JSON.stringify(sel)})]; if (!e.length) throw new Error('no ${sel}'); e[0].click(); })()`);
const ate = async (expr, ms = 15000) => {
  for (let t = 0; t < ms; t += 100) { if (await js(expr)) return; await esperar(100); }
  throw new Error(`timeout: ${expr}`);
};

await cdp('Page.enable');
await cdp('Runtime.enable');
await cdp('Emulation.setDeviceMetricsOverride', { width: 1280, height: 800, deviceScaleFactor: 1, mobile: false });

async function roteiro(prefixo, preparo, tecnico = false) {
  await cdp('Page.navigate', { url });
  await esperar(800);
  await js(`localStorage.clear(); ${preparo}; true`);
  await cdp('Page.reload');
  await esperar(1000);
  if (tecnico) await js(`document.querySelectorAll('.modo button')[1].click()`);
  await foto(`${prefixo}-1-caixa`);
  await js(`window.dispatchEvent(new CustomEvent('quorix-escolher', { detail: 'C:\\\\Mail\\\\ana.pst' }))`);
  await ate(`!!document.querySelector('.cartao-arquivo')`);
  await foto(`${prefixo}-2-escolhido`);
  await clicar('.rodape .botao-primario');
  await esperar(500);
  await foto(`${prefixo}-3-lendo`);
  await ate(`!!document.querySelector('.painel-resultado')`);
  await ate(`document.querySelectorAll('.mensagem').length > 0`);
  await clicar('.mensagem');
  await ate(`!!document.querySelector('.leitor-corpo')`);
  await foto(`${prefixo}-4-diagnostico`, 1280, 1100);
  await foto(`${prefixo}-4b-diagnostico-curta`, 1024, 560);
  await clicar('.rodape .botao-primario');
  await esperar(400);
  await js(`document.querySelectorAll('.pilula')[2].click()`);
  await foto(`${prefixo}-5-salvar`);
  await clicar('.rodape .botao-primario');
  await esperar(1800);
  await foto(`${prefixo}-6-salvando`);
  await ate(`!document.querySelector('.rodape .botao-primario').disabled`, 30000);
  await foto(`${prefixo}-7-salvo`);
  await clicar('.rodape .botao-primario');
  await esperar(500);
  await foto(`${prefixo}-8-relatorio`);
}

try {
  await roteiro('pt', `localStorage.setItem('idioma', 'pt-BR')`);
  await roteiro('ar-escuro', `localStorage.setItem('idioma', 'ar'); localStorage.setItem('tema', 'escuro')`);
  await roteiro('ja-tecnico', `localStorage.setItem('idioma', 'ja')`, true);
} finally {
  ws.close();
  chrome.kill();
}
