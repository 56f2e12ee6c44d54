# Textes des écrans de Quorix Mail Repair, français.
# Mêmes identifiants, même ordre et mêmes variables que le catalogue de
# référence pt-BR.

## Commun

voltar = Retour
so-leitura = Lecture seule
passo = Étape { $n } sur 4
passo-nome = Étape { $n } sur 4 · { $nome }
pasta-reparados = Réparés

## Barre de titre

tb-original = Original protégé
tb-tema = Basculer entre thème clair et sombre
tb-idioma = Langue
tb-minimizar = Réduire
tb-maximizar = Agrandir ou restaurer
tb-fechar = Fermer

## Verdict

estado-integro-chip = Intacte
estado-integro-titulo = La boîte est intacte
estado-reparavel-chip = Réparable
estado-reparavel-titulo = Tous les messages peuvent être enregistrés
estado-parcial-chip = Récupération partielle
estado-parcial-titulo = La boîte peut être enregistrée, avec quelques messages incomplets
estado-sem-conteudo-chip = Aucun message
estado-sem-conteudo-titulo = Nous n’avons trouvé aucun message dans ce fichier

## Étapes (colonne latérale)

trilho-titulo = Étapes
tela-caixa = Boîte
tela-diagnostico = Diagnostic
tela-salvar = Enregistrer
tela-relatorio = Rapport
trilho-lendo = Lecture de la boîte…
trilho-nao-leu = Lecture impossible
trilho-andamento = Enregistrement…
trilho-concluido = Enregistré
trilho-falhou = Non enregistré
trilho-escolha = Choisissez le format
trilho-original-dica = Le fichier original est seulement lu, jamais modifié.
trilho-original = Original
trilho-nunca-alterado = Jamais modifié
modo = Mode
modo-guiado = Guidé
modo-tecnico = Technique
sobre-versao = Version { $versao }

## 1. Boîte

caixa-titulo = Choisissez la boîte aux lettres
caixa-lead = Ouvrez le fichier PST, OST ou MBOX qui pose problème. Nous l’examinerons sans rien y changer.
caixa-arraste = Faites glisser le fichier de la boîte ici
caixa-arraste-outra = Faites glisser un autre fichier pour le remplacer
caixa-formatos = PST, OST ou MBOX, de toute taille
caixa-escolher = Choisir un fichier
caixa-tipo-ost = Boîte hors connexion d’Outlook (OST)
caixa-tipo-pst = Fichier de données Outlook (PST)
caixa-tipo-mbox = Boîte MBOX
caixa-tirar = Retirer { $nome }
promessa-intacto = L’original reste intact
promessa-intacto-texto = Le fichier est seulement lu ; le résultat va dans un nouveau dossier.
promessa-previa = Voyez avant d’enregistrer
promessa-previa-texto = Parcourez les dossiers et lisez les messages récupérés.
promessa-local = Tout sur votre ordinateur
promessa-local-texto = Rien n’est envoyé sur Internet.
caixa-onde = Outlook range en général les boîtes dans Documents › Fichiers Outlook, ou dans AppData › Local › Microsoft › Outlook.
caixa-pronta = Fichier choisi. L’original ne sera pas modifié.
caixa-escolha = Choisissez un fichier pour commencer.
caixa-examinar = Examiner la boîte

## 2. Diagnostic

diag-examinando = Examen de la boîte…
diag-nao-leu = Impossible de lire cette boîte
diag-lead = Nous vérifions chaque message et chaque dossier. Rien n’est écrit à cette étape.
diag-trocar = Changer de fichier
diag-nada-gravado = Rien n’a été écrit jusqu’ici.
diag-salvar-converter = Enregistrer ou convertir
diag-escolher = Choisir comment enregistrer
diag-conferindo = Vérification de { $feitos } sur { $total ->
    [one] { $total } message
   *[other] { $total } messages
}
diag-indices = Lecture des index du fichier…
diag-varrendo = Lecture des messages de la boîte…
diag-demora = Les grandes boîtes peuvent prendre quelques minutes.
diag-pastas = Dossiers
diag-pastas-h = avec des messages
diag-mensagens = Messages
diag-mensagens-h = trouvés dans la boîte
diag-incompletas = Incomplets
diag-incompletas-h = reviennent avec des parties manquantes
diag-ilegiveis = Illisibles
diag-ilegiveis-h = ne peuvent plus être lus
diag-integra-dica = La boîte n’a pas besoin de réparation, mais vous pouvez en enregistrer une copie ou la convertir dans un autre format.
resumo-sem-conteudo = Ce fichier ne contient aucun message à enregistrer.
resumo-integro = { $n ->
    [one] { $n } message en parfait état.
   *[other] { $n } messages en parfait état.
}
resumo-reparavel = { $n ->
    [one] { $n } message trouvé, complet après la réparation.
   *[other] { $n } messages trouvés, tous complets après la réparation.
}
resumo-parcial = { $n ->
    [one] { $n } message trouvé
   *[other] { $n } messages trouvés
} ; { $ruins ->
    [one] { $ruins } revient incomplet ou ne peut plus être lu
   *[other] { $ruins } reviennent incomplets ou ne peuvent plus être lus
}.

## Aperçu

previa-titulo = Aperçu
previa-dica = Voyez ce qui sera enregistré. Rien ici ne modifie le fichier.
previa-pastas = Dossiers
previa-mensagens = Messages
previa-sem-remetente = (sans expéditeur)
previa-sem-assunto = (sans objet)
previa-sem-nome = (sans nom)
previa-sem-texto = (message sans texte)
previa-mais = Afficher plus ({ $n } restants)
previa-so-subpastas = Ce dossier ne contient que des sous-dossiers.
previa-escolha = Choisissez un message à lire.
previa-ilegivel = Impossible de lire ce message.
previa-de = De
previa-para = À
previa-data = Date
previa-danificada = Ce message est endommagé : certaines parties peuvent manquer.

