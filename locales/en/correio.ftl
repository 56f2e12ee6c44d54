### Mensagens do motor de correio: diagnóstico, gravação, relatório e erros.

## Etapas do diário

correio-etapa-leitura = reading
correio-etapa-gravacao = writing

## Situação e tipo da caixa

correio-estado-integro = intact: nothing to fix
correio-estado-reparavel = damaged, but every message comes back whole
correio-estado-parcial = damaged: some messages come back incomplete
correio-estado-sem-conteudo = no messages found
correio-situacao = Status: { $estado }.
correio-tipo-pst = PST (Unicode)
correio-tipo-pst-ansi = Old PST (ANSI, Outlook 97–2002)
correio-tipo-ost = OST (Outlook/Exchange cache)
correio-tipo-mbox = MBOX mailbox

## Nomes de pastas, arquivos e itens

correio-pasta-recuperados = Recovered items
correio-pasta-raiz = (root of the file)
correio-pasta-mensagens = Messages
correio-pasta-sem-nome = Folder
correio-sem-assunto = no subject
correio-anexo = attachment
correio-caixa = mailbox

## Diagnóstico de PST e OST

correio-pst-resumo = { $descricao }, { $tamanho }: { $pastas ->
    [one] { $pastas } folder
   *[other] { $pastas } folders
} and { $mensagens ->
    [one] { $mensagens } message
   *[other] { $mensagens } messages
}.
correio-pst-nome-caixa = mailbox name: { $nome }
correio-pst-cabecalho = The file header is broken; the format was worked out from the contents.
correio-pst-cortado = The file is cut short (interrupted copy or download); what was at the end is lost.
correio-pst-indices = The internal indexes were damaged; the messages were found by scanning the whole file.
correio-pst-nomes-achados = The map of property names was missing from the index; it was found among the blocks of the file.
correio-pst-achadas = Folders and messages that had gone missing from the lists and were found again: { $pastas } and { $mensagens }.
correio-pst-sem-pasta = Messages that lost their folder (they go to "{ $pasta }"): { $n }.
correio-pst-danificadas = Messages with damaged parts (they come back incomplete): { $n }.
correio-pst-ilegiveis = Messages that can no longer be read: { $n }.
correio-pst-ost = An OST is the local copy of an Exchange or Outlook.com account; the new PST opens in any Outlook, without the account.
correio-pst-senha = The mailbox had an Outlook password; the new PST comes out without a password.

## Diagnóstico de MBOX

correio-mbox-resumo = MBOX mailbox, { $tamanho }: { $mensagens ->
    [one] { $mensagens } message
   *[other] { $mensagens } messages
} ({ $inteiras } whole).
correio-mbox-sem-separador = Messages that lost the line separating one message from the next: { $n }.
correio-mbox-separador-falso = Messages that were split in two by a "From " line in the body: { $n }.
correio-mbox-zerado = Messages with stretches zeroed out on disk: { $n }.
correio-mbox-cortadas = Messages cut short at the end: { $n }.
correio-mbox-repetidas = Messages that are repeated: { $n }.

## Gravação

correio-conferindo = Checking the fingerprint of the original (SHA-256) before starting.
correio-original-aberto = Original opened read-only. Fingerprint saved (SHA-256 { $hash }…).
correio-original-igual = The original is still exactly the same (SHA-256 checked).
correio-gravando-pst = Writing the new PST.
correio-dividido = Result split into { $n } PST files.
correio-convertendo = Converting the messages to { $formato }.
correio-fragmentos = Loose fragments without an e-mail header, left out: { $n }.
correio-salvas = Messages saved: { $n }.
correio-incompletas = Saved incomplete (parts lost in the original): { $n }.
correio-ilegiveis = Messages that could no longer be read: { $n }.
correio-sistema = Internal Outlook items (system folders) not copied, because Outlook rebuilds them by itself: { $n }.
correio-rotulo-reparado = { $base } (repaired)
correio-rotulo-sem-data = { $base } (no date)
correio-rotulo-parte = { $base } (part { $parte })
correio-dividir-ano = year

## Relatório

correio-rel-titulo = QUORIX MAIL REPAIR - REPORT
correio-rel-original = Original:
correio-rel-tamanho = Size:
correio-rel-resultado = Result:
correio-rel-passos = STEP BY STEP
correio-rel-nome = { $nome } - report

## Erros de comandos e tarefas

correio-erro-sem-pst = No PST or OST data found in this file.
correio-erro-ler = Could not read the file: { $erro }
correio-erro-pasta = Choose the mailbox file (.pst, .ost or .mbox), not a folder.
correio-erro-nenhuma-aberta = No mailbox open.
correio-erro-mensagem = This message can no longer be read.
correio-erro-sem-mensagens = no e-mail messages found in this file
correio-erro-mbox-pst = MBOX to PST is not available yet; save as MBOX or EML
correio-erro-divisao = "{ $texto }" is neither "{ $ano }" nor a size in GB
correio-erro-salvar = Could not save: { $erro }
correio-erro-relatorio = Could not write the report: { $erro }

correio-pst-alem-do-fim = Pieces the indexes still point to, but that lay past where the file was cut and are lost: { $n }.
correio-pst-indices-perdidos = Parts of the internal indexes that could not be recovered (messages recorded there may be lost): { $n }.
correio-pst-perdidas = Folders and messages the lists still show but that are no longer in the file (lost): { $pastas } and { $mensagens }.
correio-pst-nomes = The map of property names was damaged; named fields (such as categories and appointment and contact details) may be missing from the messages.
correio-colunas-demais = Recipient table columns beyond the format's limit of 255, left out: { $n }.
correio-nomes-cheios = Named properties left out because the new PST's name map is full: { $n }.
correio-tipos-invalidos = Properties of an invalid type (unreadable in the original), left out: { $n }.
correio-recusada = A message larger than the PST format can hold, left out.
correio-recusadas = Messages larger than the PST format can hold, left out: { $n }.

## Saving: causes of failure the user can fix

correio-erro-pasta-sem-permissao = no permission to write in the folder { $pasta }. Copy the mailbox to a folder of your own where you can write (such as Documents) and open that copy.
correio-erro-pasta-so-leitura = the folder { $pasta } is on a read-only disk. Copy the mailbox to a folder of your own where you can write (such as Documents) and open that copy.
correio-erro-disco-cheio = the disk of the folder { $pasta } is full. Free some space on it, or copy the mailbox to a disk with more space and open that copy.
correio-erro-pasta-sumiu = the folder { $pasta } no longer exists (the disk was removed or the folder deleted). Check the disk, or copy the mailbox to a folder of your own and open that copy.
correio-erro-caminho-longo = the path of the folder { $pasta } is too long. Copy the mailbox to a folder with a short path (such as Documents) and open that copy.
correio-erro-disco = the disk of the folder { $pasta } failed while writing. Check the disk, or copy the mailbox to another disk and open that copy.
correio-erro-pasta-link = { $pasta } is a shortcut (symbolic link) to another place, and saving does not go through shortcuts. Delete or rename that shortcut, or copy the mailbox to another folder and open that copy.
correio-erro-sem-leitura = No permission to read { $caminho }. Copy the mailbox to a folder of your own (such as Documents) and open that copy.
correio-original-encolheu = The original shrank or vanished during the save (disk removed, network down or another program changing it); nothing was written to the output folder.
correio-rascunhos-recolhidos = Working folders left by interrupted saves, deleted: { $n }.
