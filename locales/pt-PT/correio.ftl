### Mensagens do motor de correio: diagnóstico, gravação, relatório e erros.

## Etapas do diário

correio-etapa-leitura = leitura
correio-etapa-gravacao = gravação

## Situação e tipo da caixa

correio-estado-integro = íntegra: nada a corrigir
correio-estado-reparavel = danificada, mas todas as mensagens são recuperadas inteiras
correio-estado-parcial = danificada: algumas mensagens são recuperadas incompletas
correio-estado-sem-conteudo = nenhuma mensagem encontrada
correio-situacao = Situação: { $estado }.
correio-tipo-pst = PST (Unicode)
correio-tipo-pst-ansi = PST antigo (ANSI, Outlook 97–2002)
correio-tipo-ost = OST (cache do Outlook/Exchange)
correio-tipo-mbox = Caixa MBOX

## Nomes de pastas, arquivos e itens

correio-pasta-recuperados = Itens recuperados
correio-pasta-raiz = (raiz do ficheiro)
correio-pasta-mensagens = Mensagens
correio-pasta-sem-nome = Pasta
correio-sem-assunto = sem assunto
correio-anexo = anexo
correio-caixa = caixa

## Diagnóstico de PST e OST

correio-pst-resumo = { $descricao }, { $tamanho }: { $pastas ->
    [one] { $pastas } pasta
   *[other] { $pastas } pastas
} e { $mensagens ->
    [one] { $mensagens } mensagem
   *[other] { $mensagens } mensagens
}.
correio-pst-nome-caixa = nome da caixa: { $nome }
correio-pst-cabecalho = O cabeçalho do ficheiro está estragado; o formato foi descoberto pelo conteúdo.
correio-pst-cortado = O ficheiro está cortado (cópia ou transferência interrompida); o que estava no fim perdeu-se.
correio-pst-indices = Os índices internos estavam danificados; as mensagens foram encontradas percorrendo o ficheiro inteiro.
correio-pst-nomes-achados = O mapa de nomes das propriedades não estava no índice; foi encontrado entre os blocos do ficheiro.
correio-pst-achadas = Pastas e mensagens que tinham desaparecido das listas e foram encontradas de novo: { $pastas } e { $mensagens }.
correio-pst-sem-pasta = Mensagens que perderam a pasta (vão para "{ $pasta }"): { $n }.
correio-pst-danificadas = Mensagens com partes danificadas (ficam incompletas): { $n }.
correio-pst-ilegiveis = Mensagens que já não podem ser lidas: { $n }.
correio-pst-ost = O OST é a cópia local de uma conta do Exchange ou do Outlook.com; o PST novo abre em qualquer Outlook, sem a conta.
correio-pst-senha = A caixa tinha palavra-passe do Outlook; o PST novo fica sem palavra-passe.

## Diagnóstico de MBOX

correio-mbox-resumo = Caixa MBOX, { $tamanho }: { $mensagens ->
    [one] { $mensagens } mensagem
   *[other] { $mensagens } mensagens
} ({ $inteiras ->
    [one] { $inteiras } inteira
   *[other] { $inteiras } inteiras
}).
correio-mbox-sem-separador = Mensagens que perderam a linha que separa uma mensagem da outra: { $n }.
correio-mbox-separador-falso = Mensagens que estavam partidas em duas por uma linha "From " no corpo: { $n }.
correio-mbox-zerado = Mensagens com trechos a zeros no disco: { $n }.
correio-mbox-cortadas = Mensagens que estão cortadas no fim: { $n }.
correio-mbox-repetidas = Mensagens que estão repetidas: { $n }.

## Gravação

correio-conferindo = A verificar a impressão digital do original (SHA-256) antes de começar.
correio-original-aberto = Original aberto só para leitura. Impressão digital guardada (SHA-256 { $hash }…).
correio-original-igual = O original continua exatamente igual (SHA-256 verificado).
correio-gravando-pst = A gravar o PST novo.
correio-dividido = Resultado dividido em { $n } ficheiros PST.
correio-convertendo = A converter as mensagens para { $formato }.
correio-fragmentos = Fragmentos soltos, sem cabeçalho de e-mail, deixados de fora: { $n }.
correio-salvas = Mensagens guardadas: { $n }.
correio-incompletas = Ficaram incompletas (partes perdidas no original): { $n }.
correio-ilegiveis = Mensagens que já não podiam ser lidas: { $n }.
correio-sistema = Itens internos do Outlook (pastas de sistema) não copiados, porque o Outlook os refaz sozinho: { $n }.
correio-rotulo-reparado = { $base } (reparado)
correio-rotulo-sem-data = { $base } (sem data)
correio-rotulo-parte = { $base } (parte { $parte })
correio-dividir-ano = ano

