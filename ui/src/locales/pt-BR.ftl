# Textos das telas do Quorix Mail Repair, português do Brasil.
# Este é o catálogo de referência: os outros têm os mesmos ids, na mesma
# ordem e com as mesmas variáveis.

## Comum

voltar = Voltar
so-leitura = Só leitura
passo = Passo { $n } de 4
passo-nome = Passo { $n } de 4 · { $nome }
pasta-reparados = Reparados

## Barra de título

tb-original = Original protegido
tb-tema = Alternar tema claro e escuro
tb-idioma = Idioma
tb-minimizar = Minimizar
tb-maximizar = Maximizar ou restaurar
tb-fechar = Fechar

## Veredito

estado-integro-chip = Íntegra
estado-integro-titulo = A caixa está íntegra
estado-reparavel-chip = Reparável
estado-reparavel-titulo = Dá para salvar todas as mensagens
estado-parcial-chip = Recuperação parcial
estado-parcial-titulo = Dá para salvar a caixa, com algumas mensagens incompletas
estado-sem-conteudo-chip = Sem mensagens
estado-sem-conteudo-titulo = Não encontramos mensagens neste arquivo

## Passos (trilho)

trilho-titulo = Etapas
tela-caixa = Caixa
tela-diagnostico = Diagnóstico
tela-salvar = Salvar
tela-relatorio = Relatório
trilho-lendo = Lendo a caixa…
trilho-nao-leu = Não foi possível ler
trilho-andamento = Salvando…
trilho-concluido = Salvo
trilho-falhou = Não foi salvo
trilho-escolha = Escolha o formato
trilho-original-dica = O arquivo original é só lido, nunca alterado.
trilho-original = Original
trilho-nunca-alterado = Nunca é alterado
modo = Modo
modo-guiado = Guiado
modo-tecnico = Técnico
sobre-versao = Versão { $versao }

## 1. Caixa

caixa-titulo = Escolha a caixa de e-mail
caixa-lead = Abra o arquivo PST, OST ou MBOX que deu problema. Vamos examiná-lo sem mudar nada nele.
caixa-arraste = Arraste o arquivo da caixa para cá
caixa-arraste-outra = Arraste outro arquivo para trocar
caixa-formatos = PST, OST ou MBOX, de qualquer tamanho
caixa-escolher = Escolher arquivo
caixa-tipo-ost = Caixa offline do Outlook (OST)
caixa-tipo-pst = Arquivo de dados do Outlook (PST)
caixa-tipo-mbox = Caixa MBOX
caixa-tirar = Tirar { $nome }
promessa-intacto = O original fica intacto
promessa-intacto-texto = O arquivo é só lido; o resultado vai para uma pasta nova.
promessa-previa = Veja antes de salvar
promessa-previa-texto = Navegue pelas pastas e leia as mensagens recuperadas.
promessa-local = Tudo no seu computador
promessa-local-texto = Nada é enviado pela internet.
caixa-onde = O Outlook costuma guardar as caixas em Documentos › Arquivos do Outlook, ou em AppData › Local › Microsoft › Outlook.
caixa-pronta = Arquivo escolhido. O original não será alterado.
caixa-escolha = Escolha um arquivo para começar.
caixa-examinar = Examinar a caixa

## 2. Diagnóstico

diag-examinando = Examinando a caixa…
diag-nao-leu = Não foi possível ler esta caixa
diag-lead = Conferimos cada mensagem e cada pasta. Nada é gravado nesta etapa.
diag-trocar = Trocar de arquivo
diag-nada-gravado = Nada foi gravado até agora.
diag-salvar-converter = Salvar ou converter
diag-escolher = Escolher como salvar
diag-conferindo = Conferindo { $feitos } de { $total ->
    [0] { $total } mensagens
    [one] { $total } mensagem
   *[other] { $total } mensagens
}
diag-indices = Lendo os índices do arquivo…
diag-varrendo = Lendo as mensagens da caixa…
diag-demora = Caixas grandes podem levar alguns minutos.
diag-pastas = Pastas
diag-pastas-h = com mensagens
diag-mensagens = Mensagens
diag-mensagens-h = encontradas na caixa
diag-incompletas = Incompletas
diag-incompletas-h = voltam com partes faltando
diag-ilegiveis = Ilegíveis
diag-ilegiveis-h = não têm mais como ser lidas
diag-integra-dica = A caixa não precisa de reparo, mas você pode salvar uma cópia ou convertê-la para outro formato.
resumo-sem-conteudo = Não há mensagens de e-mail para salvar neste arquivo.
resumo-integro = { $n ->
    [0] { $n } mensagens em perfeito estado.
    [one] { $n } mensagem em perfeito estado.
   *[other] { $n } mensagens em perfeito estado.
}
resumo-reparavel = { $n ->
    [0] { $n } mensagens encontradas, todas inteiras depois do reparo.
    [one] { $n } mensagem encontrada, inteira depois do reparo.
   *[other] { $n } mensagens encontradas, todas inteiras depois do reparo.
}
resumo-parcial = { $n ->
    [0] { $n } mensagens encontradas
    [one] { $n } mensagem encontrada
   *[other] { $n } mensagens encontradas
}; { $ruins ->
    [0] { $ruins } voltam incompletas ou não têm mais como ser lidas
    [one] { $ruins } volta incompleta ou não tem mais como ser lida
   *[other] { $ruins } voltam incompletas ou não têm mais como ser lidas
}.

## Prévia

