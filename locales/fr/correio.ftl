### Mensagens do motor de correio: diagnóstico, gravação, relatório e erros.

## Etapas do diário

correio-etapa-leitura = lecture
correio-etapa-gravacao = écriture

## Situação e tipo da caixa

correio-estado-integro = intacte : rien à corriger
correio-estado-reparavel = endommagée, mais tous les messages reviennent complets
correio-estado-parcial = endommagée : certains messages reviennent incomplets
correio-estado-sem-conteudo = aucun message trouvé
correio-situacao = État : { $estado }.
correio-tipo-pst = PST (Unicode)
correio-tipo-pst-ansi = Ancien PST (ANSI, Outlook 97–2002)
correio-tipo-ost = OST (cache d'Outlook/Exchange)
correio-tipo-mbox = Boîte MBOX

## Nomes de pastas, arquivos e itens

correio-pasta-recuperados = Éléments récupérés
correio-pasta-raiz = (racine du fichier)
correio-pasta-mensagens = Messages
correio-pasta-sem-nome = Dossier
correio-sem-assunto = sans objet
correio-anexo = pièce jointe
correio-caixa = boîte

## Diagnóstico de PST e OST

correio-pst-resumo = { $descricao }, { $tamanho } : { $pastas ->
    [one] { $pastas } dossier
   *[other] { $pastas } dossiers
} et { $mensagens ->
    [one] { $mensagens } message
   *[other] { $mensagens } messages
}.
correio-pst-nome-caixa = nom de la boîte : { $nome }
correio-pst-cabecalho = L'en-tête du fichier est abîmé ; le format a été déduit du contenu.
correio-pst-cortado = Le fichier est tronqué (copie ou téléchargement interrompu) ; ce qui se trouvait à la fin est perdu.
correio-pst-indices = Les index internes étaient endommagés ; les messages ont été retrouvés en parcourant tout le fichier.
correio-pst-nomes-achados = La table des noms de propriétés manquait dans l'index ; elle a été retrouvée parmi les blocs du fichier.
correio-pst-achadas = Dossiers et messages qui avaient disparu des listes et ont été retrouvés : { $pastas } et { $mensagens }.
correio-pst-sem-pasta = Messages qui ont perdu leur dossier (ils vont dans « { $pasta } ») : { $n }.
correio-pst-danificadas = Messages aux parties endommagées (ils reviennent incomplets) : { $n }.
correio-pst-ilegiveis = Messages qui ne peuvent plus être lus : { $n }.
correio-pst-ost = Un OST est la copie locale d'un compte Exchange ou Outlook.com ; le nouveau PST s'ouvre dans n'importe quel Outlook, sans le compte.
correio-pst-senha = La boîte avait un mot de passe Outlook ; le nouveau PST n'en a plus.

## Diagnóstico de MBOX

correio-mbox-resumo = Boîte MBOX, { $tamanho } : { $mensagens ->
    [one] { $mensagens } message
   *[other] { $mensagens } messages
} ({ $inteiras ->
    [one] { $inteiras } complet
   *[other] { $inteiras } complets
}).
correio-mbox-sem-separador = Messages qui ont perdu la ligne séparant un message du suivant : { $n }.
correio-mbox-separador-falso = Messages coupés en deux par une ligne "From " dans le corps : { $n }.
correio-mbox-zerado = Messages contenant des passages remis à zéro sur le disque : { $n }.
correio-mbox-cortadas = Messages tronqués à la fin : { $n }.
correio-mbox-repetidas = Messages en double : { $n }.

## Gravação

correio-conferindo = Vérification de l'empreinte de l'original (SHA-256) avant de commencer.
correio-original-aberto = Original ouvert en lecture seule. Empreinte enregistrée (SHA-256 { $hash }…).
correio-original-igual = L'original est resté exactement identique (SHA-256 vérifié).
correio-gravando-pst = Écriture du nouveau PST.
correio-dividido = Résultat réparti en { $n } fichiers PST.
correio-convertendo = Conversion des messages en { $formato }.
correio-fragmentos = Fragments isolés, sans en-tête de courriel, laissés de côté : { $n }.
correio-salvas = Messages enregistrés : { $n }.
correio-incompletas = Sortis incomplets (parties perdues dans l'original) : { $n }.
correio-ilegiveis = Messages qui ne pouvaient plus être lus : { $n }.
correio-sistema = Éléments internes d'Outlook (dossiers système) non copiés, car Outlook les recrée lui-même : { $n }.
correio-rotulo-reparado = { $base } (réparé)
correio-rotulo-sem-data = { $base } (sans date)
correio-rotulo-parte = { $base } (partie { $parte })
correio-dividir-ano = année

## Relatório

correio-rel-titulo = QUORIX MAIL REPAIR - RAPPORT
correio-rel-original = Original :
correio-rel-tamanho = Taille :
correio-rel-resultado = Résultat :
correio-rel-passos = ÉTAPE PAR ÉTAPE
correio-rel-nome = { $nome } - rapport

## Erros de comandos e tarefas

correio-erro-sem-pst = Rien de PST ou d'OST n'a été trouvé dans ce fichier.
correio-erro-ler = Impossible de lire le fichier : { $erro }
correio-erro-pasta = Choisissez le fichier de la boîte (.pst, .ost ou .mbox), pas un dossier.
correio-erro-nenhuma-aberta = Aucune boîte ouverte.
correio-erro-mensagem = Ce message ne peut plus être lu.
correio-erro-sem-mensagens = aucun message électronique trouvé dans ce fichier
correio-erro-mbox-pst = La conversion de MBOX en PST n'est pas encore disponible ; enregistrez en MBOX ou EML
correio-erro-divisao = « { $texto } » n'est ni « { $ano } » ni une taille en GB
correio-erro-salvar = Impossible d'enregistrer : { $erro }
correio-erro-relatorio = Impossible d'écrire le rapport : { $erro }

correio-pst-alem-do-fim = Fragments que les index désignent encore, mais qui se trouvaient après la coupure du fichier et sont perdus : { $n }.
correio-pst-indices-perdidos = Parties des index internes impossibles à récupérer (les messages qui y étaient enregistrés peuvent être perdus) : { $n }.
correio-pst-perdidas = Dossiers et messages que les listes mentionnent encore, mais qui ne sont plus dans le fichier (perdus) : { $pastas } et { $mensagens }.
correio-pst-nomes = La table des noms de propriétés était endommagée ; des champs nommés (catégories, détails de rendez-vous et de contacts, par exemple) peuvent manquer dans les messages.
correio-colunas-demais = Colonnes des listes de destinataires au-delà de la limite de 255 du format, laissées de côté : { $n }.
correio-nomes-cheios = Propriétés nommées laissées de côté car la table des noms du nouveau PST est pleine : { $n }.
correio-tipos-invalidos = Propriétés de type non valide (illisibles dans l'original), laissées de côté : { $n }.
correio-recusada = Un message plus grand que ce que le format PST peut contenir, laissé de côté.
correio-recusadas = Messages plus grands que ce que le format PST peut contenir, laissés de côté : { $n }.

## Enregistrement : causes d'échec que l'utilisateur peut corriger

correio-erro-pasta-sem-permissao = pas le droit d'écrire dans le dossier { $pasta }. Copiez la boîte dans un dossier à vous où l'écriture est possible (comme Documents) et ouvrez cette copie.
correio-erro-pasta-so-leitura = le dossier { $pasta } est sur un disque en lecture seule. Copiez la boîte dans un dossier à vous où l'écriture est possible (comme Documents) et ouvrez cette copie.
correio-erro-disco-cheio = le disque du dossier { $pasta } est plein. Libérez de la place, ou copiez la boîte sur un disque plus grand et ouvrez cette copie.
correio-erro-pasta-sumiu = le dossier { $pasta } n'existe plus (disque retiré ou dossier supprimé). Vérifiez le disque, ou copiez la boîte dans un dossier à vous et ouvrez cette copie.
correio-erro-caminho-longo = le chemin du dossier { $pasta } est trop long. Copiez la boîte dans un dossier au chemin court (comme Documents) et ouvrez cette copie.
correio-erro-disco = le disque du dossier { $pasta } a échoué pendant l'écriture. Vérifiez le disque, ou copiez la boîte sur un autre disque et ouvrez cette copie.
correio-erro-pasta-link = { $pasta } est un raccourci (lien symbolique) vers un autre endroit, et l'enregistrement ne passe pas par les raccourcis. Supprimez ou renommez ce raccourci, ou copiez la boîte dans un autre dossier et ouvrez cette copie.
correio-erro-sem-leitura = Pas le droit de lire { $caminho }. Copiez la boîte dans un dossier à vous (comme Documents) et ouvrez cette copie.
correio-original-encolheu = L'original a rétréci ou disparu pendant l'enregistrement (disque retiré, réseau coupé ou autre programme qui le modifie) ; rien n'a été écrit dans le dossier de sortie.
correio-rascunhos-recolhidos = Dossiers de travail laissés par des enregistrements interrompus, supprimés : { $n }.
