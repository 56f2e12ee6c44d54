### Mensagens do motor de correio: diagnóstico, gravação, relatório e erros.

## Etapas do diário

correio-etapa-leitura = leitura
correio-etapa-gravacao = gravação

## Situação e tipo da caixa

correio-estado-integro = íntegra: nada a corrigir
correio-estado-reparavel = danificada, mas todas as mensagens voltam inteiras
correio-estado-parcial = danificada: algumas mensagens voltam incompletas
correio-estado-sem-conteudo = nenhuma mensagem encontrada
correio-situacao = Situação: { $estado }.
correio-tipo-pst = PST (Unicode)
correio-tipo-pst-ansi = PST antigo (ANSI, Outlook 97–2002)
correio-tipo-ost = OST (cache do Outlook/Exchange)
correio-tipo-mbox = Caixa MBOX

## Nomes de pastas, arquivos e itens

correio-pasta-recuperados = Itens recuperados
correio-pasta-raiz = (raiz do arquivo)
correio-pasta-mensagens = Mensagens
correio-pasta-sem-nome = Pasta
correio-sem-assunto = sem assunto
correio-anexo = anexo
correio-caixa = caixa

## Diagnóstico de PST e OST

correio-pst-resumo = { $descricao }, { $tamanho }: { $pastas ->
    [0] { $pastas } pastas
    [one] { $pastas } pasta
   *[other] { $pastas } pastas
} e { $mensagens ->
    [0] { $mensagens } mensagens
    [one] { $mensagens } mensagem
   *[other] { $mensagens } mensagens
}.
correio-pst-nome-caixa = nome da caixa: { $nome }
correio-pst-cabecalho = O cabeçalho do arquivo está estragado; o formato foi descoberto pelo conteúdo.
correio-pst-cortado = O arquivo está cortado (cópia ou download interrompido); o que estava no fim se perdeu.
correio-pst-indices = Os índices internos estavam danificados; as mensagens foram achadas varrendo o arquivo inteiro.
correio-pst-nomes-achados = O mapa de nomes das propriedades não estava no índice; foi achado entre os blocos do arquivo.
correio-pst-achadas = Pastas e mensagens que tinham sumido das listas e foram achadas de novo: { $pastas } e { $mensagens }.
correio-pst-sem-pasta = Mensagens que perderam a pasta (vão para "{ $pasta }"): { $n }.
correio-pst-danificadas = Mensagens com partes danificadas (voltam incompletas): { $n }.
correio-pst-ilegiveis = Mensagens que não têm mais como ser lidas: { $n }.
correio-pst-ost = OST é a cópia local de uma conta do Exchange ou Outlook.com; o PST novo abre em qualquer Outlook, sem a conta.
correio-pst-senha = A caixa tinha senha do Outlook; o PST novo sai sem senha.

## Diagnóstico de MBOX

correio-mbox-resumo = Caixa MBOX, { $tamanho }: { $mensagens ->
    [0] { $mensagens } mensagens
    [one] { $mensagens } mensagem
   *[other] { $mensagens } mensagens
} ({ $inteiras ->
    [0] { $inteiras } inteiras
    [one] { $inteiras } inteira
   *[other] { $inteiras } inteiras
}).
correio-mbox-sem-separador = Mensagens que perderam a linha que separa uma mensagem da outra: { $n }.
correio-mbox-separador-falso = Mensagens que estavam partidas em duas por uma linha "From " no corpo: { $n }.
correio-mbox-zerado = Mensagens que têm trechos zerados no disco: { $n }.
correio-mbox-cortadas = Mensagens que estão cortadas no fim: { $n }.
correio-mbox-repetidas = Mensagens que estão repetidas: { $n }.

## Gravação

correio-conferindo = Conferindo a impressão digital do original (SHA-256) antes de começar.
correio-original-aberto = Original aberto só para leitura. Impressão digital guardada (SHA-256 { $hash }…).
correio-original-igual = O original continua exatamente igual (SHA-256 conferido).
correio-gravando-pst = Gravando o PST novo.
correio-dividido = Resultado dividido em { $n } arquivos PST.
correio-convertendo = Convertendo as mensagens para { $formato }.
correio-fragmentos = Trechos soltos, sem cabeçalho de e-mail, deixados de fora: { $n }.
correio-salvas = Mensagens salvas: { $n }.
correio-incompletas = Saíram incompletas (partes perdidas no original): { $n }.
correio-ilegiveis = Mensagens que não tinham mais como ser lidas: { $n }.
correio-sistema = Itens internos do Outlook (pastas de sistema) não copiados, porque o Outlook refaz sozinho: { $n }.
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

