// How the page prepares mail text for showing: names free of direction
// overrides, and long bodies cut into blocks that lay out one at a time.

// LEFT-TO-RIGHT and RIGHT-TO-LEFT OVERRIDE turn the characters after them
// around: "Invoice \u202eFDP.exe" reads as "Invoice exe.PDF". A name shows
// the replacement character in their place, so what is read is what is there.
const SOBREPOSICAO = /[\u202d\u202e]/g;

export function semSobreposicao(nome: string): string {
  return nome.replace(SOBREPOSICAO, '\ufffd');
}

// About a screenful of text or more: small enough that one block lays out
// well inside a frame, large enough that a 5 MB body is about a thousand.
export const BLOCO_MAX = 4096;

// The body cut into consecutive pieces of at most `max` UTF-16 units, each
// ending at a line break where one is near, else after a space, else where
// it must (never between the halves of a surrogate pair). Joined, the pieces
// are the body again.
export function dividirEmBlocos(texto: string, max = BLOCO_MAX): string[] {
  const blocos: string[] = [];
  let inicio = 0;
  while (texto.length - inicio > max) {
    const limite = inicio + max;
    // Only the block's second half is searched: a break earlier would make
    // many small blocks, and a search with no end would make the cutting
    // of a body without breaks quadratic.
    const meio = inicio + Math.floor(max / 2);
    const janela = texto.slice(meio, limite);
    let dentro = janela.lastIndexOf('\n');
    if (dentro < 0) dentro = janela.lastIndexOf(' ');
    let corte = dentro >= 0 ? meio + dentro + 1 : limite;
    if (dentro < 0) {
      const c = texto.charCodeAt(corte - 1);
      if (c >= 0xd800 && c <= 0xdbff) corte--;
    }
    blocos.push(texto.slice(inicio, corte));
    inicio = corte;
  }
  if (inicio < texto.length || blocos.length === 0) blocos.push(texto.slice(inicio));
  return blocos;
}
