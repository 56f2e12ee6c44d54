# Screen texts of Quorix Mail Repair, English.
# Same ids, order and variables as the pt-BR reference catalogue.

## Common

voltar = Back
so-leitura = Read-only
passo = Step { $n } of 4
passo-nome = Step { $n } of 4 · { $nome }
pasta-reparados = Repaired

## Title bar

tb-original = Original protected
tb-tema = Switch between light and dark theme
tb-idioma = Language
tb-minimizar = Minimise
tb-maximizar = Maximise or restore
tb-fechar = Close

## Verdict

estado-integro-chip = Intact
estado-integro-titulo = The mailbox is intact
estado-reparavel-chip = Repairable
estado-reparavel-titulo = Every message can be saved
estado-parcial-chip = Partial recovery
estado-parcial-titulo = The mailbox can be saved, with some messages incomplete
estado-sem-conteudo-chip = No messages
estado-sem-conteudo-titulo = We found no messages in this file

## Steps (rail)

trilho-titulo = Steps
tela-caixa = Mailbox
tela-diagnostico = Diagnosis
tela-salvar = Save
tela-relatorio = Report
trilho-lendo = Reading the mailbox…
trilho-nao-leu = Could not be read
trilho-andamento = Saving…
trilho-concluido = Saved
trilho-falhou = Not saved
trilho-escolha = Choose the format
trilho-original-dica = The original file is only read, never changed.
trilho-original = Original
trilho-nunca-alterado = Never changed
modo = Mode
modo-guiado = Guided
modo-tecnico = Technical
sobre-versao = Version { $versao }

## 1. Mailbox

caixa-titulo = Choose the e-mail mailbox
caixa-lead = Open the PST, OST or MBOX file that has a problem. We will examine it without changing anything in it.
caixa-arraste = Drag the mailbox file here
caixa-arraste-outra = Drag another file here to swap it
caixa-formatos = PST, OST or MBOX, of any size
caixa-escolher = Choose file
caixa-tipo-ost = Outlook offline mailbox (OST)
caixa-tipo-pst = Outlook data file (PST)
caixa-tipo-mbox = MBOX mailbox
caixa-tirar = Remove { $nome }
promessa-intacto = The original stays intact
promessa-intacto-texto = The file is only read; the result goes to a new folder.
promessa-previa = See before you save
promessa-previa-texto = Browse the folders and read the recovered messages.
promessa-local = All on your computer
promessa-local-texto = Nothing is sent over the internet.
caixa-onde = Outlook usually keeps mailboxes in Documents › Outlook Files, or in AppData › Local › Microsoft › Outlook.
caixa-pronta = File chosen. The original will not be changed.
caixa-escolha = Choose a file to begin.
caixa-examinar = Examine the mailbox

## 2. Diagnosis

diag-examinando = Examining the mailbox…
diag-nao-leu = This mailbox could not be read
diag-lead = We check every message and every folder. Nothing is written at this step.
diag-trocar = Choose another file
diag-nada-gravado = Nothing has been written so far.
diag-salvar-converter = Save or convert
diag-escolher = Choose how to save
diag-conferindo = Checking { $feitos } of { $total ->
    [one] { $total } message
   *[other] { $total } messages
}
diag-indices = Reading the file's indexes…
diag-varrendo = Reading the mailbox's messages…
diag-demora = Large mailboxes can take a few minutes.
diag-pastas = Folders
diag-pastas-h = with messages
diag-mensagens = Messages
diag-mensagens-h = found in the mailbox
diag-incompletas = Incomplete
diag-incompletas-h = come back with parts missing
diag-ilegiveis = Unreadable
diag-ilegiveis-h = can no longer be read
diag-integra-dica = The mailbox needs no repair, but you can save a copy or convert it to another format.
resumo-sem-conteudo = There are no e-mail messages to save in this file.
resumo-integro = { $n ->
    [one] { $n } message in perfect condition.
   *[other] { $n } messages in perfect condition.
}
resumo-reparavel = { $n ->
    [one] { $n } message found, whole after the repair.
   *[other] { $n } messages found, all whole after the repair.
}
resumo-parcial = { $n ->
    [one] { $n } message found
   *[other] { $n } messages found
}; { $ruins ->
    [one] { $ruins } comes back incomplete or can no longer be read
   *[other] { $ruins } come back incomplete or can no longer be read
}.

## Preview

previa-titulo = Preview
previa-dica = See what will be saved. Nothing here changes the file.
previa-pastas = Folders
previa-mensagens = Messages
previa-sem-remetente = (no sender)
previa-sem-assunto = (no subject)
previa-sem-nome = (no name)
previa-sem-texto = (message without text)
previa-mais = Show more ({ $n } left)
previa-so-subpastas = This folder only holds subfolders.
previa-escolha = Choose a message to read.
previa-ilegivel = This message could not be read.
previa-de = From
previa-para = To
previa-data = Date
previa-danificada = This message is damaged: some parts may be missing.

