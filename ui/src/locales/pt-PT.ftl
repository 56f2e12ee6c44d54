# Textos dos ecrãs do Quorix Mail Repair, português de Portugal.
# Os mesmos ids, pela mesma ordem e com as mesmas variáveis do catálogo
# de referência pt-BR.

## Comum

voltar = Voltar
so-leitura = Só de leitura
passo = Passo { $n } de 4
passo-nome = Passo { $n } de 4 · { $nome }
pasta-reparados = Reparados

## Barra de título

tb-original = Original protegido
tb-tema = Alternar entre tema claro e escuro
tb-idioma = Idioma
tb-minimizar = Minimizar
tb-maximizar = Maximizar ou restaurar
tb-fechar = Fechar

## Veredicto

estado-integro-chip = Íntegra
estado-integro-titulo = A caixa está íntegra
estado-reparavel-chip = Reparável
estado-reparavel-titulo = É possível guardar todas as mensagens
estado-parcial-chip = Recuperação parcial
estado-parcial-titulo = É possível guardar a caixa, com algumas mensagens incompletas
estado-sem-conteudo-chip = Sem mensagens
estado-sem-conteudo-titulo = Não encontrámos mensagens neste ficheiro

## Passos (barra lateral)

trilho-titulo = Etapas
tela-caixa = Caixa
tela-diagnostico = Diagnóstico
tela-salvar = Guardar
tela-relatorio = Relatório
trilho-lendo = A ler a caixa…
trilho-nao-leu = Não foi possível ler
trilho-andamento = A guardar…
trilho-concluido = Guardado
trilho-falhou = Não foi guardado
trilho-escolha = Escolha o formato
trilho-original-dica = O ficheiro original é apenas lido, nunca alterado.
trilho-original = Original
trilho-nunca-alterado = Nunca é alterado
modo = Modo
modo-guiado = Guiado
modo-tecnico = Técnico
sobre-versao = Versão { $versao }

## 1. Caixa

caixa-titulo = Escolha a caixa de correio
caixa-lead = Abra o ficheiro PST, OST ou MBOX com problemas. Vamos examiná-lo sem alterar nada nele.
caixa-arraste = Arraste para aqui o ficheiro da caixa
caixa-arraste-outra = Arraste outro ficheiro para trocar
caixa-formatos = PST, OST ou MBOX, de qualquer tamanho
caixa-escolher = Escolher ficheiro
caixa-tipo-ost = Caixa offline do Outlook (OST)
caixa-tipo-pst = Ficheiro de dados do Outlook (PST)
caixa-tipo-mbox = Caixa MBOX
caixa-tirar = Retirar { $nome }
promessa-intacto = O original fica intacto
promessa-intacto-texto = O ficheiro é apenas lido; o resultado vai para uma pasta nova.
promessa-previa = Veja antes de guardar
promessa-previa-texto = Percorra as pastas e leia as mensagens recuperadas.
promessa-local = Tudo no seu computador
promessa-local-texto = Nada é enviado pela Internet.
caixa-onde = O Outlook costuma guardar as caixas em Documentos › Ficheiros do Outlook, ou em AppData › Local › Microsoft › Outlook.
caixa-pronta = Ficheiro escolhido. O original não será alterado.
caixa-escolha = Escolha um ficheiro para começar.
caixa-examinar = Examinar a caixa

## 2. Diagnóstico

diag-examinando = A examinar a caixa…
diag-nao-leu = Não foi possível ler esta caixa
diag-lead = Verificamos cada mensagem e cada pasta. Nada é gravado nesta etapa.
diag-trocar = Trocar de ficheiro
diag-nada-gravado = Nada foi gravado até agora.
diag-salvar-converter = Guardar ou converter
diag-escolher = Escolher como guardar
diag-conferindo = A verificar { $feitos } de { $total ->
    [one] { $total } mensagem
   *[other] { $total } mensagens
}
diag-indices = A ler os índices do ficheiro…
diag-varrendo = A ler as mensagens da caixa…
diag-demora = Caixas grandes podem demorar alguns minutos.
diag-pastas = Pastas
diag-pastas-h = com mensagens
diag-mensagens = Mensagens
diag-mensagens-h = encontradas na caixa
diag-incompletas = Incompletas
diag-incompletas-h = voltam com partes em falta
diag-ilegiveis = Ilegíveis
diag-ilegiveis-h = já não podem ser lidas
diag-integra-dica = A caixa não precisa de reparação, mas pode guardar uma cópia ou convertê-la para outro formato.
resumo-sem-conteudo = Não há mensagens de correio para guardar neste ficheiro.
resumo-integro = { $n ->
    [one] { $n } mensagem em perfeito estado.
   *[other] { $n } mensagens em perfeito estado.
}
resumo-reparavel = { $n ->
    [one] { $n } mensagem encontrada, inteira depois da reparação.
   *[other] { $n } mensagens encontradas, todas inteiras depois da reparação.
}
resumo-parcial = { $n ->
    [one] { $n } mensagem encontrada
   *[other] { $n } mensagens encontradas
}; { $ruins ->
    [one] { $ruins } volta incompleta ou já não pode ser lida
   *[other] { $ruins } voltam incompletas ou já não podem ser lidas
}.

## Pré-visualização