## Relatório

correio-rel-titulo = QUORIX MAIL REPAIR - RELATÓRIO
correio-rel-original = Original:
correio-rel-tamanho = Tamanho:
correio-rel-resultado = Resultado:
correio-rel-passos = PASSO A PASSO
correio-rel-nome = { $nome } - relatório

## Erros de comandos e tarefas

correio-erro-sem-pst = Não encontrei nada de PST ou OST neste ficheiro.
correio-erro-ler = Não foi possível ler o ficheiro: { $erro }
correio-erro-pasta = Escolha o ficheiro da caixa (.pst, .ost ou .mbox), não uma pasta.
correio-erro-nenhuma-aberta = Nenhuma caixa aberta.
correio-erro-mensagem = Esta mensagem já não pode ser lida.
correio-erro-sem-mensagens = não encontrei mensagens de e-mail neste ficheiro
correio-erro-mbox-pst = MBOX para PST ainda não está disponível; guarde como MBOX ou EML
correio-erro-divisao = "{ $texto }" não é "{ $ano }" nem um tamanho em GB
correio-erro-salvar = Não foi possível guardar: { $erro }
correio-erro-relatorio = Não foi possível gravar o relatório: { $erro }

correio-pst-alem-do-fim = Trechos que os índices ainda indicam, mas que ficavam depois do corte do ficheiro e se perderam: { $n }.
correio-pst-indices-perdidos = Partes dos índices internos que não foi possível recuperar (as mensagens registadas nelas podem ter-se perdido): { $n }.
correio-pst-perdidas = Pastas e mensagens que as listas ainda mostram, mas que já não estão no ficheiro (perdidas): { $pastas } e { $mensagens }.
correio-pst-nomes = O mapa de nomes das propriedades estava danificado; campos com nome próprio (como categorias e dados de compromissos e contactos) podem faltar nas mensagens.
correio-colunas-demais = Colunas das listas de destinatários além do limite de 255 do formato, deixadas de fora: { $n }.
correio-nomes-cheios = Propriedades com nome deixadas de fora porque o mapa de nomes do novo PST ficou cheio: { $n }.
correio-tipos-invalidos = Propriedades de tipo inválido (ilegíveis no original) deixadas de fora: { $n }.
correio-recusada = Mensagem maior do que o formato PST suporta, deixada de fora.
correio-recusadas = Mensagens maiores do que o formato PST suporta, deixadas de fora: { $n }.

## Gravação: causas de falha que o utilizador pode resolver

correio-erro-pasta-sem-permissao = sem permissão para gravar na pasta { $pasta }. Copie a caixa para uma pasta sua onde seja possível gravar (como Documentos) e abra essa cópia.
correio-erro-pasta-so-leitura = a pasta { $pasta } está num disco só de leitura. Copie a caixa para uma pasta sua onde seja possível gravar (como Documentos) e abra essa cópia.
correio-erro-disco-cheio = o disco da pasta { $pasta } ficou cheio. Liberte espaço nele, ou copie a caixa para um disco com mais espaço e abra essa cópia.
correio-erro-pasta-sumiu = a pasta { $pasta } já não existe (o disco foi retirado ou a pasta foi apagada). Verifique o disco, ou copie a caixa para uma pasta sua e abra essa cópia.
correio-erro-caminho-longo = o caminho da pasta { $pasta } é demasiado longo. Copie a caixa para uma pasta de caminho curto (como Documentos) e abra essa cópia.
correio-erro-disco = o disco da pasta { $pasta } deu erro ao gravar. Verifique o disco, ou copie a caixa para outro disco e abra essa cópia.
correio-erro-pasta-link = { $pasta } é um atalho (ligação simbólica) para outro lugar, e a gravação não passa por atalhos. Apague ou mude o nome desse atalho, ou copie a caixa para outra pasta e abra essa cópia.
correio-erro-sem-leitura = Sem permissão para ler { $caminho }. Copie a caixa para uma pasta sua (como Documentos) e abra essa cópia.
correio-original-encolheu = O original encolheu ou desapareceu durante a gravação (disco retirado, rede em baixo ou outro programa a mexer nele); nada foi gravado na pasta de saída.
correio-rascunhos-recolhidos = Pastas de trabalho deixadas por gravações interrompidas, apagadas: { $n }.
