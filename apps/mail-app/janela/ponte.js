// Injected into the top frame before the page's own scripts: the page's one
// way to the program (see PONTE.md). Runs as a user script, so the page's
// content-security policy does not apply to it; it evaluates no text.
(() => {
  "use strict";
  if (window.__quorix) return;
  // Every frame of the view can post to the handler; the program answers only
  // calls that carry this key, which the window writes into the top frame's
  // copy of this script and nowhere else. The post is bound now, before any
  // page script could wrap it and read the key.
  const chave = "__CHAVE_DA_PONTE__";
  const canal = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quorix;
  const postar = canal ? canal.postMessage.bind(canal) : null;
  const ouvintes = new Map();

  // Every answer comes as the text {"ok": value} or {"erro": text}.
  const invoke = (cmd, args = {}) => {
    if (!postar) return Promise.reject("not allowed");
    return postar({ cmd: String(cmd), args, chave }).then((texto) => {
      const envelope = JSON.parse(texto);
      if (Object.prototype.hasOwnProperty.call(envelope, "erro")) throw envelope.erro;
      return envelope.ok;
    });
  };

  const listen = (nome, fn) => {
    if (typeof fn !== "function") throw new TypeError("listen needs a function");
    if (!ouvintes.has(nome)) ouvintes.set(nome, new Set());
    const lista = ouvintes.get(nome);
    const registro = (carga) => fn(carga);
    lista.add(registro);
    return () => lista.delete(registro);
  };

  // Called by the program with the event's name and its JSON text.
  const entregar = (nome, texto) => {
    const lista = ouvintes.get(nome);
    if (!lista) return;
    const carga = JSON.parse(texto);
    for (const fn of [...lista]) {
      try {
        fn(carga);
      } catch (erro) {
        console.error(erro);
      }
    }
  };

  Object.defineProperty(window, "__quorix", {
    value: Object.freeze({ invoke, listen, _entregar: entregar }),
    writable: false,
    configurable: false,
    enumerable: false,
  });

  // Drag regions of the page's own title bar: a press on the marked element
  // itself moves the window, a double press toggles maximise.
  window.addEventListener("mousedown", (evento) => {
    const alvo = evento.target;
    if (evento.button !== 0 || !(alvo instanceof Element) || !alvo.hasAttribute("data-quorix-arrasto")) return;
    const falhou = (erro) => console.error(erro);
    if (evento.detail === 2) {
      invoke("plugin:window|toggle_maximize").catch(falhou);
    } else if (evento.detail === 1) {
      invoke("plugin:window|start_dragging").catch(falhou);
    }
  });
})();