## 3. Enregistrer

fmt-pst = Nouveau fichier PST
fmt-pst-texto = Un nouveau PST Unicode, qu’Outlook ouvre directement.
fmt-mbox = MBOX
fmt-mbox-texto = Un fichier par dossier, pour Thunderbird, Apple Mail et d’autres.
fmt-eml = Messages EML
fmt-eml-texto = Un fichier par message, que tout logiciel de messagerie ouvre.
salvar-titulo = Comment voulez-vous l’enregistrer ?
salvar-lead = Le résultat va dans le dossier { $pasta }, à côté de l’original. Rien n’est écrasé.
salvar-formato = Format
salvar-recomendado = Recommandé
salvar-mbox-pst = Une boîte MBOX ne peut pas devenir un PST : choisissez MBOX ou EML.
dividir-titulo = Diviser le PST
dividir-dica = Les petits fichiers s’ouvrent plus vite dans Outlook.
dividir = Division
dividir-nao = Un seul fichier
dividir-ano = Un par année
dividir-tamanho = Par taille
dividir-gb = Taille maximale de chaque partie, en Go
dividir-minimo = Chaque partie doit faire au moins 0,1 Go.
salvar-protegido = L’original reste protégé.
salvar-como = Enregistrer en { $formato }

## Enregistrement

tarefa-inicio = Vérifier l’original
tarefa-gravacao = Écrire les messages
tarefa-fim = Vérifier et terminer
licao-inicio = D’abord, une empreinte
licao-gravacao = Message après message
licao-fim = La vérification finale
licao-trabalhando = Travail en cours
licao-preparando = Préparation
licao-abrindo = Ouverture de la boîte pour commencer l’écriture.
licao-titulo = Pendant ce temps
salvando-pronto = Terminé !
salvando-falhou = Impossible d’enregistrer
salvando-como = Enregistrement en { $formato }
salvando-gravadas = { $n ->
    [one] { $n } message écrit jusqu’ici.
   *[other] { $n } messages écrits jusqu’ici.
}
salvando-preparando = Préparation de l’enregistrement…
salvando-demora = Cela peut prendre quelques minutes. Ne fermez pas la fenêtre.
salvando-ver = Voir le rapport

## Étapes du journal (mode technique)

etapa-inicio = début
etapa-leitura = lecture
etapa-gravacao = écriture
etapa-fim = fin

## 4. Rapport

rel-pronto = Boîte enregistrée
rel-pronto-texto = Ils se trouvent dans le dossier { $pasta }, à côté de l’original.
rel-falhou = La boîte n’a pas été enregistrée
rel-falhou-texto = L’original est resté tel quel. Voyez la raison ci-dessous.
rel-salvas = Enregistrés
rel-salvas-h = messages écrits
rel-incompletas = Incomplets
rel-incompletas-h = écrits avec des parties manquantes
rel-original = Original
rel-intacto = Intact
rel-atencao = Attention
rel-sha = vérifié par SHA-256
rel-relatorio = Rapport
rel-salvo = enregistré
rel-mostrar = Afficher
rel-abrir = Ouvrir
rel-verificacao = Vérification
rel-verificacao-ok = L’original n’a pas changé.
rel-verificacao-ver = L’original a changé pendant le travail : vérifiez le fichier.
rel-versao = Version
rel-outlook = Pour l’ouvrir dans Outlook : Fichier › Ouvrir et exporter › Ouvrir un fichier de données Outlook, puis choisissez le PST du dossier { $pasta }.
rel-outra = Réparer une autre boîte
rel-abrir-pasta = Ouvrir le dossier { $pasta }
rel-nao-abriu = Impossible d’ouvrir { $caminho }.

## Fenêtre de fichiers

dialogo-titulo = Choisir la boîte aux lettres
dialogo-caixas = Boîtes aux lettres
dialogo-todos = Tous les fichiers

## Données d’exemple (seulement pour voir la page hors du programme)

amostra-caminho = C:\Users\ana\Documents\Fichiers Outlook\ana.pst
amostra-tamanho = 2,4 Go
amostra-descricao = Fichier de données Outlook (PST Unicode)
amostra-achado = 3 messages ont des pièces jointes qui n’ont pas pu être lues entièrement.
amostra-raiz = Boîte d’Ana
amostra-entrada = Boîte de réception
amostra-enviados = Éléments envoyés
amostra-projetos = Projets
amostra-arquivo = Archives
amostra-pessoa-1 = Béatrice Martin
amostra-pessoa-2 = Charles Dubois
amostra-pessoa-3 = Diane Moreau
amostra-assunto-1 = Proposition révisée pour le client
amostra-assunto-2 = Réunion de jeudi
amostra-assunto-3 = Photos du voyage
amostra-assunto-4 = Rapport mensuel des ventes
amostra-corpo = Bonjour Ana,{"\u000A"}{"\u000A"}voici la version révisée de la proposition. J’ai déplacé les délais de la deuxième phase et ajouté le budget de la formation.{"\u000A"}{"\u000A"}Bien à toi,{"\u000A"}Béatrice
amostra-anexo-1 = proposition-v3.pdf
amostra-anexo-2 = budget.xlsx
amostra-diario-inicio = Empreinte de l’original prise.
amostra-diario-gravacao = Écriture des messages dans le nouveau dossier.
amostra-diario-fim = L’original a été vérifié à nouveau : il n’a pas changé.