previa-titulo = Prévia
previa-dica = Veja o que será salvo. Nada aqui altera o arquivo.
previa-pastas = Pastas
previa-mensagens = Mensagens
previa-sem-remetente = (sem remetente)
previa-sem-assunto = (sem assunto)
previa-sem-nome = (sem nome)
previa-sem-texto = (mensagem sem texto)
previa-mais = Mostrar mais ({ $n } restantes)
previa-so-subpastas = Esta pasta só tem subpastas.
previa-escolha = Escolha uma mensagem para ler.
previa-ilegivel = Não foi possível ler esta mensagem.
previa-de = De
previa-para = Para
previa-data = Data
previa-danificada = Esta mensagem está danificada: algumas partes podem faltar.

## 3. Salvar

fmt-pst = Novo arquivo PST
fmt-pst-texto = Um PST Unicode novo, que o Outlook abre direto.
fmt-mbox = MBOX
fmt-mbox-texto = Um arquivo por pasta, para o Thunderbird, o Apple Mail e outros.
fmt-eml = Mensagens EML
fmt-eml-texto = Um arquivo por mensagem, que qualquer programa de e-mail abre.
salvar-titulo = Como você quer salvar?
salvar-lead = O resultado vai para a pasta { $pasta }, ao lado do original. Nada é sobrescrito.
salvar-formato = Formato
salvar-recomendado = Recomendado
salvar-mbox-pst = Uma caixa MBOX não pode virar PST: escolha MBOX ou EML.
dividir-titulo = Dividir o PST
dividir-dica = Arquivos menores abrem mais rápido no Outlook.
dividir = Divisão
dividir-nao = Um arquivo só
dividir-ano = Um por ano
dividir-tamanho = Por tamanho
dividir-gb = Tamanho máximo de cada parte, em GB
dividir-minimo = Cada parte precisa ter pelo menos 0,1 GB.
salvar-protegido = O original continua protegido.
salvar-como = Salvar como { $formato }

## Salvando

tarefa-inicio = Conferir o original
tarefa-gravacao = Gravar as mensagens
tarefa-fim = Conferir e terminar
licao-inicio = Primeiro, uma impressão digital
licao-gravacao = Mensagem por mensagem
licao-fim = A conferência final
licao-trabalhando = Trabalhando
licao-preparando = Preparando
licao-abrindo = Abrindo a caixa para começar a gravação.
licao-titulo = Enquanto isso
salvando-pronto = Pronto!
salvando-falhou = Não foi possível salvar
salvando-como = Salvando como { $formato }
salvando-gravadas = { $n ->
    [0] { $n } mensagens gravadas até agora.
    [one] { $n } mensagem gravada até agora.
   *[other] { $n } mensagens gravadas até agora.
}
salvando-preparando = Preparando a gravação…
salvando-demora = Pode levar alguns minutos. Não feche a janela.
salvando-ver = Ver relatório

## Etapas do registro (modo técnico)

etapa-inicio = início
etapa-leitura = leitura
etapa-gravacao = gravação
etapa-fim = fim

## 4. Relatório

rel-pronto = Caixa salva
rel-pronto-texto = Estão na pasta { $pasta }, ao lado do original.
rel-falhou = A caixa não foi salva
rel-falhou-texto = O original continua como estava. Veja o motivo abaixo.
rel-salvas = Salvas
rel-salvas-h = mensagens gravadas
rel-incompletas = Incompletas
rel-incompletas-h = gravadas com partes faltando
rel-original = Original
rel-intacto = Intacto
rel-atencao = Atenção
rel-sha = conferido por SHA-256
rel-relatorio = Relatório
rel-salvo = salvo
rel-mostrar = Mostrar
rel-abrir = Abrir
rel-verificacao = Verificação
rel-verificacao-ok = O original não mudou.
rel-verificacao-ver = O original mudou durante o trabalho: confira o arquivo.
rel-versao = Versão
rel-outlook = Para abrir no Outlook: Arquivo › Abrir e Exportar › Abrir Arquivo de Dados do Outlook, e escolha o PST na pasta { $pasta }.
rel-outra = Reparar outra caixa
rel-abrir-pasta = Abrir pasta { $pasta }
rel-nao-abriu = Não foi possível abrir { $caminho }.

## Janela de arquivo

dialogo-titulo = Escolher a caixa de e-mail
dialogo-caixas = Caixas de e-mail
dialogo-todos = Todos os arquivos

## Dados de exemplo (só para ver a página fora do programa)

amostra-caminho = C:\Users\ana\Documentos\Arquivos do Outlook\ana.pst
amostra-tamanho = 2,4 GB
amostra-descricao = Arquivo de dados do Outlook (PST Unicode)
amostra-achado = 3 mensagens têm anexos que não puderam ser lidos inteiros.
amostra-raiz = Caixa de Ana
amostra-entrada = Caixa de Entrada
amostra-enviados = Itens Enviados
amostra-projetos = Projetos
amostra-arquivo = Arquivo morto
amostra-pessoa-1 = Beatriz Lima
amostra-pessoa-2 = Carlos Souza
amostra-pessoa-3 = Daniela Rocha
amostra-assunto-1 = Proposta revisada para o cliente
amostra-assunto-2 = Reunião de quinta-feira
amostra-assunto-3 = Fotos da viagem
amostra-assunto-4 = Relatório mensal de vendas
amostra-corpo = Oi, Ana,{"\u000A"}{"\u000A"}segue a versão revisada da proposta. Mudei os prazos da segunda fase e acrescentei o orçamento do treinamento.{"\u000A"}{"\u000A"}Um abraço,{"\u000A"}Beatriz
amostra-anexo-1 = proposta-v3.pdf
amostra-anexo-2 = orcamento.xlsx
amostra-diario-inicio = Impressão digital do original tirada.
amostra-diario-gravacao = Gravando as mensagens na pasta nova.
amostra-diario-fim = O original foi conferido de novo: não mudou.