correio-erro-sem-pst = Não achei nada de PST ou OST neste arquivo.
correio-erro-ler = Não consegui ler o arquivo: { $erro }
correio-erro-pasta = Escolha o arquivo da caixa (.pst, .ost ou .mbox), não uma pasta.
correio-erro-nenhuma-aberta = Nenhuma caixa aberta.
correio-erro-mensagem = Esta mensagem não tem mais como ser lida.
correio-erro-sem-mensagens = não achei mensagens de e-mail neste arquivo
correio-erro-mbox-pst = MBOX para PST ainda não está disponível; salve como MBOX ou EML
correio-erro-divisao = "{ $texto }" não é "{ $ano }" nem um tamanho em GB
correio-erro-salvar = Não foi possível salvar: { $erro }
correio-erro-relatorio = Não consegui gravar o relatório: { $erro }

correio-pst-alem-do-fim = Trechos que os índices ainda apontam, mas que ficavam depois do corte do arquivo e se perderam: { $n }.
correio-pst-indices-perdidos = Partes dos índices internos que não deu para recuperar (mensagens registradas nelas podem ter se perdido): { $n }.
correio-pst-perdidas = Pastas e mensagens que as listas ainda mostram, mas que não estão mais no arquivo (perdidas): { $pastas } e { $mensagens }.
correio-pst-nomes = O mapa de nomes das propriedades estava danificado; campos com nome próprio (como categorias e dados de compromissos e contatos) podem faltar nas mensagens.
correio-colunas-demais = Colunas das listas de destinatários além do limite de 255 do formato, deixadas de fora: { $n }.
correio-nomes-cheios = Propriedades com nome deixadas de fora porque o mapa de nomes do novo PST encheu: { $n }.
correio-tipos-invalidos = Propriedades de tipo inválido (ilegíveis no original) deixadas de fora: { $n }.
correio-recusada = Mensagem maior do que o formato PST comporta, deixada de fora.
correio-recusadas = Mensagens maiores do que o formato PST comporta, deixadas de fora: { $n }.

## Gravação: causas de falha que o usuário pode resolver

correio-erro-pasta-sem-permissao = sem permissão para gravar na pasta { $pasta }. Copie a caixa para uma pasta sua onde dê para gravar (como Documentos) e abra essa cópia.
correio-erro-pasta-so-leitura = a pasta { $pasta } fica num disco só de leitura. Copie a caixa para uma pasta sua onde dê para gravar (como Documentos) e abra essa cópia.
correio-erro-disco-cheio = o disco da pasta { $pasta } ficou cheio. Libere espaço nele, ou copie a caixa para um disco com mais espaço e abra essa cópia.
correio-erro-pasta-sumiu = a pasta { $pasta } não existe mais (o disco foi retirado ou a pasta foi apagada). Confira o disco, ou copie a caixa para uma pasta sua e abra essa cópia.
correio-erro-caminho-longo = o caminho da pasta { $pasta } é longo demais. Copie a caixa para uma pasta de caminho curto (como Documentos) e abra essa cópia.
correio-erro-disco = o disco da pasta { $pasta } deu erro ao gravar. Confira o disco, ou copie a caixa para outro disco e abra essa cópia.
correio-erro-pasta-link = { $pasta } é um atalho (link simbólico) para outro lugar, e a gravação não passa por atalhos. Apague ou renomeie esse atalho, ou copie a caixa para outra pasta e abra essa cópia.
correio-erro-sem-leitura = Sem permissão para ler { $caminho }. Copie a caixa para uma pasta sua (como Documentos) e abra essa cópia.
correio-original-encolheu = O original encolheu ou sumiu durante a gravação (disco retirado, rede caída ou outro programa mexendo nele); nada foi gravado na pasta de saída.
correio-rascunhos-recolhidos = Pastas de trabalho deixadas por gravações interrompidas, apagadas: { $n }.
