import { render } from 'preact';
import './estilo/fontes.css';
import './estilo/tokens.css';
import './estilo/pagina.css';
import { App } from './componentes/App';

render(<App />, document.getElementById('root')!);