previa-titulo = Pré-visualização
previa-dica = Veja o que será guardado. Nada aqui altera o ficheiro.
previa-pastas = Pastas
previa-mensagens = Mensagens
previa-sem-remetente = (sem remetente)
previa-sem-assunto = (sem assunto)
previa-sem-nome = (sem nome)
previa-sem-texto = (mensagem sem texto)
previa-mais = Mostrar mais ({ $n } em falta)
previa-so-subpastas = Esta pasta só tem subpastas.
previa-escolha = Escolha uma mensagem para ler.
previa-ilegivel = Não foi possível ler esta mensagem.
previa-de = De
previa-para = Para
previa-data = Data
previa-danificada = Esta mensagem está danificada: podem faltar algumas partes.

## 3. Guardar

fmt-pst = Novo ficheiro PST
fmt-pst-texto = Um PST Unicode novo, que o Outlook abre diretamente.
fmt-mbox = MBOX
fmt-mbox-texto = Um ficheiro por pasta, para o Thunderbird, o Apple Mail e outros.
fmt-eml = Mensagens EML
fmt-eml-texto = Um ficheiro por mensagem, que qualquer programa de correio abre.
salvar-titulo = Como quer guardar?
salvar-lead = O resultado vai para a pasta { $pasta }, ao lado do original. Nada é substituído.
salvar-formato = Formato
salvar-recomendado = Recomendado
salvar-mbox-pst = Uma caixa MBOX não pode passar a PST: escolha MBOX ou EML.
dividir-titulo = Dividir o PST
dividir-dica = Ficheiros mais pequenos abrem mais depressa no Outlook.
dividir = Divisão
dividir-nao = Um só ficheiro
dividir-ano = Um por ano
dividir-tamanho = Por tamanho
dividir-gb = Tamanho máximo de cada parte, em GB
dividir-minimo = Cada parte tem de ter pelo menos 0,1 GB.
salvar-protegido = O original continua protegido.
salvar-como = Guardar como { $formato }

## A guardar

tarefa-inicio = Verificar o original
tarefa-gravacao = Gravar as mensagens
tarefa-fim = Verificar e terminar
licao-inicio = Primeiro, uma impressão digital
licao-gravacao = Mensagem a mensagem
licao-fim = A verificação final
licao-trabalhando = A trabalhar
licao-preparando = A preparar
licao-abrindo = A abrir a caixa para começar a gravação.
licao-titulo = Entretanto
salvando-pronto = Concluído!
salvando-falhou = Não foi possível guardar
salvando-como = A guardar como { $formato }
salvando-gravadas = { $n ->
    [one] { $n } mensagem gravada até agora.
   *[other] { $n } mensagens gravadas até agora.
}
salvando-preparando = A preparar a gravação…
salvando-demora = Pode demorar alguns minutos. Não feche a janela.
salvando-ver = Ver relatório

## Etapas do registo (modo técnico)

etapa-inicio = início
etapa-leitura = leitura
etapa-gravacao = gravação
etapa-fim = fim

## 4. Relatório

rel-pronto = Caixa guardada
rel-pronto-texto = Estão na pasta { $pasta }, ao lado do original.
rel-falhou = A caixa não foi guardada
rel-falhou-texto = O original continua como estava. Veja o motivo abaixo.
rel-salvas = Guardadas
rel-salvas-h = mensagens gravadas
rel-incompletas = Incompletas
rel-incompletas-h = gravadas com partes em falta
rel-original = Original
rel-intacto = Intacto
rel-atencao = Atenção
rel-sha = verificado por SHA-256
rel-relatorio = Relatório
rel-salvo = guardado
rel-mostrar = Mostrar
rel-abrir = Abrir
rel-verificacao = Verificação
rel-verificacao-ok = O original não mudou.
rel-verificacao-ver = O original mudou durante o trabalho: verifique o ficheiro.
rel-versao = Versão
rel-outlook = Para abrir no Outlook: Ficheiro › Abrir e Exportar › Abrir Ficheiro de Dados do Outlook, e escolha o PST na pasta { $pasta }.
rel-outra = Reparar outra caixa
rel-abrir-pasta = Abrir a pasta { $pasta }
rel-nao-abriu = Não foi possível abrir { $caminho }.

## Janela de ficheiros

dialogo-titulo = Escolher a caixa de correio
dialogo-caixas = Caixas de correio
dialogo-todos = Todos os ficheiros

## Dados de exemplo (só para ver a página fora do programa)

amostra-caminho = C:\Users\ana\Documentos\Ficheiros do Outlook\ana.pst
amostra-tamanho = 2,4 GB
amostra-descricao = Ficheiro de dados do Outlook (PST Unicode)
amostra-achado = 3 mensagens têm anexos que não puderam ser lidos por inteiro.
amostra-raiz = Caixa da Ana
amostra-entrada = Caixa de Entrada
amostra-enviados = Itens Enviados
amostra-projetos = Projetos
amostra-arquivo = Arquivo
amostra-pessoa-1 = Beatriz Lopes
amostra-pessoa-2 = Carlos Santos
amostra-pessoa-3 = Diana Ferreira
amostra-assunto-1 = Proposta revista para o cliente
amostra-assunto-2 = Reunião de quinta-feira
amostra-assunto-3 = Fotografias da viagem
amostra-assunto-4 = Relatório mensal de vendas
amostra-corpo = Olá, Ana,{"\u000A"}{"\u000A"}segue a versão revista da proposta. Alterei os prazos da segunda fase e acrescentei o orçamento da formação.{"\u000A"}{"\u000A"}Um abraço,{"\u000A"}Beatriz
amostra-anexo-1 = proposta-v3.pdf
amostra-anexo-2 = orcamento.xlsx
amostra-diario-inicio = Impressão digital do original registada.
amostra-diario-gravacao = A gravar as mensagens na pasta nova.
amostra-diario-fim = O original foi verificado de novo: não mudou.
