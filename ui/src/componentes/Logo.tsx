import { useId } from 'preact/hooks';

// The product's mark: an envelope mended by a stitch, in the brand gradient.
export function Logo({ altura = 20, classe }: { altura?: number; classe?: string }) {
  const g = `quorix-logo-${useId()}`;
  return (
    <svg class={classe} height={altura} viewBox="0 0 40 32" aria-hidden="true" focusable="false">
      <defs>
        <linearGradient id={g} x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" stop-color="rgb(var(--brand))" />
          <stop offset="0.55" stop-color="rgb(var(--brand-2))" />
          <stop offset="1" stop-color="rgb(var(--brand-3))" />
        </linearGradient>
      </defs>
      <rect x="2" y="4" width="36" height="24" rx="5" fill={`url(#${g})`} />
      <path d="M6 9 L20 19 L34 9" fill="none" stroke="#fff" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round" />
      <path d="M24 22.5 l3 3 l6.5 -7" fill="none" stroke="rgb(var(--accent))" stroke-width="2.8" stroke-linecap="round" stroke-linejoin="round" />
    </svg>
  );
}
