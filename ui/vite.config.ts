/// <reference types="vitest/config" />
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { defineConfig, type Plugin } from 'vite';
import preact from '@preact/preset-vite';

// The fonts' licences travel with the font files they cover.
function licencasDasFontes(): Plugin {
  const familias = ['inter', 'montserrat', 'ibm-plex-sans-arabic'];
  return {
    name: 'licencas-das-fontes',
    apply: 'build',
    generateBundle() {
      for (const f of familias) {
        const caminho = fileURLToPath(new URL(`./node_modules/@fontsource/${f}/LICENSE`, import.meta.url));
        this.emitFile({ type: 'asset', fileName: `assets/${f}-LICENSE.txt`, source: readFileSync(caminho, 'utf8') });
      }
    },
  };
}

export default defineConfig({
  base: './',
  plugins: [preact(), licencasDasFontes()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    target: 'es2022',
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx'],
    setupFiles: ['src/testes/preparo.ts'],
  },
});