## 3. Save

fmt-pst = New PST file
fmt-pst-texto = A new Unicode PST that Outlook opens directly.
fmt-mbox = MBOX
fmt-mbox-texto = One file per folder, for Thunderbird, Apple Mail and others.
fmt-eml = EML messages
fmt-eml-texto = One file per message, which any e-mail program opens.
salvar-titulo = How do you want to save it?
salvar-lead = The result goes to the { $pasta } folder, next to the original. Nothing is overwritten.
salvar-formato = Format
salvar-recomendado = Recommended
salvar-mbox-pst = An MBOX mailbox cannot become a PST: choose MBOX or EML.
dividir-titulo = Split the PST
dividir-dica = Smaller files open faster in Outlook.
dividir = Split
dividir-nao = One file
dividir-ano = One per year
dividir-tamanho = By size
dividir-gb = Largest size of each part, in GB
dividir-minimo = Each part must be at least 0.1 GB.
salvar-protegido = The original stays protected.
salvar-como = Save as { $formato }

## Saving

tarefa-inicio = Check the original
tarefa-gravacao = Write the messages
tarefa-fim = Check and finish
licao-inicio = First, a fingerprint
licao-gravacao = Message by message
licao-fim = The final check
licao-trabalhando = Working
licao-preparando = Getting ready
licao-abrindo = Opening the mailbox to start writing.
licao-titulo = Meanwhile
salvando-pronto = Done!
salvando-falhou = Could not save
salvando-como = Saving as { $formato }
salvando-gravadas = { $n ->
    [one] { $n } message written so far.
   *[other] { $n } messages written so far.
}
salvando-preparando = Getting the save ready…
salvando-demora = This can take a few minutes. Do not close the window.
salvando-ver = See the report

## Journal stages (technical mode)

etapa-inicio = start
etapa-leitura = reading
etapa-gravacao = writing
etapa-fim = end

## 4. Report

rel-pronto = Mailbox saved
rel-pronto-texto = They are in the { $pasta } folder, next to the original.
rel-falhou = The mailbox was not saved
rel-falhou-texto = The original is as it was. See the reason below.
rel-salvas = Saved
rel-salvas-h = messages written
rel-incompletas = Incomplete
rel-incompletas-h = written with parts missing
rel-original = Original
rel-intacto = Intact
rel-atencao = Attention
rel-sha = checked by SHA-256
rel-relatorio = Report
rel-salvo = saved
rel-mostrar = Show
rel-abrir = Open
rel-verificacao = Check
rel-verificacao-ok = The original did not change.
rel-verificacao-ver = The original changed during the work: check the file.
rel-versao = Version
rel-outlook = To open it in Outlook: File › Open & Export › Open Outlook Data File, and choose the PST in the { $pasta } folder.
rel-outra = Repair another mailbox
rel-abrir-pasta = Open the { $pasta } folder
rel-nao-abriu = Could not open { $caminho }.

## File dialog

dialogo-titulo = Choose the e-mail mailbox
dialogo-caixas = E-mail mailboxes
dialogo-todos = All files

## Sample data (only to view the page outside the program)

amostra-caminho = C:\Users\ana\Documents\Outlook Files\ana.pst
amostra-tamanho = 2.4 GB
amostra-descricao = Outlook data file (Unicode PST)
amostra-achado = 3 messages have attachments that could not be read whole.
amostra-raiz = Ana's mailbox
amostra-entrada = Inbox
amostra-enviados = Sent Items
amostra-projetos = Projects
amostra-arquivo = Archive
amostra-pessoa-1 = Beatrice Lee
amostra-pessoa-2 = Charles Smith
amostra-pessoa-3 = Diana Ross
amostra-assunto-1 = Revised proposal for the client
amostra-assunto-2 = Thursday's meeting
amostra-assunto-3 = Photos from the trip
amostra-assunto-4 = Monthly sales report
amostra-corpo = Hi Ana,{"\u000A"}{"\u000A"}here is the revised proposal. I moved the deadlines of the second phase and added the training budget.{"\u000A"}{"\u000A"}Best,{"\u000A"}Beatrice
amostra-anexo-1 = proposal-v3.pdf
amostra-anexo-2 = budget.xlsx
amostra-diario-inicio = Fingerprint of the original taken.
amostra-diario-gravacao = Writing the messages to the new folder.
amostra-diario-fim = The original was checked again: it did not change.
